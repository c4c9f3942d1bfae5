#pragma once
// MedicalReport matches one person's DNA against ClinVar: the nuclear genotypes of a chip or VCF file
// against the entries at the same positions, and mitochondrial bases (from chip calls or an aligned
// sequence) against the mitochondrial entries. Each entry whose alternative base the person carries
// gives one finding with the person's genotype and the number of copies. Pure functions; safe on any
// thread.
//
// Keys are marker keys: (chromosome << 32) + 1-based position, chromosomes 1 to 22, X = 23, and 26 for
// the mitochondrial chromosome (rCRS positions). Genotype codes hold the two ASCII bases, the smaller in
// the high byte; a hemizygous call is stored doubled.
//
// The matching is written over the shape of a ClinVar entry rather than one type, so that it takes the
// entries of the main table and of the compact table alike: see ClinVarEntryLike.

#include "engine/haplogroups/ChipHaplogroups.h"
#include "engine/haplogroups/MtSampleProfile.h"
#include "engine/interpretation/StrandAmbiguity.h"

#include <QString>

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sorvid {

/// What the report reads of a ClinVar entry: its place, its two bases (upper-case ASCII), its
/// variation id, gene and review status (texts), its category (an enumeration ordered from pathogenic
/// to other) and the review stars of a status (a static function).
template <class Entry>
concept ClinVarEntryLike = requires(const Entry& entry)
{
    {
        entry.chromosome
        } -> std::convertible_to<std::int64_t>;
    {
        entry.position
        } -> std::convertible_to<std::int64_t>;
    {
        entry.ref
        } -> std::convertible_to<std::uint8_t>;
    {
        entry.alt
        } -> std::convertible_to<std::uint8_t>;
    entry.variationID;
    entry.gene;
    entry.reviewStatus;
    entry.category();
    {
        Entry::stars(entry.reviewStatus)
        } -> std::convertible_to<int>;
};

namespace MedicalReport {
/// An entry's text field as a QString, whichever string type it holds.
inline QString textOf(const QString& text)
{
    return text;
}
inline QString textOf(const std::string& text)
{
    return QString::fromStdString(text);
}
} // namespace MedicalReport

/// A ClinVar entry that the person carries.
template <class Entry>
struct MedicalFindingOf {
    Entry entry;
    /// "A/G" for a nuclear position (the smaller base first), the one base for a mitochondrial one.
    QString genotype;
    /// Alleles that are the entry's alt base: 1 or 2 for nuclear positions, 1 for mitochondrial ones.
    int copies = 0;

    /// Variation id, "#", chromosome, ":", position, then the alt byte's number: "123#7:45665" for
    /// variation 123 at 7:456 with alt A. Unique within one report.
    QString id() const
    {
        return MedicalReport::textOf(entry.variationID) + QLatin1Char('#') + QString::number(entry.chromosome)
             + QLatin1Char(':') + QString::number(entry.position) + QString::number(int(entry.alt));
    }
};

namespace MedicalReport {

/// The key of a mitochondrial position.
constexpr std::uint64_t mtChromosome = 26;
/// The length of the rCRS.
constexpr std::int32_t rcrsLength = 16569;

/// Mitochondrial bases by rCRS position, one ASCII base each.
using MtBases = std::map<std::int32_t, std::uint8_t>;

/// The calls of a chip file turned to the strand of the rCRS: a call that is neither the reference base
/// nor its transition partner (A↔G, C↔T) is taken as read on the other strand and complemented when
/// that makes it one of them. Positions outside the rCRS are dropped.
MtBases mtBases(const ChipUniparentalMarkers& chip);

/// The bases of an aligned sequence: the rCRS base at every covered position, then each substitution
/// of the profile in list order; insertions and deletions change nothing.
MtBases mtBases(const MtSampleProfile& profile);

/// Whether a call a/b (the bytes of a genotype code) carries entry's alt base, and how often: 0 when a
/// base is neither ref nor alt (another base, an indel, a no-call), for the reference homozygote, and for
/// a homozygous alt call at a strand-ambiguous site (A/T or C/G), which a call of the other strand could
/// equally explain.
constexpr int copiesOf(std::uint8_t a, std::uint8_t b, std::uint8_t ref, std::uint8_t alt)
{
    if ((a != ref && a != alt) || (b != ref && b != alt))
        return 0;
    const int copies = int(a == alt) + int(b == alt);
    if (copies == 2 && isStrandAmbiguous(ref, alt))
        return 0;
    return copies;
}

/// Orders findings: category (pathogenic first), review stars (most first), gene in code-point order,
/// chromosome, position; a stable sort keeps the collection order of ties.
template <class Entry>
void sortFindings(std::vector<MedicalFindingOf<Entry>>& findings)
{
    std::stable_sort(findings.begin(), findings.end(), [](const auto& x, const auto& y) {
        const auto cx = static_cast<int>(x.entry.category());
        const auto cy = static_cast<int>(y.entry.category());
        if (cx != cy)
            return cx < cy;
        const int sx = Entry::stars(x.entry.reviewStatus);
        const int sy = Entry::stars(y.entry.reviewStatus);
        if (sx != sy)
            return sx > sy;
        if (x.entry.gene != y.entry.gene)
            return x.entry.gene < y.entry.gene;
        if (x.entry.chromosome != y.entry.chromosome)
            return x.entry.chromosome < y.entry.chromosome;
        return x.entry.position < y.entry.position;
    });
}

/// The findings of one person, sorted. genotypes is any range of (marker key, genotype code) pairs (a
/// map or a sorted array); clinVar maps a marker key to the main table's entries there, in table
/// order; other, when given, has entries(chromosome, position) for the compact table's entries at a
/// place. Candidates of one place are the main table's, then the other table's. The genotypes and the
/// tables must be of one build. No strand flip is tried.
template <class Genotypes, class MainTable, class OtherTable>
auto findings(const Genotypes& genotypes, const MtBases& mt, const MainTable& clinVar, const OtherTable* other)
{
    using Entry = typename MainTable::mapped_type::value_type;
    static_assert(ClinVarEntryLike<Entry>);
    std::vector<MedicalFindingOf<Entry>> found;
    const auto candidates = [&](std::uint64_t key, const auto& visit) {
        if (const auto it = clinVar.find(key); it != clinVar.end())
            for (const Entry& entry : it->second)
                visit(entry);
        if (other)
            for (const Entry& entry : other->entries(int(key >> 32), std::int64_t(key & 0xffffffffu)))
                visit(entry);
    };
    for (const auto& [key, code] : genotypes) {
        const std::uint8_t a = std::uint8_t(std::uint16_t(code) >> 8);
        const std::uint8_t b = std::uint8_t(std::uint16_t(code) & 0xff);
        candidates(std::uint64_t(key), [&](const Entry& entry) {
            if (const int copies = copiesOf(a, b, entry.ref, entry.alt)) {
                const char text[3] = {char(a), '/', char(b)};
                found.push_back({entry, QString::fromLatin1(text, 3), copies});
            }
        });
    }
    for (const auto& [position, base] : mt) {
        candidates((mtChromosome << 32) + std::uint64_t(std::uint32_t(position)), [&](const Entry& entry) {
            if (entry.alt == base)
                found.push_back({entry, QString(QLatin1Char(char(base))), 1});
        });
    }
    sortFindings(found);
    return found;
}

} // namespace MedicalReport

} // namespace sorvid
