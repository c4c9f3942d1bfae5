// The relationship estimate of an autosomal comparison. It rests on the total length of the
// half-identical segments (T), that of the fully identical segments (F), the share of identical markers
// and the share of opposite homozygotes; the first rule that holds decides.

#include "engine/comparison/AutosomalComparison.h"
#include "engine/comparison/SegmentFinder.h"

#include <algorithm>

namespace sorvid {

namespace {

/// Below this many shared markers nothing reliable can be said.
constexpr std::int64_t minimumOverlap = 5'000;
/// The same person needs this many shared markers and this share of them identical.
constexpr std::int64_t sameMinimumOverlap = 10'000;
constexpr double sameIdenticalShare = 0.995;
/// Parent and child share one copy nearly everywhere, with almost no opposite homozygotes and little
/// fully identical DNA.
constexpr double parentChildMinimumCM = 2'900;
constexpr double parentChildOppositeShare = 0.001;
/// Fully identical DNA from this much on marks full siblings (beside enough shared DNA).
constexpr double fullyIdenticalSiblingCM = 300;
constexpr double fullSiblingMinimumCM = 2'100;

struct Band {
    double minimumCM;
    std::string_view key;
};
constexpr Band degreeBands[] = {
    {1'300, "rel.secondDegree"}, {680, "rel.thirdDegree"}, {320, "rel.firstCousinOnceRemoved"},
    {130, "rel.secondCousin"},   {50, "rel.thirdCousin"},  {7, "rel.distant"},
};

/// The fewest shared markers per centiMorgan at which a segment can pass the segment finder's density rule:
/// its markers per Mb, at the genome's average centiMorgans per Mb.
double minimumMarkersPerCM()
{
    double cM = 0;
    double mb = 0;
    for (std::size_t i = 0; i < 22; ++i) {
        cM += AutosomalComparer::lengthCM[i];
        mb += double(AutosomalComparer::lengthBP[i]) / 1e6;
    }
    return AutosomalComparer::minimumMarkersPerMb * mb / cM;
}

} // namespace

QString rawValue(InferredSex sex)
{
    switch (sex) {
    case InferredSex::male: return QStringLiteral("male");
    case InferredSex::female: return QStringLiteral("female");
    case InferredSex::unknown: break;
    }
    return QStringLiteral("unknown");
}

std::optional<InferredSex> inferredSexFromRaw(const QString& raw)
{
    for (InferredSex sex : {InferredSex::male, InferredSex::female, InferredSex::unknown})
        if (raw == rawValue(sex))
            return sex;
    return std::nullopt;
}

QString rawValue(MarkerPairing pairing)
{
    switch (pairing) {
    case MarkerPairing::position: break;
    case MarkerPairing::liftover: return QStringLiteral("liftover");
    case MarkerPairing::name: return QStringLiteral("name");
    case MarkerPairing::wholeGenomeVCF: return QStringLiteral("wholeGenomeVCF");
    }
    return QStringLiteral("position");
}

double AutosomalComparison::largestCM() const
{
    double largest = 0;
    for (const IBDSegment& segment : halfIdentical)
        largest = std::max(largest, segment.centiMorgan);
    return largest;
}

std::string_view AutosomalComparison::relationshipKey() const
{
    if (overlap < minimumOverlap)
        return "rel.tooFewSNPs";
    if (overlap >= sameMinimumOverlap && double(ibs2) / double(overlap) >= sameIdenticalShare)
        return "rel.same";
    const double half = totalCM(halfIdentical);
    const double full = totalCM(fullyIdentical);
    if (half >= parentChildMinimumCM && double(ibs0) / double(overlap) < parentChildOppositeShare
        && (fullyIdentical.empty() || full < fullyIdenticalSiblingCM))
        return "rel.parentChild";
    if (half >= fullSiblingMinimumCM && !fullyIdentical.empty() && full >= fullyIdenticalSiblingCM)
        return "rel.fullSibling";
    for (const Band& band : degreeBands)
        if (half >= band.minimumCM)
            return band.key;
    // Markers too sparse for any segment to be found say nothing about sharing: "no detectable
    // relationship" would be a verdict the figures cannot carry.
    if (comparableCM > 0 && double(overlap) / comparableCM < minimumMarkersPerCM())
        return "rel.tooSparse";
    return "rel.none";
}

QString relationshipExplanationKey(std::string_view relationshipKey)
{
    return QString::fromUtf8(relationshipKey.data(), qsizetype(relationshipKey.size())) + QStringLiteral(".explain");
}

} // namespace sorvid
