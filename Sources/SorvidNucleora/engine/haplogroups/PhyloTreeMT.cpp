#include "engine/haplogroups/PhyloTreeMT.h"

#include "engine/foundation/ZlibInflate.h"
#include "engine/haplogroups/MtEmbeddedData.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sorvid {

namespace {

constexpr std::int32_t defaultWeightTenths = 10;
const QString lineageTop = QStringLiteral("mt-MRCA");
const QString topChild = QStringLiteral("L0");

std::string decodeEmbedded(std::span<const char* const> pieces)
{
    QString base64;
    for (const char* piece : pieces)
        base64.append(QLatin1String(piece));
    return ZlibInflate::text(base64).toStdString();
}

/// Splits at separator; keepEmpty decides whether empty pieces are kept.
std::vector<std::string_view> split(std::string_view text, char separator, bool keepEmpty)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        const std::string_view piece = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (keepEmpty || !piece.empty())
            pieces.push_back(piece);
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}

bool isBackMutation(std::string_view poly)
{
    return !poly.empty() && poly.back() == '!';
}

} // namespace

std::string MtState::text() const
{
    return std::to_string(position) + base;
}

const PhyloTreeMT& PhyloTreeMT::shared()
{
    static const PhyloTreeMT tree =
        fromTexts(decodeEmbedded(MtEmbeddedData::rcrsBase64()), decodeEmbedded(MtEmbeddedData::treeBase64()),
                  decodeEmbedded(MtEmbeddedData::weightsBase64()));
    return tree;
}

PhyloTreeMT PhyloTreeMT::fromTexts(std::string_view rcrsText, std::string_view treeText, std::string_view weightText)
{
    PhyloTreeMT tree;
    tree.rcrs.assign(rcrsText);
    if (!tree.readTree(treeText)) {
        tree.names.clear();
        tree.parents.clear();
        tree.edgePolys.clear();
    }
    tree.readWeights(weightText);
    tree.buildStates();
    for (int i = 0; i < tree.nodeCount(); ++i)
        if (!tree.index.contains(tree.names[std::size_t(i)]))
            tree.index.insert(tree.names[std::size_t(i)], i);
    return tree;
}

bool PhyloTreeMT::readTree(std::string_view treeText)
{
    for (const std::string_view line : split(treeText, '\n', false)) {
        const std::vector<std::string_view> fields = split(line, '\t', true);
        if (fields.size() < 2)
            return false; // skipping it would move every later line and so every later parent
        const int own = int(names.size());
        const auto parent = parseInt64(fields[1]);
        const int parentIndex = parent ? int(std::clamp<std::int64_t>(*parent, -2, own)) : -1;
        if (parentIndex < -1 || parentIndex >= own)
            return false;
        names.push_back(QString::fromUtf8(fields[0].data(), qsizetype(fields[0].size())));
        parents.push_back(parentIndex);
        std::vector<std::string> polys;
        if (fields.size() >= 3)
            for (const std::string_view poly : split(fields[2], ' ', false))
                polys.emplace_back(poly);
        edgePolys.push_back(std::move(polys));
    }
    return true;
}

void PhyloTreeMT::buildStates()
{
    const std::set<std::string>& spots = hotspots();
    m_stateStart.assign(1, 0);
    std::vector<MtState> state;
    for (int node = 0; node < nodeCount(); ++node) {
        const int parent = parents[std::size_t(node)];
        if (parent >= 0 && parent < node)
            state.assign(m_states.begin() + std::ptrdiff_t(m_stateStart[std::size_t(parent)]),
                         m_states.begin() + std::ptrdiff_t(m_stateStart[std::size_t(parent) + 1]));
        else
            state.clear();
        for (const std::string& poly : edgePolys[std::size_t(node)]) {
            const auto parsed = parse(poly);
            if (!parsed || parsed->isInsertion || parsed->position > std::numeric_limits<std::int32_t>::max())
                continue;
            const MtState change{std::int32_t(parsed->position), char(parsed->base)};
            auto at = std::lower_bound(state.begin(), state.end(), change.position,
                                       [](const MtState& s, std::int32_t p) { return s.position < p; });
            const bool present = at != state.end() && at->position == change.position;
            const bool rcrsBase = change.base != 'd' && change.position >= 1
                               && std::size_t(change.position) <= rcrs.size()
                               && rcrs[std::size_t(change.position) - 1] == change.base;
            if (isBackMutation(poly) || rcrsBase) {
                // A back mutation returns the position to the rCRS base, as does a reversed edge that
                // names the rCRS base itself.
                if (present)
                    state.erase(at);
            } else if (present) {
                at->base = change.base;
            } else {
                state.insert(at, change);
            }
        }
        for (const MtState& s : state) {
            const std::string text = s.text();
            m_states.push_back(s);
            m_stateTenths.push_back(weightTenths(text));
            m_stateIsHotspot.push_back(spots.count(text) ? 1 : 0);
        }
        m_stateStart.push_back(m_states.size());
    }
}

void PhyloTreeMT::readWeights(std::string_view weightText)
{
    for (const std::string_view line : split(weightText, '\n', false)) {
        const std::vector<std::string_view> fields = split(line, '\t', false);
        if (fields.size() < 2)
            continue;
        const auto weight = parseFiniteDouble(fields[1]);
        if (!weight)
            continue;
        weights[std::string(fields[0])] = *weight;
        // Scores are summed in integer tenths so that equal sums compare equal; the published weights
        // have one digit after the point.
        m_tenths[std::string(fields[0])] = std::int32_t(std::llround(std::clamp(*weight, -1e8, 1e8) * 10.0));
    }
}

std::optional<PhyloTreeMT::ParsedPoly> PhyloTreeMT::parse(std::string_view poly)
{
    std::size_t digits = 0;
    while (digits < poly.size() && poly[digits] >= '0' && poly[digits] <= '9')
        ++digits;
    const auto position = parseInt64(poly.substr(0, digits));
    if (digits == 0 || !position)
        return std::nullopt;
    const std::string_view rest = poly.substr(digits);
    if (!rest.empty() && rest.front() == '.')
        return ParsedPoly{*position, 0, true};
    if (rest.empty())
        return std::nullopt;
    const char c = rest.front();
    if (c == 'd')
        return ParsedPoly{*position, std::uint8_t('d'), false};
    const char upper = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    if (upper != 'A' && upper != 'C' && upper != 'G' && upper != 'T')
        return std::nullopt;
    return ParsedPoly{*position, std::uint8_t(upper), false};
}

const std::set<std::string>& PhyloTreeMT::hotspots()
{
    static const std::set<std::string> spots{"315.1C",   "309.1C",    "309.1CC", "523d",   "524d",
                                             "524.1AC",  "524.1ACAC", "3107d",   "16182C", "16183C",
                                             "16193.1C", "16193.1CC", "16519C"};
    return spots;
}

std::int64_t PhyloTreeMT::leadingNumber(std::string_view poly)
{
    constexpr std::int64_t saturated = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (const char c : poly) {
        if (c < '0' || c > '9')
            break;
        value = value > (saturated - 9) / 10 ? saturated : value * 10 + (c - '0');
    }
    return value;
}

bool PhyloTreeMT::polyLess(std::string_view a, std::string_view b)
{
    const std::int64_t na = leadingNumber(a);
    const std::int64_t nb = leadingNumber(b);
    if (na != nb)
        return na < nb;
    return a < b;
}

std::span<const MtState> PhyloTreeMT::expected(int node) const
{
    const std::size_t n = std::size_t(node);
    return {m_states.data() + m_stateStart[n], m_stateStart[n + 1] - m_stateStart[n]};
}

std::span<const std::int32_t> PhyloTreeMT::expectedWeightTenths(int node) const
{
    const std::size_t n = std::size_t(node);
    return {m_stateTenths.data() + m_stateStart[n], m_stateStart[n + 1] - m_stateStart[n]};
}

std::span<const std::uint8_t> PhyloTreeMT::expectedIsHotspot(int node) const
{
    const std::size_t n = std::size_t(node);
    return {m_stateIsHotspot.data() + m_stateStart[n], m_stateStart[n + 1] - m_stateStart[n]};
}

std::set<std::string> PhyloTreeMT::expectedTexts(int node) const
{
    std::set<std::string> texts;
    for (const MtState& s : expected(node))
        texts.insert(s.text());
    return texts;
}

std::int32_t PhyloTreeMT::weightTenths(std::string_view poly) const
{
    const auto it = m_tenths.find(std::string(poly));
    return it == m_tenths.end() ? defaultWeightTenths : it->second;
}

std::vector<int> PhyloTreeMT::path(int node) const
{
    std::vector<int> nodes;
    // Parents always precede their children, so the walk ends within nodeCount() steps.
    for (int at = node; at >= 0 && at < nodeCount(); at = parents[std::size_t(at)])
        nodes.push_back(at);
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

std::vector<QString> PhyloTreeMT::lineage(int node) const
{
    std::vector<QString> result;
    if (node < 0)
        return result;
    const std::vector<int> p = path(node);
    const auto namesOf = [this](auto first, auto last) {
        std::vector<QString> out;
        for (auto it = first; it != last; ++it)
            out.push_back(names[std::size_t(*it)]);
        return out;
    };
    const auto top = index.constFind(topChild);
    if (top == index.constEnd())
        return namesOf(p.begin(), p.end());
    const std::vector<int> q = path(top.value());
    std::size_t common = 0;
    while (common < p.size() && common < q.size() && p[common] == q[common])
        ++common;
    if (common == 0)
        return namesOf(p.begin(), p.end());
    const auto l0OnP = std::find(p.begin(), p.end(), top.value());
    result.push_back(lineageTop);
    if (l0OnP != p.end()) {
        for (auto it = l0OnP; it != p.end(); ++it)
            result.push_back(names[std::size_t(*it)]);
        return result;
    }
    // Up from the parent of L0 to the last shared node, then down along the node's own path.
    for (std::size_t i = q.size() - 1; i-- > common - 1;)
        result.push_back(names[std::size_t(q[i])]);
    for (std::size_t i = common; i < p.size(); ++i)
        result.push_back(names[std::size_t(p[i])]);
    return result;
}

} // namespace sorvid
