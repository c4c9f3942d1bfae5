#include "engine/foundation/CSVGenotypeParser.h"

#include "engine/foundation/ByteText.h"
#include "engine/foundation/SimpleCSV.h"
#include "engine/foundation/YFileName.h"
#include "platform/folders/AppFolders.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

namespace sorvid {

using bytetext::isWhite;
using bytetext::trimBlanks;
using bytetext::trimWhite;

namespace {

/// Above this share of no-calls a chip file is flagged (strictly above: 15 % exactly is fine).
constexpr std::int64_t highNoCallNumerator = 15;
constexpr std::int64_t highNoCallDenominator = 100;

/// Comment lines shown under "Source Comments".
constexpr std::size_t shownComments = 3;

constexpr int absent = -1;

/// The longest line of a delimited table: a chip line is some thirty bytes, a wide table a few thousand.
constexpr std::int64_t maximumTableLineLength = std::int64_t(4) << 20;

constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

// Accepted header names of each known column, in priority order.
constexpr std::array<std::string_view, 6> nameNames{"rsid", "snp_name", "snp", "marker", "snp name", "id"};
constexpr std::array<std::string_view, 4> chromosomeNames{"chromosome", "chr", "chrom", "contig"};
constexpr std::array<std::string_view, 4> positionNames{"position", "pos", "start", "coordinate"};
constexpr std::array<std::string_view, 4> genotypeNames{"result", "genotype", "call", "genotypes"};
constexpr std::array<std::string_view, 2> allele1Names{"allele1", "allele 1"};
constexpr std::array<std::string_view, 2> allele2Names{"allele2", "allele 2"};
constexpr std::array<std::string_view, 3> referenceNames{"ancestral", "ref", "reference"};
constexpr std::array<std::string_view, 3> alternativeNames{"derived", "alt", "alternative"};

// The four sets of which a header line names one each.
constexpr std::array<std::string_view, 4> headerSet1{"rsid", "snp", "name", "marker"};
constexpr std::array<std::string_view, 3> headerSet2{"chromosome", "chrom", "chr"};
constexpr std::array<std::string_view, 2> headerSet3{"position", "pos"};
constexpr std::array<std::string_view, 3> headerSet4{"genotype", "result", "allele1"};

constexpr std::array<std::string_view, 8> noCallTexts{"--", "??", "00", "-", "?", ".", "NOCALL", "NO CALL"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view piece)
{
    for (std::string_view name : names)
        if (name == piece)
            return true;
    return false;
}

char lowerChar(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

/// Splits one line into fields: quotes group and are removed, two quotes after a closing quote stand for
/// one literal quote, each field is trimmed of blanks and tabs. Fields point into line, or into scratch
/// when the line holds quotes; both must outlive the fields. A line yields at least one field.
void parseCSVLine(std::string_view line, char delimiter, std::vector<std::string_view>& fields, std::string& scratch)
{
    fields.clear();
    if (!std::memchr(line.data(), '"', line.size())) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = line.find(delimiter, start);
            if (end == std::string_view::npos) {
                fields.push_back(trimBlanks(line.substr(start)));
                return;
            }
            fields.push_back(trimBlanks(line.substr(start, end - start)));
            start = end + 1;
        }
    }
    // The output is never longer than the line, so the reserved scratch never moves under the fields.
    scratch.clear();
    scratch.reserve(line.size());
    const auto closeField = [&](std::size_t fieldStart) {
        fields.push_back(trimBlanks(std::string_view(scratch.data() + fieldStart, scratch.size() - fieldStart)));
    };
    std::size_t fieldStart = 0;
    bool inQuotes = false;
    bool justClosed = false;
    for (char c : line) {
        if (c == '"') {
            if (inQuotes) {
                inQuotes = false;
                justClosed = true;
            } else if (justClosed) {
                scratch.push_back('"');
                inQuotes = true;
                justClosed = false;
            } else {
                inQuotes = true;
            }
            continue;
        }
        justClosed = false;
        if (c == delimiter && !inQuotes) {
            closeField(fieldStart);
            fieldStart = scratch.size();
            continue;
        }
        scratch.push_back(c);
    }
    closeField(fieldStart);
}

/// Upper case, trimmed, without a leading "CHR"; 23 X, 24 Y, 25 XY, 26 and M MT. Writes into out.
std::string_view normalizeChrom(std::string_view text, std::string& out)
{
    out.clear();
    for (char c : trimWhite(text))
        out.push_back(c >= 'a' && c <= 'z' ? char(c - 32) : c);
    std::string_view rest(out);
    if (rest.starts_with("CHR"))
        rest.remove_prefix(3);
    if (rest == "23")
        return "X";
    if (rest == "24")
        return "Y";
    if (rest == "25")
        return "XY";
    if (rest == "26" || rest == "M")
        return "MT";
    return rest;
}

bool checkIsNoCall(std::string_view genotype)
{
    const std::string_view text = trimWhite(genotype);
    if (text.empty())
        return true;
    for (std::string_view noCall : noCallTexts)
        if (equalsNoCase(text, noCall))
            return true;
    return false;
}

/// A file name marks Y data when it holds "bigy", "big-y", or "chry" with no letter after it ("chrY.csv",
/// "kit_chry_2"); a name such as "Chrystal" does not.
bool nameMarksYDNA(const std::filesystem::path& file)
{
    const QString name = decodeUtf8(file.filename().string()).toLower();
    return name.contains(QStringLiteral("bigy")) || name.contains(QStringLiteral("big-y")) || fileNameMarksChrY(file);
}

struct Columns {
    int name = absent, chromosome = absent, position = absent, genotype = absent, allele1 = absent, allele2 = absent,
        reference = absent, alternative = absent, haplogroup = absent, onHaplotree = absent;
};

template <std::size_t N>
int findIndex(const std::map<std::string, int, std::less<>>& lookup, const std::array<std::string_view, N>& names)
{
    for (std::string_view name : names) {
        const auto found = lookup.find(name);
        if (found != lookup.end())
            return found->second;
    }
    return absent;
}

} // namespace

char CSVGenotypeParser::delimiterOf(std::string_view header)
{
    std::size_t tabs = 0, commas = 0, semicolons = 0;
    for (char c : header) {
        tabs += c == '\t';
        commas += c == ',';
        semicolons += c == ';';
    }
    if (tabs > commas && tabs > semicolons)
        return '\t';
    if (semicolons > commas)
        return ';';
    return ',';
}

std::optional<std::string_view> CSVGenotypeParser::headerCandidateBytes(std::string_view line)
{
    // A byte-order mark before the first line would otherwise make a "#" header look like data.
    if (line.starts_with(utf8ByteOrderMark))
        line.remove_prefix(utf8ByteOrderMark.size());
    const std::string_view trimmed = trimWhite(line);
    if (trimmed.empty())
        return std::nullopt;
    if (trimmed.front() != '#')
        return trimmed;
    std::string_view candidate = trimmed;
    while (!candidate.empty() && (candidate.front() == '#' || isWhite(candidate.front())))
        candidate.remove_prefix(1);

    bool found1 = false, found2 = false, found3 = false, found4 = false;
    // A piece longer than any accepted name, once its quotes are gone and its blanks trimmed, cannot match;
    // it is dropped without copying. Blanks inside the quotes ("  genotype") are trimmed like any others.
    constexpr std::size_t longestName = 16;
    char piece[longestName];
    std::size_t start = 0;
    while (start <= candidate.size()) {
        std::size_t end = start;
        while (end < candidate.size() && candidate[end] != '\t' && candidate[end] != ',' && candidate[end] != ';')
            ++end;
        std::size_t length = 0;
        std::size_t pendingBlanks = 0; // blanks after the last other character, kept only if more follows
        bool tooLong = false;
        for (char c : candidate.substr(start, end - start)) {
            if (c == '"')
                continue;
            if (c == ' ' || c == '\t') {
                pendingBlanks += length > 0;
                continue;
            }
            if (length + pendingBlanks + 1 > longestName) {
                tooLong = true;
                break;
            }
            for (; pendingBlanks > 0; --pendingBlanks)
                piece[length++] = ' ';
            piece[length++] = lowerChar(c);
        }
        if (!tooLong) {
            const std::string_view text(piece, length);
            found1 = found1 || contains(headerSet1, text);
            found2 = found2 || contains(headerSet2, text);
            found3 = found3 || contains(headerSet3, text);
            found4 = found4 || contains(headerSet4, text);
        }
        start = end + 1;
    }
    if (found1 && found2 && found3 && found4)
        return candidate;
    return std::nullopt;
}

std::optional<QString> CSVGenotypeParser::headerCandidate(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    const auto candidate = headerCandidateBytes(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!candidate)
        return std::nullopt;
    return decodeUtf8(*candidate);
}

LoadedContent CSVGenotypeParser::read(const std::filesystem::path& file, const ProgressFn& progress,
                                      const CancelCheck& isCancelled) const
{
    char delimiter = ',';
    std::vector<QString> headers;
    Columns columns;
    bool headerFound = false;
    bool yDNAFile = nameMarksYDNA(file);
    std::int64_t dataLines = 0;
    std::int64_t damagedLines = 0;
    // The header's cells and the rows of a generic table are kept as text, one string each.
    TableBudget budget(toQString(file.filename()));
    auto records = std::make_shared<VariantList>(m_largestBytes);
    std::vector<std::vector<QString>> rows;
    std::vector<QString> rawLines;
    std::vector<QString> comments; // the first shownComments comment lines
    std::int64_t commentCount = 0;
    bytetext::ChromosomeTally tally;
    std::int64_t noCalls = 0;
    std::optional<QString> haplogroupHint;

    // Reused on every line, so that a data line allocates nothing once they have grown.
    std::vector<std::string_view> fields;
    std::string quoted, chromBuffer, nameBuffer, genotypeBuffer;

    const FileStreamingReader::ScanEnd scanEnd = FileStreamingReader::scanLines(
        file, FileStreamingReader::defaultChunkSize, progress, isCancelled,
        [&](std::string_view line, LineLocation location) {
            const std::string_view trimmed = trimWhite(line);
            if (trimmed.empty())
                return;
            const bool isComment = trimmed.front() == '#';
            if (isComment) {
                ++commentCount;
                if (comments.size() < shownComments)
                    comments.push_back(decodeUtf8(trimmed));
            }
            std::optional<std::string_view> candidate = trimmed;
            if (isComment) {
                if (headerFound)
                    return;
                candidate = headerCandidateBytes(trimmed);
                if (!candidate)
                    return;
            }

            if (!headerFound) {
                delimiter = delimiterOf(*candidate);
                parseCSVLine(*candidate, delimiter, fields, quoted);
                std::map<std::string, int, std::less<>> lookup;
                budget.addCells(std::int64_t(fields.size()));
                budget.endRow();
                for (std::size_t i = 0; i < fields.size(); ++i) {
                    headers.push_back(decodeUtf8(fields[i]));
                    lookup.emplace(lowerAscii(trimWhite(fields[i])), int(i));
                }
                columns.name = findIndex(lookup, nameNames);
                columns.chromosome = findIndex(lookup, chromosomeNames);
                columns.position = findIndex(lookup, positionNames);
                columns.genotype = findIndex(lookup, genotypeNames);
                columns.allele1 = findIndex(lookup, allele1Names);
                columns.allele2 = findIndex(lookup, allele2Names);
                columns.reference = findIndex(lookup, referenceNames);
                columns.alternative = findIndex(lookup, alternativeNames);
                columns.haplogroup = findIndex(lookup, std::array<std::string_view, 1>{"haplogroup"});
                columns.onHaplotree = findIndex(lookup, std::array<std::string_view, 1>{"on_haplotree"});
                if (columns.onHaplotree != absent
                    || (columns.reference != absent && columns.alternative != absent && columns.chromosome == absent))
                    yDNAFile = true;
                headerFound = true;
                return;
            }

            parseCSVLine(line, delimiter, fields, quoted);
            // Separators alone (",,", a row of empty quotes) name no marker and no value: a damaged line.
            if (std::all_of(fields.begin(), fields.end(),
                            [](std::string_view field) { return trimWhite(field).empty(); })) {
                ++damagedLines;
                return;
            }
            ++dataLines;
            const auto column = [&](int index) -> std::optional<std::string_view> {
                if (index == absent || std::size_t(index) >= fields.size())
                    return std::nullopt;
                return fields[std::size_t(index)];
            };

            if (!haplogroupHint) {
                if (const auto value = column(columns.haplogroup); value && !trimWhite(*value).empty())
                    haplogroupHint = decodeUtf8(trimWhite(*value));
            }
            if (columns.position == absent
                && (columns.name == absent || (columns.genotype == absent && columns.allele1 == absent))) {
                budget.addCells(std::int64_t(fields.size()));
                budget.endRow();
                std::vector<QString> row;
                row.reserve(fields.size());
                for (std::string_view field : fields)
                    row.push_back(decodeUtf8(field));
                rows.push_back(std::move(row));
                rawLines.push_back(decodeUtf8(line));
                return;
            }

            VariantList::Fields record;
            const auto chromosomeText = column(columns.chromosome);
            if (chromosomeText && !chromosomeText->empty())
                record.chromosome = normalizeChrom(*chromosomeText, chromBuffer);
            else
                record.chromosome = yDNAFile ? std::string_view("Y") : std::string_view("Unknown");

            const auto positionText = column(columns.position);
            // Digits with thousands separators only: "12345.0" or "-5" are no position, not 123450 or 5.
            if (positionText)
                record.position = parseGroupedPositive(*positionText).value_or(0);

            if (const auto name = column(columns.name); name && !name->empty()) {
                record.name = *name;
            } else if (positionText && !positionText->empty()) {
                nameBuffer.assign("chr");
                nameBuffer.append(record.chromosome);
                nameBuffer.push_back(':');
                nameBuffer.append(*positionText);
                record.name = nameBuffer;
            } else {
                nameBuffer.assign("VAR_");
                nameBuffer.append(std::to_string(dataLines));
                record.name = nameBuffer;
            }

            record.reference = column(columns.reference).value_or(std::string_view());
            record.alternative = column(columns.alternative).value_or(std::string_view());
            if (const auto genotype = column(columns.genotype)) {
                record.genotype = *genotype;
            } else if (const auto allele1 = column(columns.allele1)) {
                const std::string_view allele2 = column(columns.allele2).value_or(std::string_view());
                if (*allele1 == "0" || allele2 == "0") {
                    record.genotype = "--";
                } else {
                    genotypeBuffer.assign(*allele1);
                    genotypeBuffer.append(allele2);
                    record.genotype = genotypeBuffer;
                }
            } else if (!record.reference.empty() || !record.alternative.empty()) {
                genotypeBuffer.assign(record.reference);
                genotypeBuffer.append("->");
                genotypeBuffer.append(record.alternative);
                record.genotype = genotypeBuffer;
            }
            record.isNoCall = checkIsNoCall(record.genotype);
            record.location = location;
            if (const auto onTree = column(columns.onHaplotree)) {
                record.extraKey = "On_Haplotree";
                record.extraValue = *onTree;
            }
            records->append(record);
            tally.add(record.chromosome);
            noCalls += record.isNoCall;
        },
        {.maximumLineLength = maximumTableLineLength});

    std::int64_t autosomal = 0;
    for (const auto& [chrom, count] : tally.entries()) {
        const auto number = parseInt64(chrom);
        if (number && *number >= 1 && *number <= 22)
            autosomal += count;
    }
    const auto& entries = tally.entries();
    const bool onlyMT = entries.size() == 1 && entries.front().first == "MT";
    const bool hasY = tally.count("Y") > 0;

    DatasetSummary summary;
    if (yDNAFile)
        summary.kind = DNAFileKind::yDNA;
    else if (autosomal >= 1)
        summary.kind = DNAFileKind::autosomal;
    else if (onlyMT)
        summary.kind = DNAFileKind::mitochondrial;
    else if (hasY)
        summary.kind = entries.size() == 1 || haplogroupHint ? DNAFileKind::yDNA : DNAFileKind::autosomal;
    else if (haplogroupHint)
        summary.kind = DNAFileKind::yDNA;
    else
        summary.kind = records->empty() ? DNAFileKind::unknown : DNAFileKind::autosomal;

    if (dataLines == 0) {
        summary.warnings.push_back(QStringLiteral("warning.emptyData"));
    } else {
        summary.noCallRate = double(noCalls) / double(dataLines);
        if (noCalls * highNoCallDenominator > highNoCallNumerator * dataLines)
            summary.warnings.push_back(QStringLiteral("warning.highNoCallRate"));
    }
    if (summary.kind == DNAFileKind::autosomal && tally.count("0") >= 1)
        summary.warnings.push_back(QStringLiteral("warning.chromosomeZero"));
    if (scanEnd.cutOff)
        summary.warnings.push_back(fileCutOffWarning());

    QStringList headerList(headers.begin(), headers.end());
    summary.headerAttributes.emplace_back(
        QStringLiteral("Delimiter"), delimiter == '\t' ? QStringLiteral("Tab (\\t)") : QString(QLatin1Char(delimiter)));
    summary.headerAttributes.emplace_back(QStringLiteral("Header Columns"), headerList.join(QStringLiteral(", ")));
    if (commentCount > 0) {
        QStringList shown(comments.begin(), comments.end());
        summary.headerAttributes.emplace_back(QStringLiteral("Source Comments"), shown.join(QStringLiteral(" | ")));
    }
    if (damagedLines > 0)
        summary.headerAttributes.emplace_back(QStringLiteral("Skipped malformed lines"), QString::number(damagedLines));
    summary.formatName = delimiter == '\t' ? QStringLiteral("TSV") : QStringLiteral("CSV");
    summary.totalRecords = dataLines;
    summary.chromosomeCounts = tally.sorted();
    summary.noCallCount = noCalls;
    summary.haplogroupHint = haplogroupHint;

    if (!records->empty())
        return LoadedContent{VariantsContent{std::move(records), std::move(summary)}};
    return LoadedContent{
        GenericTableContent{std::move(headers), std::move(rows), std::move(rawLines), std::move(summary)}};
}

} // namespace sorvid
