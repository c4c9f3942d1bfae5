#pragma once
// AutosomalComparer::Genotypes: one raw-data file's autosomal and X genotypes in compact form, the input
// of every comparison and score of autosomal data. Built by one load (GenotypeLoader.h), a plain value
// afterwards; changed only by fillReference and by the lift-over of a comparison.
//
// Everything is kept as flat arrays sorted by marker key (MarkerKey, GenotypeCode in
// engine/foundation/MarkerKey.h), so that two files pair by one merge and a map costs ten bytes a marker.
// Chromosomes are 1 to 22 and 23 for X; Y, mtDNA and every other chromosome never enter a map. Every
// stored code consists of A, C, G and T only.

#include "engine/foundation/ChromosomeNumber.h"
#include "engine/foundation/MarkerKey.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvid::AutosomalComparer {

using sorvid::chromosomeNumber;

/// The part of X outside both pseudo-autosomal regions, in GRCh37 coordinates (1-based, inclusive). Only
/// X positions inside it are read or filled, whatever the file's build.
constexpr std::int64_t xFirstPosition = 2'699'521;
constexpr std::int64_t xLastPosition = 154'931'043;

constexpr bool insideXWindow(std::int64_t position)
{
    return position >= xFirstPosition && position <= xLastPosition;
}

/// Both bytes of a code complemented (A and T, C and G), the smaller high again.
constexpr GenotypeCode complement(GenotypeCode code)
{
    return complementGenotype(code);
}

/// Genotype codes by marker key: keys ascending and distinct, codes[i] the code of keys[i].
struct GenotypeMap {
    std::vector<MarkerKey> keys;
    std::vector<GenotypeCode> codes;

    std::size_t size() const { return keys.size(); }
    bool empty() const { return keys.empty(); }
    std::optional<GenotypeCode> find(MarkerKey key) const;
    bool contains(MarkerKey key) const { return find(key).has_value(); }

    /// From (key, code) pairs in any order; of two pairs with one key the later stands.
    static GenotypeMap fromPairs(std::vector<std::pair<MarkerKey, GenotypeCode>> pairs);

    bool operator==(const GenotypeMap&) const = default;
};

/// Marker names (rsIDs) to the key and code of their call: names distinct, in byte order, their texts
/// in one arena.
class NameMap {
public:
    struct Entry {
        std::uint32_t offset = 0; ///< of the name in the arena
        std::uint32_t length = 0;
        MarkerKey key = 0;
        GenotypeCode code = 0;
    };

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const std::vector<Entry>& entries() const { return m_entries; }
    std::string_view name(const Entry& entry) const { return {m_text.data() + entry.offset, entry.length}; }
    std::optional<std::pair<MarkerKey, GenotypeCode>> find(std::string_view name) const;

    /// Building: add in file order, then finish once; of two entries for one name the later stands.
    void add(std::string_view name, MarkerKey key, GenotypeCode code);
    void finish();

private:
    std::string m_text;
    std::vector<Entry> m_entries;
};

/// The sites a VCF lists, keys ascending and distinct. referenceBases[i] is the REF base (one ASCII byte)
/// of a usable site, or 0 for a site the file lists without a usable record: a no-call, a filtered line,
/// an indel, a call that names a missing allele. A listed site is never filled from another file.
struct SiteList {
    std::vector<MarkerKey> keys;
    std::vector<std::uint8_t> referenceBases;

    std::size_t size() const { return keys.size(); }
    bool contains(MarkerKey key) const;
    /// The REF base of a usable site; none for an unusable or unlisted one.
    std::optional<char> referenceBase(MarkerKey key) const;
};

struct Genotypes {
    /// Marker key to genotype code; the code of the last accepted record of each key.
    GenotypeMap byPosition;
    /// Filled only when the loader was asked to keep names.
    NameMap byName;
    /// Distinct autosomal keys added (chromosomes 1 to 22).
    std::int64_t count = 0;
    /// Distinct X keys added.
    std::int64_t xCount = 0;
    /// X keys whose first accepted call had two different bases.
    std::int64_t xHeterozygous = 0;
    /// VCF only: every site the file lists, with the REF base of the usable ones; empty for chip files.
    SiteList sites;
    /// True for every map read from a VCF, which may list only the sites where the sample differs from
    /// the reference; false for chip files.
    bool isVariantOnly = false;
    /// VCF only: accepted calls homozygous for their REF base. A variant-only file has none.
    std::int64_t referenceCalls = 0;
};

/// Gives target a homozygous-reference call at every usable site of other that target neither holds
/// nor lists, except X sites outside the X window; raises count, or xCount on X, by one for each.
/// byName, sites, isVariantOnly and referenceCalls of target stay as they were.
void fillReference(Genotypes& target, const Genotypes& other);

/// Collects the calls of one file in file order and turns them into a Genotypes value. The loaders and
/// tests feed it; one builder makes one map.
class GenotypesBuilder {
public:
    GenotypesBuilder(bool keepNames, bool variantOnly);

    /// Reserves room for about rows records.
    void reserve(std::size_t rows, bool withSites);

    /// Normalises and stores one call: bases are the call's allele bytes in any case. One byte is taken
    /// only on X and stored doubled; otherwise exactly two bytes of A, C, G, T; on X only positions of the
    /// X window. name is stored under the call when names are kept and it is neither empty nor ".".
    /// Returns the stored code, or none when the call was not taken.
    std::optional<GenotypeCode> addCall(int chromosome, std::int64_t position, std::string_view bases,
                                        std::string_view name);

    /// Records a site of a VCF: its REF base when usable, 0 when listed only.
    void addSite(MarkerKey key, char referenceBase);

    void countReferenceCall() { ++m_referenceCalls; }

    Genotypes finish();

private:
    bool m_keepNames;
    bool m_variantOnly;
    std::vector<MarkerKey> m_keys;
    std::vector<GenotypeCode> m_codes;
    std::vector<MarkerKey> m_siteKeys;
    std::vector<std::uint8_t> m_siteBases;
    NameMap m_names;
    std::int64_t m_referenceCalls = 0;
};

} // namespace sorvid::AutosomalComparer
