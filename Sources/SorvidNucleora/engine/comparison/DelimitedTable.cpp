#include "engine/comparison/DelimitedTable.h"

#include "platform/text/Numbers.h"

namespace sorvid {

namespace {

bool startsLikeFormula(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QChar first = trimmed.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@';
}

/// The whole untrimmed text is a number in C notation: blanks, grouping or anything else fail.
bool isPlainNumber(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return parseFiniteDouble(std::string_view(bytes.constData(), std::size_t(bytes.size()))).has_value();
}

} // namespace

QString rawValue(DelimitedTable::Format format)
{
    return format == DelimitedTable::Format::csv ? QStringLiteral("csv") : QStringLiteral("tsv");
}

std::optional<DelimitedTable::Format> delimitedFormatFromRaw(const QString& raw)
{
    for (const DelimitedTable::Format format : allDelimitedFormats)
        if (raw == rawValue(format))
            return format;
    return std::nullopt;
}

QString buttonTitle(DelimitedTable::Format format)
{
    return rawValue(format).toUpper();
}

QString DelimitedTable::cell(const QString& text, Format format)
{
    QString value = text;
    if (startsLikeFormula(value) && !isPlainNumber(value))
        value.prepend(u'\'');
    const QChar separator = format == Format::csv ? u',' : u'\t';
    if (value.contains(separator) || value.contains(u'"') || value.contains(u'\n') || value.contains(u'\r')) {
        value.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        value = u'"' + value + u'"';
    }
    return value;
}

QByteArray DelimitedTable::data(Format format) const
{
    const QString separator = format == Format::csv ? QStringLiteral(",") : QStringLiteral("\t");
    QString text;
    if (format == Format::csv)
        text += QChar(0xFEFF);
    const auto writeLine = [&](const QStringList& cells) {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0)
                text += separator;
            text += cell(cells[i], format);
        }
        text += QStringLiteral("\r\n");
    };
    writeLine(headers);
    for (const QStringList& row : rows)
        writeLine(row);
    return text.toUtf8();
}

} // namespace sorvid
