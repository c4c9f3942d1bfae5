#include "engine/foundation/FASTAParser.h"

#include "engine/foundation/ByteText.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"

#include <algorithm>
#include <array>

namespace sorvid {

namespace {

/// A single sequence of this many bases (inclusive) is taken for a mitochondrial genome (16,569 in rCRS).
constexpr std::int64_t mitochondrialMinimumLength = 16'000;
constexpr std::int64_t mitochondrialMaximumLength = 17'000;

/// Traces in a lower-cased header that mark a mitochondrial sequence ("mt " with its blank, so that
/// "amtx" does not count).
constexpr std::array<std::string_view, 8> mitochondrialMarkers{"mito", "chrm", "rcrs",  "rsrs",
                                                               "hvr1", "hvr2", "mtdna", "mt "};

/// The start of a UTF-8 character: any byte that is not a continuation byte.
bool startsCharacter(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

struct Sequence {
    std::string header;
    std::int64_t length = 0;
    std::int64_t gc = 0;
    std::int64_t ambiguous = 0;
    std::string preview; // upper-cased bytes
    std::int64_t previewCharacters = 0;
    std::int64_t lines = 0;
};

std::string_view nameOf(std::string_view header)
{
    return header.substr(0, header.find_first_of(" ,|\t"));
}

bool isMitochondrial(const FASTASequenceRecord& record)
{
    const QString header = record.header.toLower();
    for (std::string_view marker : mitochondrialMarkers)
        if (header.contains(QLatin1String(marker.data(), qsizetype(marker.size()))))
            return true;
    const QString name = record.name.toLower();
    return name == QStringLiteral("mt") || name == QStringLiteral("chrm");
}

} // namespace

LoadedContent FASTAParser::read(const std::filesystem::path& file, const ProgressFn& progress,
                                const CancelCheck& isCancelled) const
{
    std::vector<FASTASequenceRecord> records;
    std::optional<Sequence> current;
    std::int64_t kept = 0;

    const auto finish = [&] {
        const Sequence& s = *current;
        FASTASequenceRecord record;
        record.header = decodeUtf8(s.header);
        record.name = decodeUtf8(nameOf(s.header));
        record.id = QString::number(records.size() + 1) + QLatin1Char('_') + record.name;
        record.length = s.length;
        record.gcRatio = s.length > 0 ? double(s.gc) / double(s.length) : 0.0;
        record.unknownCount = s.ambiguous;
        record.sequencePreview = decodeUtf8(s.preview);
        record.totalLines = s.lines;
        // Two bytes a character and, for a text that holds any, its own block of some 32 bytes.
        const auto textBytes = [](const QString& text) {
            return text.isEmpty() ? 0 : 32 + std::int64_t(text.size()) * 2;
        };
        kept += std::int64_t(sizeof(FASTASequenceRecord)) + textBytes(record.header) + textBytes(record.name)
              + textBytes(record.id) + textBytes(record.sequencePreview);
        if (kept > m_largestKeptBytes)
            throw FileStreamingError::keptTooMuch(std::size_t(m_largestKeptBytes));
        // Grow by doubling, but never past the records the bound can hold.
        if (records.size() == records.capacity())
            records.reserve(
                std::size_t(std::min<std::int64_t>(std::max<std::int64_t>(2 * std::int64_t(records.capacity()), 64),
                                                   m_largestKeptBytes / std::int64_t(sizeof(FASTASequenceRecord)))));
        records.push_back(std::move(record));
    };

    FileStreamingReader::scanLines(file, FileStreamingReader::defaultChunkSize, progress, isCancelled,
                                   [&](std::string_view line, LineLocation) {
                                       const std::string_view trimmed = bytetext::trimWhite(line);
                                       if (trimmed.empty())
                                           return;
                                       if (trimmed.front() == '>') {
                                           if (current)
                                               finish();
                                           current.emplace();
                                           current->header.assign(trimmed.substr(1));
                                           return;
                                       }
                                       if (!current)
                                           return;
                                       Sequence& s = *current;
                                       ++s.lines;
                                       bool takingCharacter = false;
                                       for (char c : trimmed) {
                                           if (c >= 'a' && c <= 'z')
                                               c = char(c - 32);
                                           switch (c) {
                                           case 'G':
                                           case 'C': ++s.gc; [[fallthrough]];
                                           case 'A':
                                           case 'T':
                                           case 'U': ++s.length; break;
                                           case ' ':
                                           case '\t':
                                           case '\r':
                                           case '\n': break;
                                           default:
                                               // N, IUPAC codes, gaps, digits: counted as bases that are not known.
                                               // Only the first byte of a multi-byte character counts.
                                               if (startsCharacter(c)) {
                                                   ++s.ambiguous;
                                                   ++s.length;
                                               }
                                           }
                                           // The preview keeps whole characters: the bytes that continue a character
                                           // follow its first.
                                           if (startsCharacter(c)) {
                                               takingCharacter = s.previewCharacters < previewLength;
                                               s.previewCharacters += takingCharacter;
                                           }
                                           if (takingCharacter)
                                               s.preview.push_back(c);
                                       }
                                   },
                                   {.leaveOutCutOffLine = false});
    if (current)
        finish();

    std::int64_t totalLength = 0;
    std::int64_t totalAmbiguous = 0;
    double gcBases = 0;
    DatasetSummary summary;
    for (const FASTASequenceRecord& record : records) {
        totalLength += record.length;
        totalAmbiguous += record.unknownCount;
        gcBases += record.gcRatio * double(record.length);
        summary.chromosomeCounts.emplace_back(record.name, record.length);
    }
    const double gcPercent = totalLength >= 1 ? gcBases / double(totalLength) * 100.0 : 0.0;

    bool mitochondrial = false;
    for (const FASTASequenceRecord& record : records)
        if (isMitochondrial(record)) {
            mitochondrial = true;
            break;
        }
    if (!mitochondrial)
        mitochondrial = records.size() == 1 && totalLength >= mitochondrialMinimumLength
                     && totalLength <= mitochondrialMaximumLength;

    // A mitochondrial file holds the sequence of one chromosome, MT, whatever its header calls it: the
    // distribution says so, counted in sequences as the records are, not a sample's name with its length.
    if (mitochondrial)
        summary.chromosomeCounts = {{QStringLiteral("MT"), std::int64_t(records.size())}};
    summary.kind = mitochondrial ? DNAFileKind::mitochondrial : DNAFileKind::sequence;
    summary.formatName = QStringLiteral("FASTA");
    summary.totalRecords = std::int64_t(records.size());
    summary.noCallCount = totalAmbiguous;
    summary.noCallRate = totalLength > 0 ? double(totalAmbiguous) / double(totalLength) : 0.0;
    summary.headerAttributes = {
        {QStringLiteral("Sequences"), QString::number(records.size())},
        {QStringLiteral("Total Length"), QString::number(totalLength) + QStringLiteral(" bp")},
        {QStringLiteral("GC Content"), decimalNumber(gcPercent, 2) + QStringLiteral(" %")},
        {QStringLiteral("Ambiguous Bases (N)"), QString::number(totalAmbiguous)},
    };
    if (!records.empty())
        summary.headerAttributes.emplace_back(QStringLiteral("First Sequence Header"), records.front().header);
    summary.warnings = {QStringLiteral("warning.noReferenceDiff")};
    if (mitochondrial)
        summary.haplogroupHint = QStringLiteral("Mitochondrial sequence (direct maternal lineage)");

    return LoadedContent{FastaContent{std::move(records), std::move(summary), file}};
}

} // namespace sorvid
