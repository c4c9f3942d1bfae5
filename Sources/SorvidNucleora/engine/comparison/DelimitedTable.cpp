#include "engine/comparison/DelimitedTable.h"

#include "platform/text/Numbers.h"

namespace sorvid {

namespace {

/// Characters a spreadsheet reads as the start of a formula.
bool startsFormula(QChar c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@';
}

QChar separator(DelimitedTable::Format format)
{
    return format == DelimitedTable::Format::csv ? QChar(u',') : QChar(u'\t');
}

} // namespace

QString DelimitedTable::cell(const QString& text, Format format)
{
    QString out = text;
    const QString trimmed = text.trimmed();
    // A number such as -12.5 stays as it is; only text that would run as a formula is guarded. The
    // number test looks at the untrimmed cell, so " -5" is guarded too.
    if (!trimmed.isEmpty() && startsFormula(trimmed.front()) && !parseFiniteDouble(text.toStdString()))
        out.prepend(u'\'');
    if (out.contains(separator(format)) || out.contains(u'"') || out.contains(u'\n') || out.contains(u'\r')) {
        out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        out = u'"' + out + u'"';
    }
    return out;
}

QByteArray DelimitedTable::data(Format format) const
{
    QString text;
    if (format == Format::csv)
        text += QChar(0xFEFF);
    const auto line = [&](const QStringList& cells) {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0)
                text += separator(format);
            text += cell(cells[i], format);
        }
        text += QStringLiteral("\r\n");
    };
    line(headers);
    for (const QStringList& row : rows)
        line(row);
    return text.toUtf8();
}

QString DelimitedTable::rawValue(Format format)
{
    return format == Format::csv ? QStringLiteral("csv") : QStringLiteral("tsv");
}

QString DelimitedTable::buttonTitle(Format format)
{
    return rawValue(format).toUpper();
}

std::optional<DelimitedTable::Format> DelimitedTable::fromRawValue(const QString& text)
{
    for (const Format format : allFormats)
        if (text == rawValue(format))
            return format;
    return std::nullopt;
}

} // namespace sorvid
