#include "state/haplogroups/FTDNASecondOpinion.h"

namespace sorvid {

std::optional<FTDNASecondOpinion> ftdnaSecondOpinion(const YHaplogroupResult& result, const FTDNATree& tree)
{
    const auto count = std::ptrdiff_t(tree.branches.size());
    const auto inTree = [count](std::ptrdiff_t index) { return index >= 0 && index < count; };
    if (count == 0 || (result.node && !inTree(*result.node)))
        return std::nullopt;
    for (const YPathStep& step : result.path)
        if (!inTree(step.index))
            return std::nullopt;

    const FTDNATree::Branch& branch = tree.branches[std::size_t(result.node.value_or(0))];
    FTDNASecondOpinion opinion;
    opinion.title = FTDNATree::sourceName(tree.kind);
    opinion.haplogroup = result.haplogroup;
    opinion.kits = branch.kits;
    for (const YPathStep& step : result.path)
        if (step.hits > 0)
            opinion.lineage.append(step.name);
    if (!branch.countries.empty())
        opinion.countries = branch.countries;
    else
        for (auto step = result.path.rbegin(); step != result.path.rend(); ++step) {
            const FTDNATree::Branch& above = tree.branches[std::size_t(step->index)];
            if (!above.countries.empty()) {
                opinion.countries = above.countries;
                opinion.countriesFrom = step->name;
                break;
            }
        }
    opinion.surnames = branch.surnames;
    return opinion;
}

QString ftdnaCountText(const FTDNATree::Count& count)
{
    return count.name + QStringLiteral(" \u00B7 ") + QString::number(count.kits);
}

} // namespace sorvid
