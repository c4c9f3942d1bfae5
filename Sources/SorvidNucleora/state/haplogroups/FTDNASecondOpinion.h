#pragma once
// What the FamilyTreeDNA second-opinion panel shows of a placement on a FamilyTreeDNA tree: the branch
// and its kit count, the branches with hits from the root down, where the testers on the branch (or on
// the nearest branch above it on the path) come from, and their frequent surnames. Picks only; computes
// nothing. The panel and the tests call it.

#include "engine/haplogroups/FTDNATree.h"
#include "engine/haplogroups/YHaplogroupClassifier.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace sorvid {

struct FTDNASecondOpinion {
    QString title; ///< "FTDNA" or "FTDNA Mitotree", by the tree's kind
    QString haplogroup;
    std::int64_t kits = 0; ///< of the branch shown
    QStringList lineage; ///< names of the path's steps with at least one hit, root first
    std::vector<FTDNATree::Count> countries; ///< as stored: most kits first, at most 8
    /// The branch above whose countries are shown, when the branch itself has none.
    std::optional<QString> countriesFrom;
    std::vector<FTDNATree::Count> surnames; ///< the branch's own; never taken from above

    bool operator==(const FTDNASecondOpinion&) const = default;
};

/// The panel's content for result, a placement on tree.tree. The branch shown is the result's node, or
/// the tree's first branch when the result has none. None when the result cannot belong to the tree (a
/// node or path step outside its branches, or a tree without branches).
std::optional<FTDNASecondOpinion> ftdnaSecondOpinion(const YHaplogroupResult& result, const FTDNATree& tree);

/// A country or surname chip: the name, a middle dot and the kit count ("Germany · 12").
QString ftdnaCountText(const FTDNATree::Count& count);

} // namespace sorvid
