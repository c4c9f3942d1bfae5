#include "engine/comparison/Genotypes.h"

#include "engine/foundation/FileStreamingError.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <span>

namespace sorvid::AutosomalComparer {

namespace {

constexpr bool isBase(char c)
{
    return c == 'A' || c == 'C' || c == 'G' || c == 'T';
}

constexpr char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

bool strictlyAscending(const std::vector<MarkerKey>& keys)
{
    return std::adjacent_find(keys.begin(), keys.end(), std::greater_equal<>()) == keys.end();
}

/// The indexes of keys ordered by key, entries of one key in file order. Four bytes a key, and no
/// buffer of a stable sort: the index breaks ties.
std::vector<std::uint32_t> keyOrder(const std::vector<MarkerKey>& keys)
{
    std::vector<std::uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::uint32_t(0));
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b] || (keys[a] == keys[b] && a < b); });
    return order;
}

/// Calls visit(entries) for the entries of every distinct key in ascending order: their indexes in keys, in
/// file order. Then leaves keys sorted and distinct in place, so that the file's keys are never held twice.
template <typename Visit>
void forEachKeyRun(std::vector<MarkerKey>& keys, Visit&& visit)
{
    {
        const std::vector<std::uint32_t> order = keyOrder(keys);
        for (std::size_t i = 0; i < order.size();) {
            std::size_t j = i + 1;
            while (j < order.size() && keys[order[j]] == keys[order[i]])
                ++j;
            visit(std::span<const std::uint32_t>(order.data() + i, j - i));
            i = j;
        }
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

/// Gives back the unused part of an array when it is at least half: a copy costs the array's size again
/// for a moment, which a load near its bound should not pay for little.
template <typename Container>
void shrinkWhenWorthIt(Container& container)
{
    if (container.size() < container.capacity() / 2)
        container.shrink_to_fit();
}

std::optional<std::size_t> indexOf(const std::vector<MarkerKey>& keys, MarkerKey key)
{
    const auto it = std::lower_bound(keys.begin(), keys.end(), key);
    if (it == keys.end() || *it != key)
        return std::nullopt;
    return std::size_t(it - keys.begin());
}

} // namespace

std::optional<GenotypeCode> GenotypeMap::find(MarkerKey key) const
{
    if (const auto at = indexOf(keys, key))
        return codes[*at];
    return std::nullopt;
}

GenotypeMap GenotypeMap::fromPairs(std::vector<std::pair<MarkerKey, GenotypeCode>> pairs)
{
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    GenotypeMap map;
    map.keys.reserve(pairs.size());
    map.codes.reserve(pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i + 1 < pairs.size() && pairs[i + 1].first == pairs[i].first)
            continue; // the later pair of one key stands
        map.keys.push_back(pairs[i].first);
        map.codes.push_back(pairs[i].second);
    }
    return map;
}

std::optional<std::pair<MarkerKey, GenotypeCode>> NameMap::find(std::string_view name) const
{
    const auto it =
        std::lower_bound(m_entries.begin(), m_entries.end(), name,
                         [&](const Entry& entry, std::string_view wanted) { return this->name(entry) < wanted; });
    if (it == m_entries.end() || this->name(*it) != name)
        return std::nullopt;
    return std::pair{it->key, it->code};
}

NameMap NameMap::fromEntries(std::vector<char> text, std::vector<Entry> entries)
{
    NameMap map;
    map.m_text = std::move(text);
    // Offsets ascend in file order, so they order the entries of one name without a stable sort's buffer.
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        const std::string_view x = map.name(a), y = map.name(b);
        return x < y || (x == y && a.offset < b.offset);
    });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i + 1 < entries.size() && map.name(entries[i + 1]) == map.name(entries[i]))
            continue; // the later entry of one name stands
        entries[kept++] = entries[i];
    }
    entries.resize(kept);
    shrinkWhenWorthIt(entries);
    map.m_entries = std::move(entries);
    return map;
}

bool SiteList::contains(MarkerKey key) const
{
    return std::binary_search(keys.begin(), keys.end(), key);
}

std::optional<char> SiteList::referenceBase(MarkerKey key) const
{
    const auto at = indexOf(keys, key);
    if (!at || referenceBases[*at] == 0)
        return std::nullopt;
    return char(referenceBases[*at]);
}

void fillReference(Genotypes& target, const Genotypes& other)
{
    const GenotypeMap& held = target.byPosition;
    const SiteList& listed = target.sites;
    const SiteList& from = other.sites;

    GenotypeMap merged;
    merged.keys.reserve(held.size() + from.size());
    merged.codes.reserve(held.size() + from.size());
    std::size_t h = 0, l = 0;
    for (std::size_t f = 0; f < from.size(); ++f) {
        const std::uint8_t base = from.referenceBases[f];
        if (base == 0)
            continue;
        const MarkerKey key = from.keys[f];
        while (h < held.size() && held.keys[h] < key) {
            merged.keys.push_back(held.keys[h]);
            merged.codes.push_back(held.codes[h]);
            ++h;
        }
        if (h < held.size() && held.keys[h] == key)
            continue;
        while (l < listed.size() && listed.keys[l] < key)
            ++l;
        if (l < listed.size() && listed.keys[l] == key)
            continue; // a site the target lists as no-call, filtered or unusable is not known to be REF
        const int chromosome = keyChromosome(key);
        if (chromosome == chromosomeX && !insideXWindow(keyPosition(key)))
            continue;
        merged.keys.push_back(key);
        merged.codes.push_back(makeGenotypeCode(char(base), char(base)));
        ++(chromosome == chromosomeX ? target.xCount : target.count);
    }
    merged.keys.insert(merged.keys.end(), held.keys.begin() + std::ptrdiff_t(h), held.keys.end());
    merged.codes.insert(merged.codes.end(), held.codes.begin() + std::ptrdiff_t(h), held.codes.end());
    merged.keys.shrink_to_fit();
    merged.codes.shrink_to_fit();
    target.byPosition = std::move(merged);
}

namespace {

/// The least a full array grows by, in elements.
constexpr std::size_t smallestGrowth = 1024;

/// The bytes of an rsID ("rs" and eight digits), for a reservation.
constexpr std::size_t typicalNameLength = 10;
constexpr std::size_t namedRowBytes = sizeof(NameMap::Entry) + typicalNameLength;

/// Whether growing an array of capacity elements by growth is worth its copy, which holds the array twice
/// for a moment: a file that leaves a step of less than an eighth is refused rather than copied again and
/// again in ever smaller steps near the bound.
bool worthGrowing(std::size_t capacity, std::size_t growth)
{
    return growth > 0 && growth >= capacity / 8;
}

template <typename Container>
std::size_t capacityBytes(const Container& container)
{
    return container.capacity() * sizeof(typename Container::value_type);
}

} // namespace

GenotypesBuilder::GenotypesBuilder(bool keepNames, bool variantOnly, std::size_t largestKeptBytes)
    : m_keepNames(keepNames)
    , m_variantOnly(variantOnly)
    , m_largestKeptBytes(std::min<std::size_t>(largestKeptBytes, std::numeric_limits<std::uint32_t>::max()))
{
}

std::size_t GenotypesBuilder::keptBytes() const
{
    return capacityBytes(m_keys) + capacityBytes(m_codes) + capacityBytes(m_siteKeys) + capacityBytes(m_siteBases)
         + capacityBytes(m_nameEntries) + capacityBytes(m_nameText);
}

void GenotypesBuilder::refuse() const
{
    throw FileStreamingError::keptTooMuch(m_largestKeptBytes);
}

std::size_t GenotypesBuilder::roomLeft() const
{
    // The last sixty-fourth is not handed out: near the bound each step takes half of what is left, and
    // every step copies its arrays.
    const std::size_t kept = keptBytes() + m_largestKeptBytes / 64;
    return kept < m_largestKeptBytes ? m_largestKeptBytes - kept : 0;
}

template <typename First, typename Second>
void GenotypesBuilder::makeRoomForRow(First& first, Second& second)
{
    if (first.size() < first.capacity() && second.size() < second.capacity())
        return;
    // Both arrays of a row grow together, by doubling but never past the bound: the last step would
    // otherwise reserve up to twice what is allowed. Near the bound a step takes half of what is left, so
    // that the other arrays keep room beside it.
    const std::size_t rowBytes = sizeof(typename First::value_type) + sizeof(typename Second::value_type);
    const std::size_t rows = std::min(std::max(first.capacity(), smallestGrowth), roomLeft() / rowBytes / 2);
    if (!worthGrowing(first.capacity(), rows))
        refuse();
    first.reserve(first.capacity() + rows);
    second.reserve(second.capacity() + rows);
}

template <typename Container>
void GenotypesBuilder::makeRoom(Container& container, std::size_t more)
{
    if (container.capacity() - container.size() >= more)
        return;
    const std::size_t left = roomLeft() / sizeof(typename Container::value_type);
    const std::size_t needed = container.size() + more - container.capacity();
    const std::size_t growth = std::max(needed, std::min(std::max(container.capacity(), smallestGrowth), left / 2));
    if (growth > left || !worthGrowing(container.capacity(), growth))
        refuse();
    container.reserve(container.capacity() + growth);
}

void GenotypesBuilder::reserve(std::size_t rows, bool withSites)
{
    // A hint from the file's size, as far as the bound allows, leaving names their share. Reserving at once
    // spares the copies of growing, each of which holds an array twice for a moment; pages that are never
    // filled are never touched.
    m_expectedRows = rows;
    const std::size_t rowBytes = sizeof(MarkerKey) + sizeof(GenotypeCode)
                               + (withSites ? sizeof(MarkerKey) + sizeof(std::uint8_t) : 0)
                               + (m_keepNames ? namedRowBytes : 0);
    rows = std::min(rows, roomLeft() / rowBytes);
    m_keys.reserve(rows);
    m_codes.reserve(rows);
    if (withSites) {
        m_siteKeys.reserve(rows);
        m_siteBases.reserve(rows);
    }
    if (!m_nameEntries.empty())
        reserveNames();
}

void GenotypesBuilder::reserveNames()
{
    // Names are reserved once the first one comes, since many files name no marker.
    const std::size_t rows = std::min(m_expectedRows, roomLeft() / namedRowBytes);
    m_nameEntries.reserve(rows);
    m_nameText.reserve(rows * typicalNameLength);
}

std::optional<GenotypeCode> GenotypesBuilder::addCall(int chromosome, std::int64_t position, std::string_view bases,
                                                      std::string_view name)
{
    char first = 0, second = 0;
    if (bases.size() == 1) {
        // A single base is a call of a chromosome present once: only a man's X.
        if (chromosome != chromosomeX)
            return std::nullopt;
        first = second = upper(bases[0]);
    } else if (bases.size() == 2) {
        first = upper(bases[0]);
        second = upper(bases[1]);
    } else {
        return std::nullopt;
    }
    if (!isBase(first) || !isBase(second))
        return std::nullopt;
    if (chromosome == chromosomeX && !insideXWindow(position))
        return std::nullopt;
    const auto key = makeMarkerKey(chromosome, position);
    if (!key)
        return std::nullopt;
    const GenotypeCode code = makeGenotypeCode(first, second);
    makeRoomForRow(m_keys, m_codes);
    m_keys.push_back(*key);
    m_codes.push_back(code);
    if (m_keepNames && !name.empty() && name != "." && name.size() <= NameMap::longestName
        && m_nameText.size() + name.size() <= std::numeric_limits<std::uint32_t>::max()) {
        if (m_nameEntries.capacity() == 0)
            reserveNames();
        makeRoom(m_nameEntries, 1);
        makeRoom(m_nameText, name.size());
        m_nameEntries.push_back({*key, std::uint32_t(m_nameText.size()), code, std::uint16_t(name.size())});
        m_nameText.insert(m_nameText.end(), name.begin(), name.end());
    }
    return code;
}

void GenotypesBuilder::addSite(MarkerKey key, char referenceBase)
{
    makeRoomForRow(m_siteKeys, m_siteBases);
    m_siteKeys.push_back(key);
    m_siteBases.push_back(std::uint8_t(referenceBase));
}

Genotypes GenotypesBuilder::finish()
{
    Genotypes genotypes;
    genotypes.isVariantOnly = m_variantOnly;
    genotypes.referenceCalls = m_referenceCalls;

    const auto countKey = [&](MarkerKey key, GenotypeCode firstCode) {
        if (keyChromosome(key) == chromosomeX) {
            ++genotypes.xCount;
            genotypes.xHeterozygous += !isHomozygous(firstCode);
        } else {
            ++genotypes.count;
        }
    };
    GenotypeMap& map = genotypes.byPosition;
    if (strictlyAscending(m_keys)) {
        // Files in genome order, the common case, need neither a sort nor a copy.
        for (std::size_t i = 0; i < m_keys.size(); ++i)
            countKey(m_keys[i], m_codes[i]);
        map.codes = std::move(m_codes);
    } else {
        std::vector<GenotypeCode> codes;
        codes.reserve(m_keys.size());
        forEachKeyRun(m_keys, [&](std::span<const std::uint32_t> entries) {
            codes.push_back(m_codes[entries.back()]);
            countKey(m_keys[entries.front()], m_codes[entries.front()]);
        });
        m_codes = {};
        map.codes = std::move(codes);
    }
    map.keys = std::move(m_keys);
    shrinkWhenWorthIt(map.keys);
    shrinkWhenWorthIt(map.codes);

    SiteList& sites = genotypes.sites;
    if (strictlyAscending(m_siteKeys)) {
        sites.referenceBases = std::move(m_siteBases);
    } else {
        std::vector<std::uint8_t> bases;
        bases.reserve(m_siteKeys.size());
        forEachKeyRun(m_siteKeys, [&](std::span<const std::uint32_t> entries) {
            // The REF of the last usable record of the key; listed only when none was usable.
            std::uint8_t base = 0;
            for (std::uint32_t i : entries)
                if (m_siteBases[i] != 0)
                    base = m_siteBases[i];
            bases.push_back(base);
        });
        m_siteBases = {};
        sites.referenceBases = std::move(bases);
    }
    sites.keys = std::move(m_siteKeys);
    shrinkWhenWorthIt(sites.keys);
    shrinkWhenWorthIt(sites.referenceBases);

    genotypes.byName = NameMap::fromEntries(std::move(m_nameText), std::move(m_nameEntries));
    return genotypes;
}

} // namespace sorvid::AutosomalComparer
