#include "engine/haplogroups/YTree.h"

#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/YTreeStorage.h"
#include "platform/text/TextUtil.h"

#include <algorithm>
#include <limits>

namespace sorvid {

namespace {

const std::shared_ptr<const YTree::Storage>& emptyStorage()
{
    static const auto storage = std::make_shared<const YTree::Storage>();
    return storage;
}

} // namespace

YTree::YTree()
    : m_storage(emptyStorage())
{
}

YTree::YTree(std::shared_ptr<const Storage> storage)
    : m_storage(std::move(storage))
{
}

std::ptrdiff_t YTree::count() const
{
    return std::ptrdiff_t(m_storage->names.size());
}
const QString& YTree::sourceName() const
{
    return m_storage->sourceName;
}
const QString& YTree::name(std::ptrdiff_t i) const
{
    return m_storage->names[std::size_t(i)];
}
std::ptrdiff_t YTree::parent(std::ptrdiff_t i) const
{
    return m_storage->parents[std::size_t(i)];
}
int YTree::depth(std::ptrdiff_t i) const
{
    return m_storage->depth[std::size_t(i)];
}
const std::optional<YAge>& YTree::formed(std::ptrdiff_t i) const
{
    return m_storage->formed[std::size_t(i)];
}
const std::optional<YAge>& YTree::tmrca(std::ptrdiff_t i) const
{
    return m_storage->tmrca[std::size_t(i)];
}

std::int64_t YTree::snpCount(std::ptrdiff_t i) const
{
    const auto& begin = m_storage->nodeSNPBegin;
    return std::int64_t(begin[std::size_t(i) + 1] - begin[std::size_t(i)]);
}

std::vector<std::string_view> YTree::snps(std::ptrdiff_t i) const
{
    const Storage& s = *m_storage;
    std::vector<std::string_view> result;
    for (std::uint32_t k = s.nodeSNPBegin[std::size_t(i)]; k < s.nodeSNPBegin[std::size_t(i) + 1]; ++k)
        result.push_back(s.snpNames.name(s.nodeSNPs[k]));
    return result;
}

bool YTree::holds(std::ptrdiff_t i, std::string_view upperName) const
{
    const Storage& s = *m_storage;
    const auto id = s.snpNames.find(upperName);
    if (!id)
        return false;
    const auto first = s.nodeSNPs.begin() + s.nodeSNPBegin[std::size_t(i)];
    const auto last = s.nodeSNPs.begin() + s.nodeSNPBegin[std::size_t(i) + 1];
    return std::binary_search(first, last, *id);
}

std::span<const std::int32_t> YTree::nodesHolding(std::string_view upperName) const
{
    const Storage& s = *m_storage;
    const auto id = s.snpNames.find(upperName);
    if (!id)
        return {};
    return std::span<const std::int32_t>(s.holders).subspan(s.holderBegin[*id],
                                                            s.holderBegin[*id + 1] - s.holderBegin[*id]);
}

std::vector<std::ptrdiff_t> YTree::path(std::ptrdiff_t to) const
{
    std::vector<std::ptrdiff_t> result;
    if (to < 0 || to >= count())
        return result;
    // Parents are always below their child's index, so this walk ends within count() steps.
    for (std::ptrdiff_t i = to; i >= 0; i = parent(i))
        result.push_back(i);
    std::reverse(result.begin(), result.end());
    return result;
}

std::optional<std::ptrdiff_t> YTree::node(const QString& named) const
{
    const QString query = trimBlanks(named).toUpper();
    if (query.isEmpty())
        return std::nullopt;
    for (std::ptrdiff_t i = 0; i < count(); ++i)
        if (name(i).toUpper() == query)
            return i;
    const qsizetype dash = query.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return std::nullopt;
    const QByteArray snp = query.mid(dash + 1).toUtf8();
    const auto holding = nodesHolding(std::string_view(snp.constData(), std::size_t(snp.size())));
    if (holding.empty())
        return std::nullopt;
    return holding.front();
}

std::ptrdiff_t YTree::commonAncestor(std::ptrdiff_t a, std::ptrdiff_t b) const
{
    const auto pathA = path(a);
    const auto pathB = path(b);
    std::ptrdiff_t shared = 0;
    for (std::size_t k = 0; k < pathA.size() && k < pathB.size() && pathA[k] == pathB[k]; ++k)
        shared = pathA[k];
    return shared;
}

// ---------------------------------------------------------------------------------------------------------

struct YTreeBuilder::State {
    std::shared_ptr<YTree::Storage> storage = std::make_shared<YTree::Storage>();
    std::vector<std::uint32_t> pending; ///< name ids of the last node, not yet sorted
};

YTreeBuilder::YTreeBuilder()
    : m_state(std::make_unique<State>())
{
}

YTreeBuilder::~YTreeBuilder() = default;

std::ptrdiff_t YTreeBuilder::count() const
{
    return std::ptrdiff_t(m_state->storage->names.size());
}

namespace {
void closeNode(YTree::Storage& s, std::vector<std::uint32_t>& pending)
{
    std::sort(pending.begin(), pending.end());
    pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
    s.nodeSNPs.insert(s.nodeSNPs.end(), pending.begin(), pending.end());
    s.nodeSNPBegin.push_back(std::uint32_t(s.nodeSNPs.size()));
    pending.clear();
}
} // namespace

std::ptrdiff_t YTreeBuilder::addNode(const QString& name, std::ptrdiff_t parent, std::optional<YAge> formed,
                                     std::optional<YAge> tmrca)
{
    YTree::Storage& s = *m_state->storage;
    const std::ptrdiff_t index = count();
    if (index >= std::numeric_limits<std::int32_t>::max())
        throw FileStreamingError::invalidFormat(QStringLiteral("Der Y-Baum hat zu viele Knoten."));
    // A parent at or after its child would make root paths loop or leave the arrays.
    if (parent < -1 || parent >= index)
        throw FileStreamingError::invalidFormat(
            QStringLiteral("Ungültiger Elternknoten %1 für Knoten %2.").arg(parent).arg(index));
    if (index > 0)
        closeNode(s, m_state->pending);
    s.names.push_back(name);
    s.parents.push_back(parent);
    s.formed.push_back(formed);
    s.tmrca.push_back(tmrca);
    return index;
}

void YTreeBuilder::addSNP(std::string_view upperName)
{
    if (upperName.empty() || count() == 0)
        return;
    m_state->pending.push_back(m_state->storage->snpNames.intern(upperName));
}

YTree YTreeBuilder::build(const QString& sourceName)
{
    YTree::Storage& s = *m_state->storage;
    if (count() > 0)
        closeNode(s, m_state->pending);
    s.sourceName = sourceName;

    // Depth rule: a root is 0, a node one deeper than its parent.
    s.depth.assign(s.names.size(), 0);
    for (std::size_t i = 0; i < s.names.size(); ++i)
        if (s.parents[i] >= 0)
            s.depth[i] = s.depth[std::size_t(s.parents[i])] + 1;

    // Inverted index by counting: holders of each name, in ascending node order.
    const std::uint32_t names = s.snpNames.size();
    s.holderBegin.assign(std::size_t(names) + 1, 0);
    for (std::uint32_t id : s.nodeSNPs)
        ++s.holderBegin[std::size_t(id) + 1];
    for (std::size_t k = 0; k < names; ++k)
        s.holderBegin[k + 1] += s.holderBegin[k];
    s.holders.assign(s.nodeSNPs.size(), 0);
    std::vector<std::uint32_t> fill(s.holderBegin.begin(), s.holderBegin.end() - 1);
    for (std::size_t node = 0; node < s.names.size(); ++node)
        for (std::uint32_t k = s.nodeSNPBegin[node]; k < s.nodeSNPBegin[node + 1]; ++k)
            s.holders[fill[s.nodeSNPs[k]]++] = std::int32_t(node);

    YTree tree(std::move(m_state->storage));
    m_state = std::make_unique<State>();
    return tree;
}

} // namespace sorvid
