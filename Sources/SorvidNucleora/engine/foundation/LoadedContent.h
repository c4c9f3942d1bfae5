#pragma once
// What a loaded DNA file becomes: one LoadedContent, the records in the shape of the format plus a
// DatasetSummary that every format fills the same way. Content is immutable once a reader has returned
// it and is shared as std::shared_ptr<const LoadedContent>.
//
// Variant records are many (700,000 for a chip file, millions for a VCF), so VariantList keeps them as
// compact rows with their texts in one arena and hands out GenomicVariantRecord values on demand.

#include "engine/foundation/DataFolderModel.h"
#include "engine/foundation/LineReader.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sorvid {

/// The warning of a summary whose file ends in a record cut short (the line reader left that line out).
inline QString fileCutOffWarning()
{
    return QStringLiteral("warning.fileCutOff");
}

struct DatasetSummary {
    DNAFileKind kind = DNAFileKind::unknown;
    QString formatName;
    std::int64_t totalRecords = 0;
    std::vector<std::pair<QString, std::int64_t>> chromosomeCounts; ///< in the reader's order
    std::int64_t noCallCount = 0;
    double noCallRate = 0.0;
    std::vector<std::pair<QString, QString>> headerAttributes; ///< fixed English labels and values
    std::vector<QString> warnings; ///< localisation keys, in the order raised
    std::optional<QString> haplogroupHint;
    std::optional<QString> detectedReference;

    /// Counts, rate and header attributes take no part.
    bool operator==(const DatasetSummary& other) const
    {
        return kind == other.kind && formatName == other.formatName && totalRecords == other.totalRecords
            && noCallCount == other.noCallCount && warnings == other.warnings && haplogroupHint == other.haplogroupHint
            && detectedReference == other.detectedReference;
    }
};

/// One marker or variant of a chip file or a VCF. Positions are 1-based; 0 when the line gives none.
struct GenomicVariantRecord {
    std::int64_t id = 0;
    std::string name;
    std::string chromosome;
    std::int64_t position = 0;
    std::string reference;
    std::string alternative;
    std::string genotype;
    bool isNoCall = false;
    std::optional<double> quality;
    std::optional<std::string> filter;
    LineLocation location;
    std::map<std::string, std::string> extraFields;

    bool operator==(const GenomicVariantRecord&) const = default;
};

/// The most variant records one file may hold. The largest real files hold far fewer: a whole-genome VCF
/// some 5 million sites, the largest chips about 2.5 million markers. Past it the file is refused rather than
/// kept: a compressed file of tiny lines inflates a hundredfold, and each record keeps a row of 56 bytes and
/// its texts, so that without a bound a kit of a few tens of MB asks for many GB.
constexpr std::size_t largestVariantRecords = 60'000'000;

/// The variant records of one file. Row i has id i. Append while reading, then share it read-only.
class VariantList {
public:
    /// largestRows is the most rows append takes before it refuses the file.
    explicit VariantList(std::size_t largestRows = largestVariantRecords)
        : m_largestRows(largestRows)
    {
    }

    struct Fields {
        std::string_view name;
        std::string_view chromosome;
        std::int64_t position = 0;
        std::string_view reference;
        std::string_view alternative;
        std::string_view genotype;
        bool isNoCall = false;
        std::optional<double> quality;
        std::optional<std::string_view> filter;
        LineLocation location;
        /// At most one further named value per record ("On_Haplotree" of Y lists); empty key for none.
        std::string_view extraKey;
        std::string_view extraValue;
    };

    void reserve(std::size_t rows);
    /// Reserves rows and textBytes of text at once, when a reader can tell both.
    void reserve(std::size_t rows, std::size_t textBytes);
    /// Bytes of text held so far.
    std::size_t textBytes() const { return m_arena.size(); }
    /// Appends a row; throws FileStreamingError::invalidFormat when the texts outgrow the arena or the rows
    /// would pass largestRows ("mehr als N Datensätze in einer Datei").
    void append(const Fields& fields);

    std::size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    GenomicVariantRecord operator[](std::size_t index) const;

    // Cheap access without building a record.
    std::string_view name(std::size_t index) const { return text(index, 0); }
    std::string_view chromosome(std::size_t index) const;
    std::int64_t position(std::size_t index) const { return m_rows[index].position; }
    std::string_view genotype(std::size_t index) const { return text(index, 3); }
    bool isNoCall(std::size_t index) const { return m_rows[index].flags & noCallFlag; }
    LineLocation location(std::size_t index) const { return {m_rows[index].offset, m_rows[index].length}; }

private:
    static constexpr std::uint8_t noCallFlag = 1, qualityFlag = 2, filterFlag = 4, longTextFlag = 8;
    static constexpr int slotCount = 7; // name, ref, alt, genotype, filter, extra key, extra value

    // 56 bytes a row: millions of rows are the bulk of a loaded VCF.
    struct Row {
        std::int64_t position;
        std::int64_t offset;
        double quality;
        std::uint32_t text; // start in the arena
        std::int32_t length;
        std::uint16_t lengths[slotCount]; // with longTextFlag, m_longLengths holds them instead
        std::uint16_t chromosome; // index into m_chromosomes
        std::uint8_t flags;
    };

    static_assert(sizeof(Row) == 56, "rows stay compact");

    struct LongLengths {
        std::size_t row;
        std::uint32_t lengths[slotCount];
    };

    std::string_view text(std::size_t index, int slot) const;
    std::uint32_t slotLength(std::size_t index, int slot) const;

    std::size_t m_largestRows;
    std::vector<Row> m_rows;
    std::string m_arena;
    std::vector<std::string> m_chromosomes;
    std::vector<LongLengths> m_longLengths; // rows with a text longer than 65,535 bytes, in row order
};

struct BEDRegionRecord {
    QString id;
    QString chromosome;
    std::int64_t chromStart = 0; ///< 0-based
    std::int64_t chromEnd = 0; ///< 0-based, excluded
    std::optional<QString> name;
    std::optional<double> score;
    std::optional<QString> strand;
    LineLocation location;

    bool operator==(const BEDRegionRecord&) const = default;
};

struct FASTASequenceRecord {
    QString id;
    QString header;
    QString name;
    std::int64_t length = 0;
    double gcRatio = 0.0;
    std::int64_t unknownCount = 0;
    QString sequencePreview;
    std::int64_t totalLines = 0;

    bool operator==(const FASTASequenceRecord&) const = default;
};

struct BAMReferenceSequence {
    QString name;
    std::int64_t length = 0;

    /// A reference is known by its name; two of one name may still differ in length.
    const QString& id() const { return name; }

    bool operator==(const BAMReferenceSequence&) const = default;
};

struct BAMMetadata {
    std::optional<QString> formatVersion;
    std::optional<QString> sortingOrder;
    std::vector<BAMReferenceSequence> referenceSequences;
    std::vector<std::map<QString, QString>> readGroups;
    std::vector<std::map<QString, QString>> programLines;
    QString rawHeaderText;
    bool hasBaiIndex = false;
    std::map<QString, std::int64_t> mappedReads;
    std::optional<std::int64_t> unmappedTotal;

    bool operator==(const BAMMetadata&) const = default;
};

struct VariantsContent {
    std::shared_ptr<const VariantList> records;
    DatasetSummary summary;
};

struct BedContent {
    std::vector<BEDRegionRecord> regions;
    DatasetSummary summary;
};

struct FastaContent {
    std::vector<FASTASequenceRecord> sequences;
    DatasetSummary summary;
    std::filesystem::path url;
};

struct BamContent {
    BAMMetadata metadata;
    DatasetSummary summary;
};

struct GenericTableContent {
    std::vector<QString> headers;
    std::vector<std::vector<QString>> rows;
    std::vector<QString> rawLines;
    DatasetSummary summary;
};

/// Exactly one case holds. Copies are cheap when shared through LoadedContentPtr.
struct LoadedContent {
    std::variant<VariantsContent, BedContent, FastaContent, BamContent, GenericTableContent> value;

    const DatasetSummary& summary() const;
};

using LoadedContentPtr = std::shared_ptr<const LoadedContent>;

} // namespace sorvid

// Every field in declaration order; an optional adds 0 when absent, else 1 and its value; 0.0 and -0.0
// hash alike. Equal records hash equally.
template <>
struct std::hash<sorvid::GenomicVariantRecord> {
    std::size_t operator()(const sorvid::GenomicVariantRecord& record) const;
};
template <>
struct std::hash<sorvid::BEDRegionRecord> {
    std::size_t operator()(const sorvid::BEDRegionRecord& record) const;
};
template <>
struct std::hash<sorvid::FASTASequenceRecord> {
    std::size_t operator()(const sorvid::FASTASequenceRecord& record) const;
};
template <>
struct std::hash<sorvid::BAMReferenceSequence> {
    std::size_t operator()(const sorvid::BAMReferenceSequence& reference) const;
};
