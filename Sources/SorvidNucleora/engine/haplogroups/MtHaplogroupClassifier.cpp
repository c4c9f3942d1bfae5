#include "engine/haplogroups/MtHaplogroupClassifier.h"

#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/PhyloTreeMT.h"

#include <algorithm>

namespace sorvid::MtHaplogroupClassifier {

namespace {

/// Base codes of the sample marks: A, C, G, T, d.
int baseSlot(char base)
{
    switch (base) {
    case 'A': return 0;
    case 'C': return 1;
    case 'G': return 2;
    case 'T': return 3;
    case 'd': return 4;
    default: return -1;
    }
}
constexpr int slotsPerPosition = 5;

/// What one classification knows of the sample, in flat arrays indexed by position.
struct Sample {
    std::vector<std::string> set; // S, in polymorphism order
    std::int64_t weight = 0; // W(S) in tenths
    std::vector<std::uint8_t> marked; // position * 5 + base slot: the state is in S
    std::vector<std::uint8_t> covered;

    bool isCovered(std::int32_t position) const
    {
        return position >= 0 && std::size_t(position) < covered.size() && covered[std::size_t(position)];
    }
    bool shows(const MtState& state) const
    {
        const int slot = baseSlot(state.base);
        const std::size_t at = std::size_t(state.position) * slotsPerPosition + std::size_t(slot);
        return slot >= 0 && state.position >= 0 && at < marked.size() && marked[at];
    }
};

Sample sampleOf(const MtSampleProfile& profile, const PhyloTreeMT& tree)
{
    Sample sample;
    const std::set<std::string>& hotspots = PhyloTreeMT::hotspots();
    for (const std::string& poly : profile.mutations)
        if (poly.find('.') == std::string::npos && !hotspots.count(poly))
            sample.set.push_back(poly);
    std::sort(sample.set.begin(), sample.set.end(), PhyloTreeMT::polyLess);
    sample.set.erase(std::unique(sample.set.begin(), sample.set.end()), sample.set.end());

    std::int32_t highest = 0;
    for (const std::int32_t position : profile.covered.positions)
        highest = std::max(highest, position);
    highest = std::max<std::int32_t>(highest, std::int32_t(tree.rcrs.size()));
    sample.covered.assign(std::size_t(highest) + 1, 0);
    for (const std::int32_t position : profile.covered.positions)
        if (position >= 0)
            sample.covered[std::size_t(position)] = 1;
    sample.marked.assign((std::size_t(highest) + 1) * slotsPerPosition, 0);
    for (const std::string& poly : sample.set) {
        sample.weight += tree.weightTenths(poly);
        // Only the canonical text of a state ("263G") can equal an expected difference.
        const auto parsed = PhyloTreeMT::parse(poly);
        if (!parsed || parsed->isInsertion || parsed->position > highest)
            continue;
        const MtState state{std::int32_t(parsed->position), char(parsed->base)};
        if (state.text() == poly)
            sample.marked[std::size_t(state.position) * slotsPerPosition + std::size_t(baseSlot(state.base))] = 1;
    }
    return sample;
}

double quality(const PhyloTreeMT& tree, const Sample& sample, int node)
{
    const auto states = tree.expected(node);
    const auto tenths = tree.expectedWeightTenths(node);
    const auto hotspot = tree.expectedIsHotspot(node);
    std::int64_t expectedWeight = 0;
    std::int64_t foundWeight = 0;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (hotspot[i] || !sample.isCovered(states[i].position))
            continue;
        expectedWeight += tenths[i];
        if (sample.shows(states[i]))
            foundWeight += tenths[i];
    }
    const double a = expectedWeight == 0 ? 1.0 : double(foundWeight) / double(expectedWeight);
    const double b = sample.weight == 0 ? 1.0 : double(foundWeight) / double(sample.weight);
    return (a + b) * 0.5;
}

MtHaplogroupHit hitOf(const PhyloTreeMT& tree, const Sample& sample, int node, double score)
{
    MtHaplogroupHit hit;
    hit.name = tree.names[std::size_t(node)];
    hit.quality = score;
    const auto states = tree.expected(node);
    const auto hotspot = tree.expectedIsHotspot(node);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (hotspot[i] || !sample.isCovered(states[i].position))
            continue;
        expected.push_back(states[i].text());
        if (!sample.shows(states[i]))
            hit.missing.push_back(expected.back());
    }
    for (const std::string& poly : sample.set)
        if (std::find(expected.begin(), expected.end(), poly) == expected.end())
            hit.extra.push_back(poly);
    std::sort(hit.missing.begin(), hit.missing.end(), PhyloTreeMT::polyLess);
    return hit;
}

std::vector<QString> withoutTop(std::vector<QString> lineage)
{
    if (!lineage.empty() && lineage.front() == QLatin1String("mt-MRCA"))
        lineage.erase(lineage.begin());
    return lineage;
}

} // namespace

MtHaplogroupResult classify(const MtSampleProfile& profile, std::optional<double> coarseTolerance)
{
    return classify(profile, coarseTolerance, PhyloTreeMT::shared());
}

MtHaplogroupResult classify(const MtSampleProfile& profile, std::optional<double> coarseTolerance,
                            const PhyloTreeMT& tree)
{
    if (tree.nodeCount() == 0)
        throw FileStreamingError::invalidFormat(QStringLiteral("PhyloTree konnte nicht geladen werden."));
    if (profile.covered.count() < fewestCoveredPositions)
        throw FileStreamingError::invalidFormat(
            QStringLiteral("Die Sequenz ließ sich nicht an der mtDNA-Referenz (rCRS) ausrichten."));

    const Sample sample = sampleOf(profile, tree);
    std::vector<double> scores(std::size_t(tree.nodeCount()));
    std::vector<int> order(std::size_t(tree.nodeCount()));
    for (int node = 0; node < tree.nodeCount(); ++node) {
        scores[std::size_t(node)] = quality(tree, sample, node);
        order[std::size_t(node)] = node;
    }
    // Higher quality first; on equal quality the higher index, so a descendant wins over its ancestor.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        if (scores[std::size_t(a)] != scores[std::size_t(b)])
            return scores[std::size_t(a)] > scores[std::size_t(b)];
        return a > b;
    });

    int best = order.front();
    if (coarseTolerance) {
        const double floor = scores[std::size_t(best)] - *coarseTolerance;
        std::vector<QString> common = withoutTop(tree.lineage(best));
        for (std::size_t i = 1; i < order.size() && scores[std::size_t(order[i])] >= floor; ++i) {
            const std::vector<QString> other = withoutTop(tree.lineage(order[i]));
            std::size_t shared = 0;
            while (shared < common.size() && shared < other.size() && common[shared] == other[shared])
                ++shared;
            common.resize(shared);
        }
        if (!common.empty() && common.back() != tree.names[std::size_t(best)]) {
            const auto node = tree.index.constFind(common.back());
            if (node != tree.index.constEnd())
                best = node.value();
        }
    }

    MtHaplogroupResult result;
    result.best = hitOf(tree, sample, best, scores[std::size_t(best)]);
    for (const int node : order) {
        if (result.alternatives.size() >= alternativeCount)
            break;
        if (node != best)
            result.alternatives.push_back(hitOf(tree, sample, node, scores[std::size_t(node)]));
    }
    result.lineage = tree.lineage(best);
    result.profile = profile;
    return result;
}

} // namespace sorvid::MtHaplogroupClassifier
