#pragma once
// MtAligner: mitochondrial sequences to an MtSampleProfile against the rCRS of PhyloTreeMT::shared().
// Each sequence is placed on the diagonal that most of its exact 16-base seeds vote for and aligned in
// a band around it (+1 equal, -2 different, 0 for N, -4 per inserted or deleted base). Differences are
// written as the phylogeny writes them: insertions and deletions in repeats at their 3' end. Stateless;
// any number of calls may run at once.
//
// Sequences are ASCII bytes, upper-case A, C, G, T and N. Query and reference indexes are 0-based;
// positions in the results are 1-based rCRS positions.

#include "engine/haplogroups/MtSampleProfile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvid::MtAligner {

constexpr int seedLength = 16;
constexpr int seedStep = 97;
constexpr int shortestSequence = 30;
constexpr int band = 60;

struct AlignmentResult {
    /// Differences in alignment order.
    std::vector<std::string> mutations;
    MtPositionSet covered;
    bool operator==(const AlignmentResult&) const = default;
};

/// The longest query that align() accepts against a reference of referenceLength bases: no longer one
/// can reach the reference's end inside the band, so it could never be aligned.
std::int64_t longestQuery(std::int64_t referenceLength, int bandHalfWidth);

/// Reads a FASTA file (headers, blank lines, blanks, lower case and line ends of any kind allowed; other
/// letters become N) and profiles its sequences. Throws FileStreamingError when the file cannot be read
/// or is not UTF-8 text, and as profile(sequences) does.
MtSampleProfile profile(const std::filesystem::path& fastaURL);

/// Profiles sequences in order; a sequence under 30 bases is ignored. Throws
/// FileStreamingError::invalidFormat for a sequence longer than longestQuery(), before aligning anything.
MtSampleProfile profile(const std::vector<std::string>& sequences);

/// The reference's 16-base windows by content, built once for any number of queries against it.
class SeedIndex {
public:
    explicit SeedIndex(std::string_view ref);
    /// The diagonal (reference index minus query index) that the query's seeds vote for most; on equal
    /// votes the diagonal voted for first. nullopt without any vote.
    std::optional<std::int64_t> offset(std::string_view query) const;

private:
    /// (code, start), sorted: each content with its lowest start first.
    std::vector<std::pair<std::uint32_t, std::int64_t>> m_windows;
};

/// SeedIndex(ref).offset(query).
std::optional<std::int64_t> seedOffset(std::string_view query, std::string_view ref);

/// The banded alignment of the whole query around diagonal. bandHalfWidth must not be negative. Throws
/// FileStreamingError::invalidFormat for a query longer than longestQuery(ref.size(), bandHalfWidth),
/// so that no trace matrix is allocated for it.
AlignmentResult align(std::string_view query, std::string_view ref, std::int64_t diagonal, int bandHalfWidth);

} // namespace sorvid::MtAligner
