#pragma once
// IntervalSet: the regions of a BED file merged per chromosome, for coverage, containment and overlap.
// Coordinates are BED's: 0-based, end excluded, so an interval (start, end) covers the 1-based bases
// start+1 ... end. After loading every list is sorted, and no two intervals of a list overlap or touch.
//
// normalizeChrom is the chromosome-name rule shared by the interval sets, the VCF sites, the pile-up and
// the pairwise comparison: blanks trimmed, a leading "chr" in any case dropped, an exact "M" made "MT",
// the rest upper-cased ("chrm" gives "M").

#include <QString>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvid {

class IntervalSet {
public:
    struct Interval {
        std::int64_t start = 0; ///< 0-based, included
        std::int64_t end = 0; ///< 0-based, excluded

        bool operator==(const Interval&) const = default;
    };

    /// Coordinates beyond this are no chromosome position (the longest known chromosomes are below 2^33
    /// bases); such lines are skipped, so that sums of lengths cannot overflow.
    static constexpr std::int64_t maximumCoordinate = std::int64_t(1) << 40;

    /// A longer chromosome name is no chromosome: its line is skipped.
    static constexpr std::size_t longestChromosomeName = 255;
    /// The most distinct chromosome names of one file; far above the contigs of any assembly of a genome.
    static constexpr std::size_t largestChromosomes = 65'535;

    /// Reads and merges a BED file. Lines that are no region (comments, track and browser lines, too few
    /// fields, unreadable or negative coordinates, start >= end, a name past longestChromosomeName) are
    /// skipped. Throws what the line reader throws, FileStreamingError::cancelled when the running job is
    /// cancelled, and ::invalidFormat past largestRegions regions (some 16 bytes each, so that a BED of short
    /// lines does not keep several times its size; the BED reader's largestBEDRegions unless given) or past
    /// largestChromosomes names.
    static IntervalSet loadBED(const std::filesystem::path& file);
    static IntervalSet loadBED(const std::filesystem::path& file, std::int64_t largestRegions);

    static std::string normalizeChrom(std::string_view name);
    static QString normalizeChrom(const QString& name);

    /// Bases covered, each base once.
    std::int64_t totalLength() const;
    /// Intervals after merging.
    std::int64_t regionCount() const;
    /// Whether the 1-based position1 lies in an interval of chrom (in any written form).
    bool contains(std::string_view chrom, std::int64_t position1) const;
    /// Bases covered by both sets; the same in either order.
    std::int64_t intersectionLength(const IntervalSet& other) const;

    const std::map<std::string, std::vector<Interval>>& byChrom() const { return m_byChrom; }

private:
    std::map<std::string, std::vector<Interval>> m_byChrom;
};

} // namespace sorvid
