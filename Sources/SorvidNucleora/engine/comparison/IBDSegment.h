#pragma once
// IBDSegment: one stretch of a chromosome that two people (or a phased haplotype and a person) share,
// as the segment finder reports it. Positions are 1-based and both ends are included; they are the
// positions of the run's first and last marker, in the build of the comparison.

#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace sorvid {

struct IBDSegment {
    QUuid id; ///< a new random identity for every segment found
    int chromosome = 0; ///< 1 to 22, 23 for X
    std::int64_t start = 0;
    std::int64_t end = 0;
    int snps = 0; ///< markers in the run
    double centiMorgan = 0; ///< genetic length from start to end
    /// Set only on half-identical segments of a file comparison with an allele-frequency table.
    std::optional<int> rareSharedAlleles;

    bool operator==(const IBDSegment&) const = default;
};

/// The centiMorgans of segments added in list order (so that every view and export of one list shows the
/// same sum); 0 for none.
inline double totalCM(const std::vector<IBDSegment>& segments)
{
    double total = 0;
    for (const IBDSegment& segment : segments)
        total += segment.centiMorgan;
    return total;
}

} // namespace sorvid
