#include "engine/painter/SegmentImport.h"

#include "engine/comparison/SegmentFinder.h"
#include "engine/content/Localization.h"
#include "engine/foundation/ChromosomeNumber.h"
#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"

#include <QSet>
#include <QStringDecoder>

#include <cmath>
#include <system_error>

namespace sorvid::ChromosomePainter {
namespace {

bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimHorizontal(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar(0x2028)
        || c == QChar(0x2029);
}

QString decodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QChar chooseSeparator(const QString& header)
{
    const QChar candidates[] = {u'\t', u';', u','};
    QChar best = candidates[0];
    qsizetype bestCount = -1;
    for (const QChar c : candidates) {
        const qsizetype count = header.count(c);
        if (count > bestCount) {
            best = c;
            bestCount = count;
        }
    }
    return best;
}

std::optional<qsizetype> columnOf(const QStringList& normalised, const ColumnSynonyms& column)
{
    for (const QString& synonym : column.headers) {
        const qsizetype at = normalised.indexOf(synonym);
        if (at >= 0)
            return at;
    }
    return std::nullopt;
}

QString cell(const QStringList& row, std::optional<qsizetype> column)
{
    return column && *column < row.size() ? trimHorizontal(row[*column]) : QString();
}

const ColumnSynonyms& synonymsOf(const char* key)
{
    for (const ColumnSynonyms& column : synonyms())
        if (qstrcmp(column.key, key) == 0)
            return column;
    throw std::logic_error("unknown column key");
}

} // namespace

const std::vector<ColumnSynonyms>& synonyms()
{
    static const std::vector<ColumnSynonyms> table = [] {
        auto list = [](std::initializer_list<const char*> texts) {
            std::vector<QString> result;
            for (const char* text : texts)
                result.push_back(QString::fromUtf8(text));
            return result;
        };
        return std::vector<ColumnSynonyms>{
            {"name", list({"matchname", "match name", "matchedname", "match", "display name", "name",
                           "matched kit name", "full name"})},
            {"chromosome", list({"chromosome", "chr", "chromosome number", "chrom"})},
            {"start", list({"start location", "start", "b37start", "b37 start pos'n", "chromosome start point",
                            "start position", "start point", "start_bp"})},
            {"end", list({"end location", "end", "b37end", "b37 end pos'n", "chromosome end point", "end position",
                          "end point", "end_bp"})},
            {"cm",
             list({"centimorgans", "cm", "segment cm", "centimorgans (cm)", "genetic distance", "cms", "size (cm)"})},
            {"snps", list({"matching snps", "snps", "# snps", "number of snps", "snp count"})},
        };
    }();
    return table;
}

QStringList splitCells(const QString& line, QChar separator)
{
    TableBudget budget(QString{});
    return splitCells(line, separator, budget);
}

QStringList splitCells(const QString& line, QChar separator, TableBudget& budget)
{
    QStringList cells;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
                current += u'"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == separator && !quoted) {
            budget.addCells();
            cells.append(trimHorizontal(current));
            current.clear();
        } else {
            current += c;
        }
    }
    budget.addCells();
    budget.endRow();
    cells.append(trimHorizontal(current));
    return cells;
}

DelimitedTable parseDelimited(const QByteArray& bytes, const TableLimits& limits, const QString& name)
{
    const QString text = decodeText(bytes);
    DelimitedTable table;
    TableBudget budget(name, limits);
    std::optional<QChar> separator;
    qsizetype from = 0;
    // Each line is split as it is found, so that only its cells are kept.
    auto take = [&](qsizetype to) {
        if (to <= from)
            return;
        const QString line = text.mid(from, to - from);
        if (line.startsWith(u'#') || trimHorizontal(line).isEmpty())
            return;
        if (!separator) {
            separator = chooseSeparator(line);
            table.header = splitCells(line, *separator, budget);
        } else {
            table.rows.push_back(splitCells(line, *separator, budget));
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text[i]))
            continue;
        take(i);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        from = i + 1;
    }
    take(text.size());
    return table;
}

DelimitedTable readDelimited(const std::filesystem::path& path)
{
    const QString name = toQString(path.filename());
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!error && std::filesystem::exists(status)) {
        if (!std::filesystem::is_regular_file(status))
            throw Error(Localization::t("painter.error.notFile"));
        const auto size = std::filesystem::file_size(path, error);
        if (!error && std::int64_t(size) > maximumImportBytes)
            throw Error(formatText(Localization::t("painter.error.tooLarge"), {int(maximumImportBytes >> 20)}));
    }
    const auto bytes = readWholeFile(path, maximumImportBytes);
    if (!bytes)
        throw Error(QStringLiteral("%1: %2").arg(name, Localization::t("painter.error.missing")));
    return parseDelimited(*bytes, {}, name);
}

std::optional<std::int64_t> parseWholeNumber(const QString& cell)
{
    // Grouped digits first, so that "1,000" is a thousand; then a zero fraction ("1234567.0", "12,0").
    const QByteArray text = cell.toUtf8();
    if (auto value = parseGroupedPositive(std::string_view(text.constData(), std::size_t(text.size()))))
        return value;
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == '0')
        --end;
    if (end == text.size() || end < 2 || (text[end - 1] != '.' && text[end - 1] != ','))
        return std::nullopt;
    const std::string_view whole(text.constData(), std::size_t(end - 1));
    if (whole.find(text[end - 1]) != std::string_view::npos) // "1.234.0": the mark was a separator
        return std::nullopt;
    return parseGroupedPositive(whole);
}

std::vector<PaintedSegment> segmentsOf(const DelimitedTable& table, const QString& fileName,
                                       const std::optional<QString>& defaultMatchName)
{
    QStringList normalised;
    for (const QString& header : table.header)
        normalised.append(trimHorizontal(header).toLower());
    const auto chromosomeColumn = columnOf(normalised, synonymsOf("chromosome"));
    const auto startColumn = columnOf(normalised, synonymsOf("start"));
    const auto endColumn = columnOf(normalised, synonymsOf("end"));
    if (!chromosomeColumn || !startColumn || !endColumn)
        throw Error(Localization::t("painter.error.columns") + table.header.join(QStringLiteral(", ")));
    const auto nameColumn = columnOf(normalised, synonymsOf("name"));
    const auto cmColumn = columnOf(normalised, synonymsOf("cm"));
    const auto snpsColumn = columnOf(normalised, synonymsOf("snps"));
    const QString fallbackName = defaultMatchName.value_or(fileName);

    std::vector<PaintedSegment> segments;
    segments.reserve(table.rows.size());
    for (const QStringList& row : table.rows) {
        if (*chromosomeColumn >= row.size())
            continue;
        const auto chromosome = chromosomeNumber(cell(row, chromosomeColumn));
        if (!chromosome)
            continue;
        const auto start = parseWholeNumber(cell(row, startColumn));
        const auto end = parseWholeNumber(cell(row, endColumn));
        if (!start || !end || *start >= *end)
            continue;
        PaintedSegment segment;
        segment.id = QUuid::createUuid();
        segment.chromosome = *chromosome;
        segment.start = *start;
        segment.end = *end;
        QByteArray cM = cell(row, cmColumn).replace(u',', u'.').toUtf8();
        const auto parsed = parseFiniteDouble(std::string_view(cM.constData(), std::size_t(cM.size())));
        segment.centiMorgans = parsed && *parsed >= 0
                                 ? *parsed
                                 : AutosomalComparer::lengthCM[std::size_t(*chromosome - 1)]
                                       / double(AutosomalComparer::lengthBP[std::size_t(*chromosome - 1)])
                                       * double(*end - *start);
        const QString name = cell(row, nameColumn);
        segment.matchName = name.isEmpty() ? fallbackName : name;
        if (snpsColumn && *snpsColumn < row.size())
            segment.snps = parseWholeNumber(cell(row, snpsColumn));
        segment.source = fileName;
        segment.side = ParentalSide::unknown;
        segments.push_back(std::move(segment));
    }
    return segments;
}

std::vector<PaintedSegment> importSegments(const std::filesystem::path& path,
                                           const std::optional<QString>& defaultMatchName)
{
    return segmentsOf(readDelimited(path), toQString(path.filename()), defaultMatchName);
}

QString duplicateKey(const PaintedSegment& segment)
{
    return segment.matchName.toLower() + u'|' + QString::number(segment.chromosome) + u'|'
         + QString::number(segment.start) + u'|' + QString::number(segment.end);
}

int merge(const std::vector<PaintedSegment>& segments, ChromosomeMapDocument& document)
{
    QSet<QString> keys;
    keys.reserve(qsizetype(document.segments.size() + segments.size()));
    for (const PaintedSegment& segment : document.segments)
        keys.insert(duplicateKey(segment));
    int added = 0;
    for (const PaintedSegment& segment : segments) {
        const QString key = duplicateKey(segment);
        if (keys.contains(key))
            continue;
        keys.insert(key);
        document.segments.push_back(segment);
        ++added;
    }
    return added;
}

} // namespace sorvid::ChromosomePainter
