#include "engine/comparison/DelimitedTable.h"

#include "platform/text/Numbers.h"

namespace sorvid {

QString DelimitedTable::cell(const QString& text, Format format)
{
    QString out = text;
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty() && QStringLiteral("=+-@").contains(trimmed.front())) {
        const QByteArray utf8 = trimmed.toUtf8();
        if (!parseFiniteDouble(std::string_view(utf8.constData(), std::size_t(utf8.size()))))
            out.prepend(QLatin1Char('\''));
    }
    const QChar separator = format == Format::csv ? QLatin1Char(',') : QLatin1Char('\t');
    if (out.contains(separator) || out.contains(QLatin1Char('"')) || out.contains(QLatin1Char('\n'))
        || out.contains(QLatin1Char('\r'))) {
        out.replace(QLatin1String("\""), QLatin1String("\"\""));
        out = QLatin1Char('"') + out + QLatin1Char('"');
    }
    return out;
}

QByteArray DelimitedTable::data(Format format) const
{
    const QString separator = format == Format::csv ? QStringLiteral(",") : QStringLiteral("\t");
    QString text;
    const auto line = [&](const QStringList& cells) {
        QStringList written;
        written.reserve(cells.size());
        for (const QString& c : cells)
            written.push_back(cell(c, format));
        text += written.join(separator) + QStringLiteral("\r\n");
    };
    line(headers);
    for (const QStringList& row : rows)
        line(row);
    QByteArray bytes = text.toUtf8();
    if (format == Format::csv)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

QString DelimitedTable::rawValue(Format format)
{
    return format == Format::csv ? QStringLiteral("csv") : QStringLiteral("tsv");
}

QString DelimitedTable::buttonTitle(Format format)
{
    return rawValue(format).toUpper();
}

} // namespace sorvid
