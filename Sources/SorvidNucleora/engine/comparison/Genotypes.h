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
    /// Sixteen bytes a name besides its text.
    struct Entry {
        MarkerKey key = 0;
        std::uint32_t offset = 0; ///< of the name in the arena
        GenotypeCode code = 0;
        std::uint16_t length = 0;
    };
    /// Offsets are 32-bit and lengths 16-bit; a longer name is no marker name and is not kept.
    static constexpr std::size_t longestName = 0xFFFF;

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const std::vector<Entry>& entries() const { return m_entries; }
    std::string_view name(const Entry& entry) const { return {m_text.data() + entry.offset, entry.length}; }
    std::optional<std::pair<MarkerKey, GenotypeCode>> find(std::string_view name) const;

    /// From names added in file order: entries[i] names text at its offset and length, offsets ascending.
    /// Sorts the entries in place; of two entries for one name the later stands.
    static NameMap fromEntries(std::vector<char> text, std::vector<Entry> entries);

private:
    std::vector<char> m_text;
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

/// The most one load may keep of a file, in bytes of its arrays' capacity: calls at ten bytes, sites at
/// nine, names at sixteen and their text. A chip of 2.5 million markers loads in some 100 MiB with names,
/// a whole-genome VCF of 5 million sites in some 105 MiB, and 235 MiB with an rsID at every site. A table
/// of tiny lines ("rs1\t1\t1\tAA") inflated a hundredfold from a few MB of gzip kept 10 to 35 bytes for
/// each of some 60 million lines, several GB with the copies of growing and sorting; at the bound such a
/// load is refused below 400 MiB.
constexpr std::size_t largestKeptGenotypeBytes = std::size_t(384) << 20;

/// Collects the calls of one file in file order and turns them into a Genotypes value. The loaders and
/// tests feed it; one builder makes one map.
class GenotypesBuilder {
public:
    /// Past largestKeptBytes of kept arrays the file is refused (FileStreamingError::invalidFormat); the
    /// arrays grow by doubling, but never past the bound. The bound is at most 4 GiB, so that the calls of
    /// one file are counted in 32 bits.
    GenotypesBuilder(bool keepNames, bool variantOnly, std::size_t largestKeptBytes = largestKeptGenotypeBytes);

    /// Reserves room for about rows records, as far as the bound allows.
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

    /// The bytes the builder's arrays hold, by their capacity.
    std::size_t keptBytes() const;

private:
    /// Room for one more row in two arrays of equal size, or the refusal when the bound leaves none.
    template <typename First, typename Second>
    void makeRoomForRow(First& first, Second& second);
    /// Room for more elements in container, or the refusal when the bound leaves none.
    template <typename Container>
    void makeRoom(Container& container, std::size_t more);
    /// The bytes the arrays may still grow by.
    std::size_t roomLeft() const;
    void reserveNames();
    [[noreturn]] void refuse() const;

    bool m_keepNames;
    bool m_variantOnly;
    std::size_t m_largestKeptBytes;
    std::vector<MarkerKey> m_keys;
    std::vector<GenotypeCode> m_codes;
    std::vector<MarkerKey> m_siteKeys;
    std::vector<std::uint8_t> m_siteBases;
    std::vector<NameMap::Entry> m_nameEntries;
    std::vector<char> m_nameText;
    std::size_t m_expectedRows = 0;
    std::int64_t m_referenceCalls = 0;
};

} // namespace sorvid::AutosomalComparer
