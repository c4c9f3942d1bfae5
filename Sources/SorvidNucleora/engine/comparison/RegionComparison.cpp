#include "engine/comparison/RegionComparison.h"

#include "engine/foundation/IntervalSet.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <limits>

namespace sorvid {

namespace {

/// What B covers beyond the intersection; lengths are never negative, so this cannot overflow.
std::int64_t onlyInB(const RegionComparison& r)
{
    return r.lengthB - r.intersection;
}

} // namespace

std::int64_t RegionComparison::unionLength() const
{
    // Two lengths of 64 bits each can sum beyond 64 bits: the union is then held at the largest number.
    const std::int64_t value = checkedAdd(lengthA, onlyInB(*this)).value_or(std::numeric_limits<std::int64_t>::max());
    return std::max<std::int64_t>(value, 0);
}

double RegionComparison::jaccard() const
{
    if (unionLength() < 1)
        return 0;
    return double(intersection) / (double(lengthA) + double(onlyInB(*this)));
}

namespace ComparisonEngine {

RegionComparison compareRegions(const std::filesystem::path& a, const std::filesystem::path& b,
                                const ProgressFn& progress)
{
    const IntervalSet regionsA = IntervalSet::loadBED(a);
    if (progress)
        progress(0.5);
    const IntervalSet regionsB = IntervalSet::loadBED(b);
    if (progress)
        progress(1.0);
    return {regionsA.totalLength(), regionsB.totalLength(), regionsA.intersectionLength(regionsB)};
}

} // namespace ComparisonEngine

} // namespace sorvid
