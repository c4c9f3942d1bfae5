#include "engine/comparison/Genotypes.h"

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

/// Calls visit(key, entries) for every distinct key in ascending order, with the indexes of the key's
/// entries in keys, in file order.
template <typename Visit>
void forEachKeyRun(const std::vector<MarkerKey>& keys, Visit&& visit)
{
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i + 1;
        while (j < order.size() && keys[order[j]] == keys[order[i]])
            ++j;
        visit(keys[order[i]], std::span<const std::size_t>(order.data() + i, j - i));
        i = j;
    }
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

void NameMap::add(std::string_view name, MarkerKey key, GenotypeCode code)
{
    // Offsets are 32-bit; an arena of 4 GiB of names is far beyond any raw-data file.
    if (m_text.size() + name.size() > std::numeric_limits<std::uint32_t>::max())
        return;
    m_entries.push_back({std::uint32_t(m_text.size()), std::uint32_t(name.size()), key, code});
    m_text.append(name);
}

void NameMap::finish()
{
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [&](const Entry& a, const Entry& b) { return name(a) < name(b); });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (i + 1 < m_entries.size() && name(m_entries[i + 1]) == name(m_entries[i]))
            continue; // the later entry of one name stands
        m_entries[kept++] = m_entries[i];
    }
    m_entries.resize(kept);
    m_entries.shrink_to_fit();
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

GenotypesBuilder::GenotypesBuilder(bool keepNames, bool variantOnly)
    : m_keepNames(keepNames)
    , m_variantOnly(variantOnly)
{
}

void GenotypesBuilder::reserve(std::size_t rows, bool withSites)
{
    m_keys.reserve(rows);
    m_codes.reserve(rows);
    if (withSites) {
        m_siteKeys.reserve(rows);
        m_siteBases.reserve(rows);
    }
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
    m_keys.push_back(*key);
    m_codes.push_back(code);
    if (m_keepNames && !name.empty() && name != ".")
        m_names.add(name, *key, code);
    return code;
}

void GenotypesBuilder::addSite(MarkerKey key, char referenceBase)
{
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
        map.keys = std::move(m_keys);
        map.codes = std::move(m_codes);
    } else {
        map.keys.reserve(m_keys.size());
        map.codes.reserve(m_keys.size());
        forEachKeyRun(m_keys, [&](MarkerKey key, std::span<const std::size_t> entries) {
            map.keys.push_back(key);
            map.codes.push_back(m_codes[entries.back()]);
            countKey(key, m_codes[entries.front()]);
        });
        m_keys = {};
        m_codes = {};
    }
    map.keys.shrink_to_fit();
    map.codes.shrink_to_fit();

    SiteList& sites = genotypes.sites;
    if (strictlyAscending(m_siteKeys)) {
        sites.keys = std::move(m_siteKeys);
        sites.referenceBases = std::move(m_siteBases);
    } else {
        forEachKeyRun(m_siteKeys, [&](MarkerKey key, std::span<const std::size_t> entries) {
            // The REF of the last usable record of the key; listed only when none was usable.
            std::uint8_t base = 0;
            for (std::size_t i : entries)
                if (m_siteBases[i] != 0)
                    base = m_siteBases[i];
            sites.keys.push_back(key);
            sites.referenceBases.push_back(base);
        });
    }
    sites.keys.shrink_to_fit();
    sites.referenceBases.shrink_to_fit();

    m_names.finish();
    genotypes.byName = std::move(m_names);
    return genotypes;
}

} // namespace sorvid::AutosomalComparer
