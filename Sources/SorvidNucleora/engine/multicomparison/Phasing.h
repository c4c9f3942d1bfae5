#pragma once
// Phasing: a child's autosomal genotypes split into the bases inherited from one tested parent and those
// from the other, untested parent, after a pairwise check that the two are parent and child; then every
// match is compared with both halves, so that its shared segments fall on the tested parent's side or the
// other side. A namespace of plain functions without state; runs synchronously on the caller's background
// job and checks its cancellation between steps. Positions are GRCh37, 1-based, both ends included.
//
// Variant-only VCFs follow the rule of the pairwise comparison: a child and parent that are whole-genome
// VCFs are filled from each other before they are split, a match that is one is filled from the child
// and the halves take the reference base where neither child nor parent lists a site the match calls;
// two that cannot be filled and hold no reference call are refused.

#include "engine/comparison/ComparisonEngine.h"
#include "engine/comparison/Genotypes.h"
#include "engine/multicomparison/MultiComparison.h"

#include <functional>
#include <memory>

namespace sorvid {
class GeneticMap;
}

namespace sorvid {

/// The child's bases by marker key, ascending: fromTested[i] from the tested parent, fromOther[i] from the
/// other, at keys[i]. Every shared marker is resolved (in keys), ambiguous or a Mendelian error.
struct PhasedChild {
    std::vector<MarkerKey> keys;
    std::vector<char> fromTested;
    std::vector<char> fromOther;
    std::int64_t shared = 0; ///< autosomal markers both child and parent hold
    std::int64_t ambiguous = 0; ///< both heterozygous with the same bases: the side stays open
    std::int64_t mendelianErrors = 0; ///< the child carries no base of the parent

    std::int64_t resolved() const { return std::int64_t(keys.size()); }
};

/// One match compared with both halves; segments count phased markers and are ordered by position.
struct SideComparison {
    MultiParticipant match;
    std::vector<IBDSegment> testedSide;
    std::vector<IBDSegment> otherSide;
    AutosomalComparison unphased; ///< the ordinary comparison of child and match

    const std::filesystem::path& id() const { return match.id(); }
};

struct PhasingResult {
    MultiParticipant child;
    MultiParticipant parent;
    PhasedChild phased;
    AutosomalComparison parentCheck;
    std::vector<SideComparison> sides; ///< in the order the matches were given
    bool geneticMapUsed = false;
};

/// The two files are not parent and child; carries the relationship key the check found instead. Its
/// description is the translation of "phase.notParentChild" with the relationship's filled in (not in
/// brackets: a relationship's name may carry brackets of its own).
class PhasingError : public Error {
public:
    explicit PhasingError(std::string relationshipKey);
    const std::string& relationshipKey() const { return m_key; }

private:
    std::string m_key;
};

namespace Phasing {

/// The run rule of a haplotype against a match: a marker whose base the match does not carry breaks the
/// run when another such lies within the window.
constexpr int window = 100;
constexpr double minimumCM = 7.0;
constexpr int minimumSNPs = 200;

using ProgressCallback = std::function<void(double fraction)>;

/// Reads and normalises child and parent (progress 0.2, 0.35), checks that they are parent and child,
/// splits the child and compares every match (0.35 + 0.65 × i / m). Fails with PhasingError,
/// MultiComparisonError ("multi.missingChain"; "multi.noData" with the file name of a match without
/// usable markers; "multi.notComparable"), the readers' errors unchanged and TaskCancelled. geneticMap
/// (GRCh37) may be null.
PhasingResult run(const MultiParticipant& child, const MultiParticipant& parent,
                  const std::vector<MultiParticipant>& matches, const ComparisonEngine::ChainProvider& chains,
                  std::shared_ptr<const GeneticMap> geneticMap, const ProgressCallback& progress);

/// The split of normalised genotypes of child and parent (chromosomes 1 to 22).
PhasedChild phase(const AutosomalComparer::GenotypeMap& child, const AutosomalComparer::GenotypeMap& parent);

/// The segments one half (keys ascending, a base each) shares with a match's genotypes.
std::vector<IBDSegment> haplotypeSegments(const std::vector<MarkerKey>& keys, const std::vector<char>& half,
                                          const AutosomalComparer::GenotypeMap& match, const GeneticMap* map);

} // namespace Phasing

} // namespace sorvid
