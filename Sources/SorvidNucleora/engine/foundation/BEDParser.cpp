#include "engine/foundation/BEDParser.h"

#include "engine/foundation/ByteText.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"

#include <algorithm>
#include <unordered_map>

namespace sorvid {

namespace {

constexpr std::int64_t noDigitsKey = 999;

/// The longest BED line: six fields of a few dozen bytes, or twelve with the blocks of a long gene.
constexpr std::int64_t maximumBEDLineLength = std::int64_t(4) << 20;

/// The number made of every character of the name that is a number. A numeral other than 0 to 9 ("²",
/// "Ⅻ", a full-width digit) does not read as a decimal integer, so such a name has no key either.
std::int64_t numericKey(const QString& name)
{
    std::string digits;
    for (const uint c : name.toUcs4()) {
        if (!QChar::isNumber(char32_t(c)))
            continue;
        if (c < uint('0') || c > uint('9'))
            return noDigitsKey;
        digits.push_back(char(c));
    }
    if (digits.empty())
        return noDigitsKey;
    return parseInt64(digits).value_or(noDigitsKey);
}

// Trims what the reader counts as white space and line breaks at the ends of a line.
bool isTrimmed(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

bool BEDParser::chromosomeBefore(const QString& a, const QString& b)
{
    const std::int64_t ka = numericKey(a);
    const std::int64_t kb = numericKey(b);
    if (ka != kb)
        return ka < kb;
    // Code points, not UTF-16 units: a character beyond U+FFFF sorts after U+E000 to U+FFFF.
    if (a == b)
        return false;
    const QList<uint> pa = a.toUcs4(), pb = b.toUcs4();
    return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end());
}

LoadedContent BEDParser::read(const std::filesystem::path& file, const ProgressFn& progress,
                              const CancelCheck& isCancelled) const
{
    std::vector<BEDRegionRecord> regions;
    // Per chromosome as written: its name, decoded once and shared by every region on it, and its count.
    struct Chromosome {
        QString name;
        std::int64_t count = 0;
    };
    std::unordered_map<std::string, Chromosome> chromosomes;
    std::vector<std::string> chromosomeOrder; // first appearance, for a stable sort without hash order
    std::int64_t totalSpan = 0;
    std::int64_t candidate = 0;

    const FileStreamingReader::ScanEnd scanEnd = FileStreamingReader::scanLines(
        file, FileStreamingReader::defaultChunkSize, progress, isCancelled,
        [&](std::string_view line, LineLocation location) {
            std::string_view trimmed = line;
            while (!trimmed.empty() && isTrimmed(trimmed.front()))
                trimmed.remove_prefix(1);
            while (!trimmed.empty() && isTrimmed(trimmed.back()))
                trimmed.remove_suffix(1);
            if (trimmed.empty() || trimmed.starts_with('#') || trimmed.starts_with("track")
                || trimmed.starts_with("browser"))
                return;
            ++candidate;

            std::string_view fields[6];
            const std::size_t count = bytetext::splitAtBlankRuns(line, fields);
            if (count < 3)
                return;
            const auto start = parseInt64(fields[1]);
            const auto end = parseInt64(fields[2]);
            if (!start || !end || *start < 0 || *end < *start)
                return;
            const auto span = checkedAdd(totalSpan, *end - *start);
            if (!span)
                throw FileStreamingError::invalidFormat(QStringLiteral("die Summe der Regionen ist zu groß"));
            totalSpan = *span;

            if (std::int64_t(regions.size()) >= m_largestRegions)
                throw FileStreamingError::invalidFormat(
                    QStringLiteral("mehr als %1 Datensätze in einer Datei").arg(m_largestRegions));
            auto [it, inserted] = chromosomes.try_emplace(std::string(fields[0]));
            if (inserted) {
                it->second.name = decodeUtf8(fields[0]);
                chromosomeOrder.push_back(it->first);
            }
            ++it->second.count;

            BEDRegionRecord record;
            record.chromosome = it->second.name;
            record.chromStart = *start;
            record.chromEnd = *end;
            // Put together piece by piece: a chromosome name may itself hold "%2".
            record.id = record.chromosome + QLatin1Char(':') + QString::number(*start) + QLatin1Char('-')
                      + QString::number(*end) + QLatin1Char('_') + QString::number(candidate);
            if (count >= 4)
                record.name = decodeUtf8(fields[3]);
            if (count >= 5)
                record.score = parseFiniteDouble(fields[4]);
            if (count >= 6)
                record.strand = decodeUtf8(fields[5]);
            record.location = location;
            // Grow by doubling, but never past the bound.
            if (regions.size() == regions.capacity())
                regions.reserve(std::size_t(
                    std::min(std::max<std::int64_t>(2 * std::int64_t(regions.capacity()), 1024), m_largestRegions)));
            regions.push_back(std::move(record));
        },
        {.maximumLineLength = maximumBEDLineLength});

    std::vector<std::pair<QString, std::int64_t>> chromosomeCounts;
    chromosomeCounts.reserve(chromosomeOrder.size());
    for (const std::string& name : chromosomeOrder)
        chromosomeCounts.emplace_back(chromosomes[name].name, chromosomes[name].count);
    std::stable_sort(chromosomeCounts.begin(), chromosomeCounts.end(),
                     [](const auto& a, const auto& b) { return chromosomeBefore(a.first, b.first); });

    const auto regionCount = std::int64_t(regions.size());
    DatasetSummary summary;
    summary.kind = DNAFileKind::regions;
    summary.formatName = QStringLiteral("BED");
    summary.totalRecords = regionCount;
    summary.chromosomeCounts = std::move(chromosomeCounts);
    summary.headerAttributes = {
        {QStringLiteral("Region Count"), QString::number(regionCount)},
        {QStringLiteral("Total Span"), QString::number(totalSpan) + QStringLiteral(" bp")},
        {QStringLiteral("Average Span"),
         QString::number(regionCount > 0 ? totalSpan / regionCount : 0) + QStringLiteral(" bp")},
        {QStringLiteral("Coordinate System"), QStringLiteral("0-based, half-open [start, end)")},
    };
    summary.warnings = {QStringLiteral("warning.bedCoordinatesExplanation")};
    if (scanEnd.cutOff)
        summary.warnings.push_back(fileCutOffWarning());
    return LoadedContent{BedContent{std::move(regions), std::move(summary)}};
}

} // namespace sorvid
