#include "engine/haplogroups/AncientMatcher.h"

#include "engine/haplogroups/PhyloTreeMT.h"
#include "engine/haplogroups/YTree.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>

namespace sorvid::AncientMatcher {

namespace {

/// The letters at the start of a node name: R for R1b1a, CT for CT, A for A0-T, HV for HV0a.
QString leadingLetters(const QString& name)
{
    qsizetype n = 0;
    while (n < name.size() && name[n].isLetter())
        ++n;
    return name.left(n);
}

/// The SNP part of an upper-cased Y haplogroup text: leading hyphens dropped, then what follows the first
/// hyphen (or what precedes it when nothing follows); the rest itself without a hyphen, and the whole
/// text when nothing is left.
QString snpPart(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == QLatin1Char('-'))
        ++start;
    const QString rest = text.mid(start);
    if (rest.isEmpty())
        return text;
    const qsizetype hyphen = rest.indexOf(QLatin1Char('-'));
    if (hyphen < 0)
        return rest;
    const QString after = rest.mid(hyphen + 1);
    return after.isEmpty() ? rest.left(hyphen) : after;
}

/// The node a Y text names: the first node holding it as an SNP name, else the first node of that name.
class YNodeLookup {
public:
    explicit YNodeLookup(const YTree& tree)
        : m_tree(tree)
    {
        m_names.reserve(qsizetype(tree.count()));
        for (std::ptrdiff_t i = 0; i < tree.count(); ++i) {
            const QString upper = tree.name(i).toUpper();
            if (!m_names.contains(upper))
                m_names.insert(upper, i);
        }
    }

    std::optional<std::ptrdiff_t> find(const QString& upper) const
    {
        const QByteArray bytes = upper.toUtf8();
        const auto holding = m_tree.nodesHolding(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        if (!holding.empty())
            return std::ptrdiff_t(holding.front());
        const auto it = m_names.constFind(upper);
        if (it != m_names.constEnd())
            return it.value();
        return std::nullopt;
    }

private:
    const YTree& m_tree;
    QHash<QString, std::ptrdiff_t> m_names;
};

/// A node's ancestors in the phylogeny re-rooted at L0: up its own path to the last node it shares with
/// L0's path, then down L0's path. Starts at the node, ends at L0; empty when the two paths share no root.
std::vector<int> lineageTowardL0(const PhyloTreeMT& phylogeny, int node, const std::vector<int>& l0Path)
{
    const std::vector<int> path = phylogeny.path(node);
    std::size_t common = 0;
    while (common < path.size() && common < l0Path.size() && path[common] == l0Path[common])
        ++common;
    if (common == 0)
        return {};
    std::vector<int> lineage;
    lineage.reserve(path.size() - common + 1 + l0Path.size() - common);
    for (std::size_t i = path.size(); i-- > common - 1;)
        lineage.push_back(path[i]);
    for (std::size_t i = common; i < l0Path.size(); ++i)
        lineage.push_back(l0Path[i]);
    return lineage;
}

} // namespace

std::vector<AncientMatch> rank(std::vector<AncientMatch> matches, std::optional<std::size_t> limit)
{
    std::stable_sort(matches.begin(), matches.end(), [](const AncientMatch& a, const AncientMatch& b) {
        if (a.sharedDepth != b.sharedDepth)
            return a.sharedDepth > b.sharedDepth;
        return a.sample.dateBP.value_or(0) < b.sample.dateBP.value_or(0);
    });
    if (limit && *limit < matches.size())
        matches.resize(*limit);
    return matches;
}

std::vector<AncientMatch> yMatches(const std::vector<AncientSample>& samples, const YTree& tree,
                                   std::ptrdiff_t userNode, std::optional<std::size_t> limit)
{
    if (userNode < 0 || userNode >= tree.count())
        return {};
    const YNodeLookup lookup(tree);
    const std::vector<std::ptrdiff_t> userPath = tree.path(userNode);
    const int userDepth = tree.depth(userNode);

    const QString letters = leadingLetters(tree.name(userNode));
    std::int64_t mainDepth = 1;
    for (const std::ptrdiff_t node : userPath)
        if (tree.name(node) == letters) {
            mainDepth = tree.depth(node);
            break;
        }

    std::vector<AncientMatch> matches;
    for (const AncientSample& sample : samples) {
        if (sample.yHaplogroup.isEmpty())
            continue;
        const QString text = sample.yHaplogroup.toUpper();
        auto node = lookup.find(text);
        if (!node)
            node = lookup.find(snpPart(text));
        if (!node)
            continue;
        const std::vector<std::ptrdiff_t> path = tree.path(*node);
        std::size_t agree = 0;
        while (agree < path.size() && agree < userPath.size() && path[agree] == userPath[agree])
            ++agree;
        const std::ptrdiff_t shared = agree > 0 ? path[agree - 1] : 0;
        const int depth = tree.depth(shared);
        if (depth < mainDepth + 1)
            continue;
        matches.push_back({sample, tree.name(shared), depth, depth == userDepth});
    }
    return rank(std::move(matches), limit);
}

std::optional<int> lookup(const QString& name, const PhyloTreeMT& phylogeny)
{
    qsizetype start = 0;
    qsizetype end = name.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(name[start]))
        ++start;
    while (end > start && blank(name[end - 1]))
        --end;
    QString text = name.mid(start, end - start);
    while (!text.isEmpty()) {
        const auto it = phylogeny.index.constFind(text);
        if (it != phylogeny.index.constEnd())
            return it.value();
        // A number is one step of the name: H107 is not below H10, so its digits go together.
        qsizetype cut = text.size() - 1;
        if (text[cut].isDigit())
            while (cut > 0 && text[cut - 1].isDigit())
                --cut;
        text.truncate(cut);
    }
    return std::nullopt;
}

std::vector<AncientMatch> mtMatches(const std::vector<AncientSample>& samples, const QString& userHaplogroup,
                                    std::optional<std::size_t> limit)
{
    return mtMatches(samples, userHaplogroup, limit, PhyloTreeMT::shared());
}

std::vector<AncientMatch> mtMatches(const std::vector<AncientSample>& samples, const QString& userHaplogroup,
                                    std::optional<std::size_t> limit, const PhyloTreeMT& phylogeny)
{
    const auto userNode = lookup(userHaplogroup, phylogeny);
    if (!userNode)
        return {};
    const auto l0 = phylogeny.index.constFind(QStringLiteral("L0"));
    if (l0 == phylogeny.index.constEnd())
        return {};
    const std::vector<int> l0Path = phylogeny.path(l0.value());

    // Depth on the user's lineage: L0 is 0, the user's own node the deepest.
    const std::vector<int> userLineage = lineageTowardL0(phylogeny, *userNode, l0Path);
    std::unordered_map<int, std::int64_t> depthOnUserLineage;
    for (std::size_t i = 0; i < userLineage.size(); ++i)
        depthOnUserLineage.emplace(userLineage[i], std::int64_t(userLineage.size() - 1 - i));

    std::int64_t mainDepth = 1;
    const auto mainNode = phylogeny.index.constFind(leadingLetters(phylogeny.names[std::size_t(*userNode)]));
    if (mainNode != phylogeny.index.constEnd()) {
        const auto onLineage = depthOnUserLineage.find(mainNode.value());
        if (onLineage != depthOnUserLineage.end())
            mainDepth = onLineage->second;
    }

    // The shared node of each sample node, found once per call: many samples sit on one node.
    std::unordered_map<int, std::optional<int>> sharedOf;
    std::vector<AncientMatch> matches;
    for (const AncientSample& sample : samples) {
        if (sample.mtHaplogroup.isEmpty())
            continue;
        const auto node = lookup(sample.mtHaplogroup, phylogeny);
        if (!node)
            continue;
        auto cached = sharedOf.find(*node);
        if (cached == sharedOf.end()) {
            std::optional<int> shared;
            for (const int step : lineageTowardL0(phylogeny, *node, l0Path))
                if (depthOnUserLineage.count(step)) {
                    shared = step;
                    break;
                }
            cached = sharedOf.emplace(*node, shared).first;
        }
        if (!cached->second)
            continue;
        const int shared = *cached->second;
        const std::int64_t depth = depthOnUserLineage.at(shared);
        if (depth < mainDepth + 1)
            continue;
        matches.push_back({sample, phylogeny.names[std::size_t(shared)], depth, shared == *userNode});
    }
    return rank(std::move(matches), limit);
}

} // namespace sorvid::AncientMatcher
