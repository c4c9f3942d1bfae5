#pragma once
// The rules of the record browsers of the detail pane as plain functions: which BED regions a filter
// keeps, which page is shown, how FASTA bases are numbered, what the jump-or-motif field does, in which
// order BAM contigs are listed, how a typed pile-up position is read, and the pile-up verdict. The widgets
// only call these, so each rule can be tested without a window.
//
// Pages are 1-based; indices into lists and texts 0-based; positions typed or shown to a user 1-based.

#include "engine/foundation/BAMPileup.h"
#include "engine/foundation/LoadedContent.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace sorvid::browsing {

/// The chromosome filter value that lets every record pass.
inline const QString allChromosomes = QStringLiteral("ALL");

// --- Paging -------------------------------------------------------------------------------------------

struct Page {
    std::int64_t count = 1; ///< number of pages, at least 1
    std::int64_t shown = 1; ///< the stored page clamped to 1 ... count
    std::int64_t first = 0; ///< index of the first item of the page shown
    std::int64_t end = 0; ///< index behind its last item (first == end: no items)
};

/// The page of items that a stored page number shows, pageSize items to a page. A stored page beyond the
/// last shows the last one; stepping back and forth starts from the page shown.
Page page(std::int64_t items, std::int64_t storedPage, std::int64_t pageSize);

// --- BED regions --------------------------------------------------------------------------------------

constexpr std::int64_t bedPageSize = 100;

/// The regions that pass the chromosome filter ("ALL" or a chromosome, compared without regard to case)
/// and the search (the lower-cased text as a substring of chromosome, name, start or end), in input order.
std::vector<const BEDRegionRecord*> filterBed(const std::vector<BEDRegionRecord>& regions,
                                              const QString& selectedChromosome, const QString& searchText);

/// chromEnd − chromStart, never below 0.
std::int64_t regionLength(const BEDRegionRecord& region);

/// The region's fields joined by tabs, absent optional fields left out; a score with a fractional part.
QString bedLine(const BEDRegionRecord& region);

// --- FASTA sequences ----------------------------------------------------------------------------------

constexpr std::int64_t fastaPageSize = 1200;
constexpr std::int64_t fastaLineLength = 60;

/// Numbered lines of 60 bases, "%07d: " before each; offset is the 0-based index of the first base.
QString formattedSequence(const QString& bases, std::int64_t offset);

/// What submitting the jump-or-motif field does.
struct MotifOutcome {
    enum class Kind { cleared, jumped, found, notFound };
    Kind kind = Kind::cleared;
    std::optional<std::int64_t> page; ///< the page to store; none keeps the stored page
    std::int64_t position = 0; ///< 1-based: the position jumped to, or the first base of the hit
};

/// The field is upper-cased and stripped of every white space. A whole number above 0 (optional sign,
/// ASCII digits, fitting 64 bits) jumps to its page; anything else is searched for in the preview.
MotifOutcome searchFastaMotif(const QString& field, const QString& preview);

// --- BAM header ---------------------------------------------------------------------------------------

/// Contigs with mapped reads first, then the rest, each group in header order; header order without
/// index counts.
std::vector<BAMReferenceSequence> sortedContigs(const BAMMetadata& metadata);

/// The position the lookup field names: of the text after its last colon (the whole text without one),
/// the Unicode numerals kept, everything else dropped, read as ASCII decimal digits. None when nothing is
/// kept, a kept numeral is not an ASCII digit, or it exceeds 64 bits.
std::optional<std::int64_t> lookupPosition(const QString& field);

/// The BAM file a lookup reads: the file itself, or for an index file the BAM beside it (sample.bam.bai
/// leads to sample.bam when that exists, else sample.bai to sample.bam). exists is asked about the first
/// candidate only.
std::filesystem::path lookupBam(const std::filesystem::path& file,
                                const std::function<bool(const std::filesystem::path&)>& exists);

// --- Pile-up ------------------------------------------------------------------------------------------

/// The majority base of the counts: the largest count, ties to the first in the order A, C, G, T, "-",
/// then the others by character; none at depth 0.
std::optional<char> majorityBase(const PileupResult& result);

/// The verdict sentence in the current language.
QString pileupVerdict(const PileupResult& result, const std::optional<QString>& expectedDerived);

/// The 0-based column of the requested position in the read lines: 30 when the window is whole, less
/// near the start of a chromosome where the window is cut short.
std::int64_t targetColumn(const PileupResult& result);

/// A line as wide as the window with "▼" over the target column.
QString pileupRuler(std::int64_t column, std::int64_t width);

} // namespace sorvid::browsing
