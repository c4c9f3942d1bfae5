#pragma once
// What the search index keeps of one file: its markers, each a name (rs number, SNP name, DYS marker or
// mtDNA mutation; empty where the file names none), a place (normalised chromosome and 1-based position,
// 0 where the marker has none) and the person's value there as text.
//
// Which files give markers, and how, is decided from the summary alone (searchSourceOf); reading runs
// the file's own reader and polls the running job's cancellation.

#include "engine/foundation/DataFolderModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvid {

struct SearchEntry {
    std::string_view marker;
    std::string_view chromosome;
    std::int64_t position = 0;
    std::string_view value;
};

/// The markers of one file, their texts in one arena: a chip file has some 700,000.
class SearchEntryBatch {
public:
    /// Appends a marker; chromosome is normalised here ("chr1" gives "1", "M" gives "MT").
    void add(std::string_view marker, std::string_view chromosome, std::int64_t position, std::string_view value);
    /// Room for rows markers, so that a batch of a known count is not doubled past it.
    void reserve(std::size_t rows) { m_rows.reserve(rows); }
    std::size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    SearchEntry operator[](std::size_t index) const;

private:
    struct Row {
        std::uint64_t text;
        std::int64_t position;
        std::uint16_t markerLength, chromosomeLength, valueLength;
    };
    std::vector<Row> m_rows;
    std::string m_text;
};

/// How a file's markers are read.
enum class SearchSource {
    variants, ///< chip raw data and VCFs: the content reader's records
    snpList, ///< a Y-SNP result list: each name with "+" (derived) or "-" (ancestral)
    strTable, ///< a Y-STR table: the first profile's markers and values
    mtSequence, ///< an mtDNA sequence: its differences from the rCRS
};

/// The source of a file, or nullopt for files that hold no markers of their own person (BED regions,
/// BAM reads, match lists, unknown tables).
std::optional<SearchSource> searchSourceOf(const DNAFileSummary& file);

/// The markers of a file of a searchSourceOf source (none for others). Throws what the file's reader
/// throws, TaskCancelled or FileStreamingError::cancelled when the job is cancelled.
SearchEntryBatch readSearchEntries(const DNAFileSummary& file);

/// The text of a VCF genotype as the content reader writes it, "0/1 (A/G)", reduced to its bases "A/G";
/// other texts as they stand.
std::string_view genotypeBases(std::string_view genotype);

/// The value of an mtDNA difference: the new base of a substitution ("16519C" gives "C"), "del" for a
/// deletion ("249d"), "ins" and the bases for an insertion ("315.1C" gives "ins C"); with its 1-based
/// position. nullopt for a text that is none of these.
std::optional<std::pair<std::int64_t, std::string>> mtDifference(std::string_view mutation);

} // namespace sorvid
