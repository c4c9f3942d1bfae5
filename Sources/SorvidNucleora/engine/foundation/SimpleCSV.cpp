#include "engine/foundation/SimpleCSV.h"

#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

#include <QStringDecoder>

namespace sorvid::BigYDatasetChecker {

namespace {

// The tables are small; a file beyond this is no table this reader serves.
constexpr std::int64_t maximumTableBytes = std::int64_t(64) << 20;

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029: return true;
    default: return false;
    }
}

bool isFieldBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimField(const QString& field)
{
    qsizetype begin = 0;
    qsizetype end = field.size();
    while (begin < end && isFieldBlank(field.at(begin)))
        ++begin;
    while (end > begin && isFieldBlank(field.at(end - 1)))
        --end;
    return field.mid(begin, end - begin);
}

QStringList splitFields(QStringView line)
{
    QStringList fields;
    QString current;
    bool quoted = false;
    for (QChar c : line) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(',') && !quoted) {
            fields.append(trimField(current));
            current.clear();
        } else
            current.append(c);
    }
    fields.append(trimField(current));
    return fields;
}

} // namespace

SimpleTable simpleCSVText(const QString& text)
{
    SimpleTable table;
    bool haveHeader = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text.at(i)))
            continue;
        const QStringView line = QStringView(text).mid(start, i - start);
        start = i + 1;
        if (line.isEmpty() || line.front() == QLatin1Char('#'))
            continue;
        QStringList fields = splitFields(line);
        if (!haveHeader) {
            table.header = std::move(fields);
            haveHeader = true;
        } else
            table.rows.push_back(std::move(fields));
    }
    return table;
}

SimpleTable simpleCSV(const std::filesystem::path& file)
{
    const auto bytes = readWholeFile(file, maximumTableBytes);
    if (!bytes)
        throw Error(QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(toQString(file.filename())));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError())
        throw Error(QStringLiteral("Die Datei %1 ist kein gültiger UTF-8-Text.").arg(toQString(file.filename())));
    return simpleCSVText(text);
}

} // namespace sorvid::BigYDatasetChecker
