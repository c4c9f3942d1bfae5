#pragma once
// The FamilyTreeDNA second opinion beside a haplogroup card's own result: the tree's title, the branch
// with its kit count, the lineage of branches with hits, where the testers come from and their frequent
// surnames, and a note on what the placement rests on. Shows what ftdnaSecondOpinion picks and nothing
// at all when the placement does not belong to the tree. Follows the language.

#include "state/haplogroups/FTDNASecondOpinion.h"
#include "views/kit/Cards.h"

#include <optional>

namespace sorvid {

class FTDNASecondOpinionView : public kit::RoundedPanel {
    Q_OBJECT
public:
    /// result is the placement on tree's classification tree.
    FTDNASecondOpinionView(const YHaplogroupResult& result, const FTDNATree& tree, QWidget* parent = nullptr);

    /// What the panel shows; none when it shows nothing.
    const std::optional<FTDNASecondOpinion>& opinion() const { return m_opinion; }

private:
    QWidget* countsPart(kit::Label* title, const std::vector<FTDNATree::Count>& counts, kit::Tint tint);

    std::optional<FTDNASecondOpinion> m_opinion;
};

} // namespace sorvid
