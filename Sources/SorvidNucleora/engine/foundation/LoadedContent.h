#pragma once
// What a loaded DNA file becomes: one LoadedContent, the records in the shape of the format plus a
// DatasetSummary that every format fills the same way. Content is immutable once a reader has returned
// it and is shared as std::shared_ptr<const LoadedContent>.
//
// Variant records are many (700,000 for a chip file, millions for a VCF), so VariantList keeps them as
// compact rows with their texts in blocks and hands out GenomicVariantRecord values on demand.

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

/// The most memory the variant records of one file may keep, rows and texts together. The largest real
/// files keep far less: a whole-genome VCF of some 5 million sites about 400 MiB, the largest chips of
/// about 2.5 million markers under 200 MiB. Past it the file is refused rather than kept: a compressed
/// file of tiny lines inflates a hundredfold, and every record keeps a row of 56 bytes beside its texts, so
/// that without a bound a kit of a few MB asks for gigabytes.
constexpr std::size_t largestVariantBytes = std::size_t(768) << 20;

/// The variant records of one file. Row i has id i. Append while reading, then share it read-only.
///
/// Rows and texts are kept in blocks that never move, so that the list grows without copying and without
/// ever asking for twice what it holds.
class VariantList {
public:
    /// largestBytes is the most memory append lets the list keep before it refuses the file.
    explicit VariantList(std::size_t largestBytes = largestVariantBytes)
        : m_largestBytes(largestBytes)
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

    /// The memory the list keeps so far, in bytes: its blocks of rows and texts, whole, and its long texts.
    std::size_t keptBytes() const { return m_keptBytes; }
    /// Appends a row; throws FileStreamingError::invalidFormat when the row would take the list past
    /// largestBytes ("zu viele Datensätze für eine Datei").
    void append(const Fields& fields);

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    GenomicVariantRecord operator[](std::size_t index) const;

    // Cheap access without building a record.
    std::string_view name(std::size_t index) const { return text(index, 0); }
    std::string_view chromosome(std::size_t index) const;
    std::int64_t position(std::size_t index) const { return row(index).position; }
    std::string_view genotype(std::size_t index) const { return text(index, 3); }
    bool isNoCall(std::size_t index) const { return row(index).flags & noCallFlag; }
    LineLocation location(std::size_t index) const { return {row(index).offset, row(index).length}; }

private:
    static constexpr std::uint8_t noCallFlag = 1, qualityFlag = 2, filterFlag = 4, longTextFlag = 8;
    static constexpr int slotCount = 7; // name, ref, alt, genotype, filter, extra key, extra value

    // 56 bytes a row: millions of rows are the bulk of a loaded VCF.
    struct Row {
        std::int64_t position;
        std::int64_t offset;
        double quality;
        std::uint32_t text; // block and start of the texts (see textAt), or the index of the long texts
        std::int32_t length;
        std::uint16_t lengths[slotCount];
        std::uint16_t chromosome; // index into m_chromosomes
        std::uint8_t flags;
    };

    static_assert(sizeof(Row) == 56, "rows stay compact");

    static constexpr int rowBlockBits = 16; // 65,536 rows, 3.5 MiB a block
    static constexpr std::size_t rowBlockRows = std::size_t(1) << rowBlockBits;
    static constexpr int textBlockBits = 24; // 16 MiB a block
    static constexpr std::size_t textBlockBytes = std::size_t(1) << textBlockBits;

    /// A row with a text longer than 65,535 bytes keeps its texts here, whole, instead of in a block.
    struct LongTexts {
        std::string text;
        std::uint32_t lengths[slotCount];
    };

    const Row& row(std::size_t index) const { return m_rowBlocks[index >> rowBlockBits][index & (rowBlockRows - 1)]; }
    std::string_view text(std::size_t index, int slot) const;
    /// Takes bytes more into the memory kept, or refuses the file.
    void keep(std::size_t bytes);

    std::size_t m_largestBytes;
    std::size_t m_keptBytes = 0;
    std::size_t m_size = 0;
    std::vector<std::unique_ptr<Row[]>> m_rowBlocks;
    std::vector<std::unique_ptr<char[]>> m_textBlocks;
    std::size_t m_textUsed = 0; // in the last text block
    std::vector<std::string> m_chromosomes;
    std::vector<LongTexts> m_longTexts;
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
