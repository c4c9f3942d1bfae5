#include "engine/haplogroups/AncientDNACatalog.h"

#include "engine/foundation/FileStreamingError.h"
#include "platform/http/ReferenceHosts.h"
#include "platform/text/Numbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <array>
#include <cmath>

namespace sorvid::AncientDNACatalog {

namespace {

const QString datasetPath = QStringLiteral("/api/datasets/:persistentId/");
const QString filePath = QStringLiteral("/api/access/datafile/");

constexpr int compactFieldCount = 11;
constexpr double maximumLatitude = 90.0;
constexpr double maximumLongitude = 180.0;
// 2^63: the first double that no signed 64-bit integer holds.
constexpr double int64Limit = 9223372036854775808.0;

QUrl withQuery(QUrl url, const QString& query)
{
    url.setQuery(query);
    return url;
}

/// Cells and header cells lose blanks, double quotes and a CR (the end of a CR LF line) at both ends.
bool isTrimmed(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('"') || c == QLatin1Char('\r');
}

QStringView trimCell(QStringView cell)
{
    qsizetype start = 0;
    qsizetype end = cell.size();
    while (start < end && isTrimmed(cell[start]))
        ++start;
    while (end > start && isTrimmed(cell[end - 1]))
        --end;
    return cell.mid(start, end - start);
}

/// Splits line at every TAB into cells, keeping empty ones; reuses the caller's vector.
void splitTabs(QStringView line, std::vector<QStringView>& cells)
{
    cells.clear();
    qsizetype start = 0;
    while (true) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'), start);
        if (tab < 0) {
            cells.push_back(line.mid(start));
            return;
        }
        cells.push_back(line.mid(start, tab - start));
        start = tab + 1;
    }
}

/// Calls each non-empty row of text (split at LF, CR LF or a CR alone) in order.
template <class Fn>
void forEachRow(QStringView text, Fn&& fn)
{
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        if (end > start)
            fn(text.mid(start, end - start));
        start = end + 1;
    }
}

std::optional<double> readDouble(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    return parseFiniteDouble(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

/// A coordinate counts only as a finite number within ±limit degrees.
std::optional<double> readCoordinate(QStringView text, double limit)
{
    const auto value = readDouble(text);
    if (!value || std::fabs(*value) > limit)
        return std::nullopt;
    return value;
}

/// A mean age: the number truncated toward zero; absent when it is no finite number or leaves 64 bits.
std::optional<std::int64_t> readAge(QStringView text)
{
    const auto value = readDouble(text);
    if (!value)
        return std::nullopt;
    const double whole = std::trunc(*value);
    if (!(whole >= -int64Limit && whole < int64Limit))
        return std::nullopt;
    return std::int64_t(whole);
}

enum Column {
    individual,
    group,
    locality,
    country,
    latitude,
    longitude,
    date,
    fullDate,
    yTerminal,
    yManual,
    mt,
    publication,
    assessment,
    columnCount
};

struct HeaderRule {
    Column column;
    enum { equals, startsWith, contains } test;
    const char16_t* text;
};

// Each column is the leftmost header cell, lower-cased and trimmed, that passes its rule.
constexpr HeaderRule headerRules[] = {
    {individual, HeaderRule::equals, u"individual id"},
    {group, HeaderRule::startsWith, u"group id"},
    {locality, HeaderRule::startsWith, u"locality"},
    {country, HeaderRule::startsWith, u"political entity"},
    {latitude, HeaderRule::startsWith, u"lat"},
    {longitude, HeaderRule::startsWith, u"long"},
    {date, HeaderRule::contains, u"date mean in bp"},
    {fullDate, HeaderRule::startsWith, u"full date"},
    {yTerminal, HeaderRule::startsWith, u"y haplogroup in terminal mutation notation"},
    {yManual, HeaderRule::startsWith, u"y haplogroup manually called"},
    {mt, HeaderRule::startsWith, u"mtdna haplogroup"},
    {publication, HeaderRule::startsWith, u"publication abbreviation"},
    {assessment, HeaderRule::equals, u"assessment"},
};

bool passes(const HeaderRule& rule, const QString& cell)
{
    const QStringView text(rule.text);
    switch (rule.test) {
    case HeaderRule::equals: return cell == text;
    case HeaderRule::startsWith: return cell.startsWith(text);
    case HeaderRule::contains: return cell.contains(text);
    }
    return false;
}

using ColumnIndex = std::array<qsizetype, columnCount>;

ColumnIndex findColumns(const std::vector<QStringView>& header)
{
    ColumnIndex index;
    index.fill(-1);
    for (qsizetype i = 0; i < qsizetype(header.size()); ++i) {
        const QString cell = trimCell(header[std::size_t(i)]).toString().toLower();
        for (const HeaderRule& rule : headerRules)
            if (index[rule.column] < 0 && passes(rule, cell))
                index[rule.column] = i;
    }
    return index;
}

/// The value of a cell: the trimmed cell, or empty for a missing cell, ".." and anything beginning n/a.
QStringView valueAt(const std::vector<QStringView>& cells, qsizetype column)
{
    if (column < 0 || column >= qsizetype(cells.size()))
        return {};
    const QStringView cell = trimCell(cells[std::size_t(column)]);
    if (cell == u".." || cell.startsWith(u"n/a", Qt::CaseInsensitive))
        return {};
    return cell;
}

/// The mt haplogroup is its first token: "H1a1 (low coverage)" is H1a1, "U5a1;U5a" is U5a1.
QStringView mtToken(QStringView value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('('))
            return value.left(i);
    }
    return value;
}

QString compactText(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

QString compactCoordinate(const std::optional<double>& value)
{
    if (!value)
        return {};
    std::string text = formatShortest(*value);
    if (text.find_first_of(".eEn") == std::string::npos)
        text += ".0";
    return QString::fromStdString(text);
}

} // namespace

QUrl datasetURL()
{
    return withQuery(referenceUrl(ReferenceHost::aadr, datasetPath),
                     QStringLiteral("persistentId=") + QLatin1String(datasetIdentifier));
}

QUrl fileURL(std::int64_t id)
{
    return referenceUrl(ReferenceHost::aadr, filePath + QString::number(id));
}

std::optional<std::int64_t> annotationFileID(const QByteArray& datasetJSON)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(datasetJSON, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue data = document.object().value(QLatin1String("data"));
    if (!data.isObject())
        return std::nullopt;
    const QJsonValue version = data.toObject().value(QLatin1String("latestVersion"));
    if (!version.isObject())
        return std::nullopt;
    const QJsonValue files = version.toObject().value(QLatin1String("files"));
    if (!files.isArray())
        return std::nullopt;
    for (const QJsonValue entry : files.toArray()) {
        if (!entry.isObject())
            continue;
        const QJsonValue dataFile = entry.toObject().value(QLatin1String("dataFile"));
        if (!dataFile.isObject())
            continue;
        const QJsonValue name = dataFile.toObject().value(QLatin1String("filename"));
        const QJsonValue id = dataFile.toObject().value(QLatin1String("id"));
        // toInt and toString would give a default for the wrong type; only a whole number is an id.
        if (!name.isString() || !id.isDouble())
            continue;
        const double number = id.toDouble();
        if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) >= int64Limit)
            continue;
        const QString filename = name.toString();
        if (filename.contains(QLatin1String("_1240K.aadr")) && filename.endsWith(QLatin1String(".anno"))
            && !filename.contains(QLatin1String("patch")))
            return std::int64_t(number);
    }
    return std::nullopt;
}

std::vector<AncientSample> parse(QStringView annotation, std::size_t largest)
{
    std::vector<AncientSample> samples;
    std::vector<QStringView> cells;
    QSet<QString> keys;
    std::optional<ColumnIndex> columns;
    forEachRow(annotation, [&](QStringView row) {
        splitTabs(row, cells);
        if (!columns) {
            columns = findColumns(cells);
            return;
        }
        const ColumnIndex& at = *columns;
        const auto value = [&](Column column) { return valueAt(cells, at[column]); };
        if (at[assessment] >= 0 && value(assessment).toString().toUpper().contains(QLatin1String("FAIL")))
            return;
        QStringView y = value(yManual);
        if (y.isEmpty())
            y = value(yTerminal);
        if (!y.contains(QLatin1Char('-')))
            y = {};
        const QStringView mtName = mtToken(value(mt));
        if (y.isEmpty() && mtName.isEmpty())
            return;
        const QStringView first = valueAt(cells, 0);
        QStringView key = value(individual);
        if (key.isEmpty())
            key = first;
        // The first kept row of an individual wins; rows dropped above do not claim the key.
        const QString keyText = key.toString();
        if (keys.contains(keyText))
            return;
        if (samples.size() >= largest)
            throw FileStreamingError::invalidFormat(
                QStringLiteral("mehr als %1 Datensätze in einer Datei").arg(qulonglong(largest)));
        keys.insert(keyText);
        AncientSample sample;
        sample.id = first.toString();
        sample.group = value(group).toString();
        sample.locality = value(locality).toString();
        sample.country = value(country).toString();
        sample.latitude = readCoordinate(value(latitude), maximumLatitude);
        sample.longitude = readCoordinate(value(longitude), maximumLongitude);
        sample.dateBP = readAge(value(date));
        sample.dateText = value(fullDate).toString();
        sample.yHaplogroup = y.toString();
        sample.mtHaplogroup = mtName.toString();
        sample.publication = value(publication).toString();
        samples.push_back(std::move(sample));
    });
    return samples;
}

QString encode(const std::vector<AncientSample>& samples)
{
    QStringList lines;
    lines.reserve(qsizetype(samples.size()));
    for (const AncientSample& s : samples) {
        const QStringList fields = {
            compactText(s.id),
            compactText(s.group),
            compactText(s.locality),
            compactText(s.country),
            compactCoordinate(s.latitude),
            compactCoordinate(s.longitude),
            s.dateBP ? QString::number(*s.dateBP) : QString(),
            compactText(s.dateText),
            compactText(s.yHaplogroup),
            compactText(s.mtHaplogroup),
            compactText(s.publication),
        };
        lines.append(fields.join(QLatin1Char('\t')));
    }
    return lines.join(QLatin1Char('\n'));
}

std::vector<AncientSample> decode(QStringView text)
{
    std::vector<AncientSample> samples;
    std::vector<QStringView> fields;
    forEachRow(text, [&](QStringView line) {
        splitTabs(line, fields);
        if (fields.size() < std::size_t(compactFieldCount))
            return;
        AncientSample s;
        s.id = fields[0].toString();
        s.group = fields[1].toString();
        s.locality = fields[2].toString();
        s.country = fields[3].toString();
        s.latitude = readCoordinate(fields[4], maximumLatitude);
        s.longitude = readCoordinate(fields[5], maximumLongitude);
        const QByteArray date = fields[6].toUtf8();
        s.dateBP = parseInt64(std::string_view(date.constData(), std::size_t(date.size())));
        s.dateText = fields[7].toString();
        s.yHaplogroup = fields[8].toString();
        s.mtHaplogroup = fields[9].toString();
        s.publication = fields[10].toString();
        samples.push_back(std::move(s));
    });
    return samples;
}

} // namespace sorvid::AncientDNACatalog
