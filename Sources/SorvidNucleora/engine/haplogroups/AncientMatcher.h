#pragma once
// AncientMatcher finds the ancient samples that share a branch with the user below the user's main
// clade, on the Y tree the user was placed on or in the mitochondrial phylogeny, and ranks them: the
// deepest shared branch first, then the younger sample (an undated one counting as 0 years before
// present), then catalogue order. A shared branch means a common ancestor on the direct paternal or
// maternal line, not descent from that person.
//
// Stateless and pure: the trees are only read, and several calls may run at once on any threads.

#include "engine/haplogroups/AncientSample.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sorvid {

class PhyloTreeMT;
class YTree;

/// One ancient sample related to the user; its identity in lists is the sample's id.
struct AncientMatch {
    AncientSample sample;
    /// The deepest node that the sample's lineage shares with the user's.
    QString sharedBranch;
    /// Its depth: in the Y tree, 0 at the root; in the mt phylogeny, steps from L0 along the user's lineage.
    std::int64_t sharedDepth = 0;
    /// The shared node is the user's own: the sample carries the user's haplogroup or one below it.
    bool isOnOwnBranch = false;

    bool operator==(const AncientMatch&) const = default;
};

namespace AncientMatcher {

/// Samples whose Y haplogroup names a node of tree, by an SNP name (which wins) or a node name,
/// upper-cased; when the whole text names none, by its SNP part (R1b-Z2103 by Z2103). userNode is a
/// valid index of tree. A sample counts when the deepest node it shares with the user lies at least one
/// level below the user's main clade (the node on the user's path named by the leading letters of the
/// user's node name; depth 1 without one). Without a limit every match is returned.
std::vector<AncientMatch> yMatches(const std::vector<AncientSample>& samples, const YTree& tree,
                                   std::ptrdiff_t userNode, std::optional<std::size_t> limit = std::nullopt);

/// The same for mitochondrial haplogroups, with ancestry taken toward L0 (the phylogeny is rooted at the
/// reference sequence's own haplogroup). Empty when the user's name cannot be placed, or the phylogeny
/// has no L0.
std::vector<AncientMatch> mtMatches(const std::vector<AncientSample>& samples, const QString& userHaplogroup,
                                    std::optional<std::size_t> limit = std::nullopt);
std::vector<AncientMatch> mtMatches(const std::vector<AncientSample>& samples, const QString& userHaplogroup,
                                    std::optional<std::size_t> limit, const PhyloTreeMT& phylogeny);

/// Places an mt name in the phylogeny: blanks and tabs at both ends are trimmed, then the longest
/// beginning of the name that is a node name (exact) is taken. The name is shortened by its last letter,
/// or by its whole trailing number, so H1a1b2 falls back to H1a1b and H1a1, and H107 to H, never to H10.
std::optional<int> lookup(const QString& name, const PhyloTreeMT& phylogeny);

/// Orders matches by the ranking above (stable) and keeps the first limit of them.
std::vector<AncientMatch> rank(std::vector<AncientMatch> matches, std::optional<std::size_t> limit);

} // namespace AncientMatcher

} // namespace sorvid
