#include "engine/foundation/VCFParser.h"

#include "engine/foundation/ByteText.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/YFileName.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"

#include <QStringList>

#include <array>
#include <charconv>

namespace sorvid {

using bytetext::trimWhite;

namespace {

/// Above this share of no-calls (strictly) a VCF is flagged: a quarter of the calls missing.
constexpr std::int64_t highNoCallNumerator = 1;
constexpr std::int64_t highNoCallDenominator = 4;

/// A file is a Y or mt variant set when more than this share of its records lie there (strictly).
constexpr std::int64_t lineageShareNumerator = 4;
constexpr std::int64_t lineageShareDenominator = 5;

/// Columns read from a data line; later sample columns are never split.
constexpr std::size_t readColumns = 10;

constexpr std::string_view phasedMark = " [phased]";

/// What one data line may cost. No organism's call has more sets of chromosomes, and an allele this long is
/// written as a symbolic one (<DEL>) by every caller of variants; the spelled call of a record may be a few
/// times its line (REF spelled twice for 0/0), never thousands of times (REF spelled for every piece of a
/// made-up call). A line past one of them is a damaged line, counted like any other.
constexpr std::size_t maximumPloidy = 64;
constexpr std::size_t maximumAlleleLength = std::size_t(1) << 20;
constexpr std::size_t genotypeTextPerLineByte = 4;
constexpr std::size_t genotypeTextSlack = 4096;
/// What the spelled calls of one file may cost together: each line may spell up to the bound above, but
/// lines of a short REF spelled sixty-four times, each just under it, would add up to twenty times the file.
/// A real file spells each call once or twice (a long REF of 0/0 twice); past this bound it is refused.
constexpr std::uint64_t genotypeTextPerFileByte = 3;
constexpr std::uint64_t genotypeTextFileSlack = std::uint64_t(64) << 20;

bool isYChromosome(std::string_view name)
{
    return name == "chrY" || name == "Y" || name.starts_with("chrY_");
}

bool isMTChromosome(std::string_view name)
{
    return name == "chrM" || name == "MT" || name == "M";
}

void appendDecimal(std::string& out, std::int64_t value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

} // namespace

bool VCFParser::decodeGenotype(std::string_view gt, std::string_view ref, std::string_view alt, std::string& out,
                               std::size_t limit)
{
    out.clear();
    // The alternate alleles are split once, so that a call of many alleles costs one lookup each.
    thread_local std::vector<std::string_view> alternates;
    alternates.clear();
    bytetext::forEachNonEmpty(alt, ',', [&](std::string_view entry) { alternates.push_back(entry); });

    const bool phased = gt.find('|') != std::string_view::npos;
    // Spells one piece of the call; every piece is looked at twice, first only to add up the length.
    const auto spell = [&](std::string_view piece, auto&& write) {
        if (piece == ".") {
            write(std::string_view("?"));
        } else if (const auto number = parseInt64(piece)) {
            if (*number == 0) {
                write(ref);
            } else if (*number > 0 && std::uint64_t(*number) <= alternates.size()) {
                write(alternates[std::size_t(*number - 1)]);
            } else {
                char digits[28] = "ALT#";
                const auto result = std::to_chars(digits + 4, digits + sizeof digits, *number);
                write(std::string_view(digits, std::size_t(result.ptr - digits)));
            }
        } else {
            write(piece);
        }
    };
    const auto forEachPiece = [&](auto&& visit) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = gt.find_first_of("/|", start);
            visit(gt.substr(start, end == std::string_view::npos ? end : end - start), start == 0);
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
    };

    std::size_t length = phased ? phasedMark.size() : 0;
    std::size_t pieces = 0;
    bool fits = true;
    forEachPiece([&](std::string_view piece, bool firstPiece) {
        fits = fits && ++pieces <= maximumPloidy;
        if (fits)
            spell(piece, [&](std::string_view text) { length += text.size() + (firstPiece ? 0 : 1); });
        fits = fits && length <= limit;
    });
    if (!fits)
        return false;
    out.reserve(length);
    forEachPiece([&](std::string_view piece, bool firstPiece) {
        if (!firstPiece)
            out.push_back(phased ? '|' : '/');
        spell(piece, [&](std::string_view text) { out.append(text); });
    });
    if (phased)
        out.append(phasedMark);
    return true;
}

LoadedContent VCFParser::read(const std::filesystem::path& file, const ProgressFn& progress,
                              const CancelCheck& isCancelled) const
{
    auto records = std::make_shared<VariantList>(m_largestBytes);
    bytetext::ChromosomeTally tally;
    std::optional<QString> fileFormat, reference, fileDate, source;
    std::int64_t contigLines = 0;
    QStringList sampleNames;
    bool headerSeen = false;
    std::int64_t malformed = 0;
    std::int64_t noCalls = 0;
    bool anyFilter = false;
    bool anyPass = false;

    std::vector<std::string_view> columns;
    std::string nameBuffer, genotypeBuffer, decoded;
    std::uint64_t bytesRead = 0;
    std::uint64_t spelledBytes = 0;

    const FileStreamingReader::ScanEnd scanEnd = FileStreamingReader::scanLines(
        file, FileStreamingReader::defaultChunkSize, progress, isCancelled,
        [&](std::string_view line, LineLocation location) {
            bytesRead += line.size() + 1;
            const std::string_view trimmed = trimWhite(line);
            if (trimmed.empty())
                return;
            if (trimmed.starts_with("##")) {
                static constexpr std::array<std::string_view, 4> prefixes{
                    "##fileformat=", "##reference=", "##fileDate=", "##source="};
                std::optional<QString>* targets[4] = {&fileFormat, &reference, &fileDate, &source};
                for (std::size_t i = 0; i < prefixes.size(); ++i)
                    if (trimmed.starts_with(prefixes[i])) {
                        *targets[i] = decodeUtf8(trimmed.substr(prefixes[i].size()));
                        return;
                    }
                if (trimmed.starts_with("##contig="))
                    ++contigLines;
                return;
            }
            if (trimmed.starts_with("#CHROM")) {
                QStringList pieces;
                bytetext::forEachNonEmpty(trimmed, '\t',
                                          [&](std::string_view piece) { pieces.push_back(decodeUtf8(piece)); });
                if (pieces.size() > 9)
                    sampleNames = pieces.mid(9);
                headerSeen = true;
                return;
            }
            if (!headerSeen)
                return;

            const std::size_t count = bytetext::splitKeepingEmpty(trimmed, '\t', columns, readColumns + 1);
            const std::string_view chrom = count >= 1 ? trimWhite(columns[0]) : std::string_view();
            const auto position = count >= 8 ? parseInt64(columns[1]) : std::nullopt;
            if (count < 8 || chrom.empty() || chrom == "." || !position || *position < 0 || columns[3].empty()
                || columns[3] == "." || columns[4].empty()) {
                ++malformed;
                return;
            }
            const std::string_view ref = columns[3];
            const std::string_view alt = columns[4];
            bool allelesFit = ref.size() <= maximumAlleleLength;
            bytetext::forEachNonEmpty(alt, ',', [&](std::string_view entry) {
                allelesFit = allelesFit && entry.size() <= maximumAlleleLength;
            });
            if (!allelesFit) {
                ++malformed;
                return;
            }

            VariantList::Fields record;
            record.chromosome = chrom;
            record.position = *position;
            if (columns[2] == ".") {
                nameBuffer.assign(chrom);
                nameBuffer.push_back(':');
                appendDecimal(nameBuffer, *position);
                record.name = nameBuffer;
            } else {
                record.name = columns[2];
            }
            record.reference = ref;
            record.alternative = alt;
            record.quality = parseFiniteDouble(columns[5]);
            if (columns[6] != ".") {
                record.filter = columns[6];
                anyFilter = true;
                anyPass = anyPass || columns[6] == "PASS";
            }

            std::optional<std::string_view> gt;
            if (count >= 10) {
                // Column 10 is the first sample alone; further samples stay unsplit in the piece after it.
                if (const auto index = bytetext::indexOfNonEmpty(columns[8], ':', "GT"))
                    gt = bytetext::pieceAt(columns[9], ':', *index);
            }
            if (gt) {
                const std::size_t limit = genotypeTextPerLineByte * line.size() + genotypeTextSlack;
                if (!decodeGenotype(*gt, ref, alt, decoded, limit)) {
                    ++malformed;
                    return;
                }
                spelledBytes += decoded.size();
                if (spelledBytes > genotypeTextPerFileByte * bytesRead + genotypeTextFileSlack)
                    throw FileStreamingError::invalidFormat(QStringLiteral(
                        "The VCF file spells its calls out to many times its own size; it is not read."));
                genotypeBuffer.assign(*gt);
                genotypeBuffer.append(" (");
                genotypeBuffer.append(decoded);
                genotypeBuffer.push_back(')');
                record.genotype = genotypeBuffer;
                record.isNoCall = gt->find('.') != std::string_view::npos;
            } else {
                genotypeBuffer.assign(ref);
                genotypeBuffer.append("->");
                genotypeBuffer.append(alt);
                record.genotype = genotypeBuffer;
            }
            record.location = location;
            records->append(record);
            tally.add(chrom);
            noCalls += record.isNoCall;
        });

    const auto total = std::int64_t(records->size());
    std::int64_t yCount = 0;
    std::int64_t mtCount = 0;
    for (const auto& [chrom, count] : tally.entries()) {
        if (isYChromosome(chrom))
            yCount += count;
        if (isMTChromosome(chrom))
            mtCount += count;
    }

    DatasetSummary summary;
    if (total >= 1 && yCount * lineageShareDenominator > total * lineageShareNumerator)
        summary.kind = DNAFileKind::yDNA;
    else if (total >= 1 && mtCount * lineageShareDenominator > total * lineageShareNumerator)
        summary.kind = DNAFileKind::mitochondrial;
    else if (total == 0 && fileNameMarksChrY(file))
        summary.kind = DNAFileKind::yDNA;
    else
        summary.kind = DNAFileKind::sequence;
    if (summary.kind == DNAFileKind::yDNA)
        summary.haplogroupHint = QStringLiteral("Y-DNA Variant Set");

    summary.formatName = fileFormat.value_or(QStringLiteral("VCF"));
    summary.totalRecords = total;
    summary.chromosomeCounts = tally.sorted();
    summary.noCallCount = noCalls;
    summary.noCallRate = total > 0 ? double(noCalls) / double(total) : 0.0;
    summary.detectedReference = reference;

    auto& attributes = summary.headerAttributes;
    if (fileFormat)
        attributes.emplace_back(QStringLiteral("VCF Format"), *fileFormat);
    if (reference)
        attributes.emplace_back(QStringLiteral("Reference"), *reference);
    if (fileDate)
        attributes.emplace_back(QStringLiteral("File Date"), *fileDate);
    if (source)
        attributes.emplace_back(QStringLiteral("Source Pipeline"), *source);
    if (!sampleNames.isEmpty())
        attributes.emplace_back(QStringLiteral("Samples (%1)").arg(sampleNames.size()),
                                sampleNames.join(QStringLiteral(", ")));
    if (contigLines > 0)
        attributes.emplace_back(QStringLiteral("Contigs"), QString::number(contigLines) + QStringLiteral(" defined"));
    if (malformed > 0)
        attributes.emplace_back(QStringLiteral("Skipped malformed lines"), QString::number(malformed));
    if (total >= 1 && !anyPass && anyFilter)
        attributes.emplace_back(QStringLiteral("FILTER"),
                                QStringLiteral("no PASS values \u2013 non-standard FILTER column"));

    if (total == 0)
        summary.warnings.push_back(QStringLiteral("warning.emptyData"));
    else if (noCalls * highNoCallDenominator > highNoCallNumerator * total)
        summary.warnings.push_back(QStringLiteral("warning.highNoCallRate"));
    if (scanEnd.cutOff)
        summary.warnings.push_back(fileCutOffWarning());

    return LoadedContent{VariantsContent{std::move(records), std::move(summary)}};
}

VCFParser::Details VCFParser::details(const QString& line)
{
    Details result;
    const QStringList columns = line.split(QLatin1Char('\t'));
    if (columns.size() < 8)
        return result;
    for (const QString& entry : columns[7].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        const QString key = equals < 0 ? entry : entry.left(equals);
        const QString value = equals < 0 ? QString() : entry.mid(equals + 1);
        // Empty parts are dropped: "A=" and "=x" are flags named A and x.
        if (!key.isEmpty() && !value.isEmpty())
            result.info.emplace_back(key, value);
        else if (!key.isEmpty() || !value.isEmpty())
            result.info.emplace_back(key.isEmpty() ? value : key, QStringLiteral("\u2713"));
    }
    if (columns.size() < 10)
        return result;
    const QStringList keys = columns[8].split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const QStringList values = columns[9].split(QLatin1Char(':'));
    for (qsizetype i = 0; i < keys.size() && i < values.size(); ++i)
        result.format.emplace_back(keys[i], values[i]);
    return result;
}

} // namespace sorvid
