#include "engine/comparison/MtComparison.h"

#include "engine/comparison/AutosomalComparer.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/MtAligner.h"
#include "engine/haplogroups/PhyloTreeMT.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <set>

namespace sorvid::ComparisonEngine {

std::int64_t mutationPosition(std::string_view mutation)
{
    std::size_t digits = 0;
    while (digits < mutation.size() && mutation[digits] >= '0' && mutation[digits] <= '9')
        ++digits;
    return parseInt64(mutation.substr(0, digits)).value_or(0);
}

MtComparison compareMtProfiles(MtHaplogroupResult a, MtHaplogroupResult b)
{
    const MtSampleProfile& profileA = a.profile;
    const MtSampleProfile& profileB = b.profile;
    std::vector<std::int32_t> bothCovered;
    std::set_intersection(profileA.covered.positions.begin(), profileA.covered.positions.end(),
                          profileB.covered.positions.begin(), profileB.covered.positions.end(),
                          std::back_inserter(bothCovered));
    // Without a position seen in both, a distance of 0 would read as the same maternal line.
    if (bothCovered.empty())
        throw FileStreamingError::invalidFormat(AutosomalComparer::notComparableDetail());

    const std::set<std::string> mutationsA(profileA.mutations.begin(), profileA.mutations.end());
    const std::set<std::string> mutationsB(profileB.mutations.begin(), profileB.mutations.end());
    const std::set<std::string>& hotspots = PhyloTreeMT::hotspots();
    const auto counts = [&](const std::string& mutation) {
        if (hotspots.contains(mutation) || mutation.find('.') != std::string::npos)
            return false;
        const std::int64_t position = mutationPosition(mutation);
        return std::binary_search(bothCovered.begin(), bothCovered.end(), position);
    };

    MtComparison result;
    for (const std::string& mutation : mutationsA) {
        if (mutationsB.contains(mutation)) {
            result.shared.push_back(mutation);
        } else {
            result.onlyA.push_back(mutation);
            result.geneticDistance += counts(mutation) ? 1 : 0;
        }
    }
    for (const std::string& mutation : mutationsB) {
        if (!mutationsA.contains(mutation)) {
            result.onlyB.push_back(mutation);
            result.geneticDistance += counts(mutation) ? 1 : 0;
        }
    }
    const auto byPosition = [](const std::string& x, const std::string& y) {
        const std::int64_t px = mutationPosition(x), py = mutationPosition(y);
        return px != py ? px < py : x < y;
    };
    for (auto* list : {&result.shared, &result.onlyA, &result.onlyB})
        std::stable_sort(list->begin(), list->end(), byPosition);
    result.haplogroupA = std::move(a);
    result.haplogroupB = std::move(b);
    return result;
}

MtComparison compareMt(const std::filesystem::path& a, const std::filesystem::path& b, const ProgressFn& progress)
{
    MtHaplogroupResult classifiedA = MtHaplogroupClassifier::classify(MtAligner::profile(a));
    if (progress)
        progress(0.5);
    MtHaplogroupResult classifiedB = MtHaplogroupClassifier::classify(MtAligner::profile(b));
    if (progress)
        progress(1.0);
    return compareMtProfiles(std::move(classifiedA), std::move(classifiedB));
}

} // namespace sorvid::ComparisonEngine
