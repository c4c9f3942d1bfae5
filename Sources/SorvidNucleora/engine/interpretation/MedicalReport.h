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

#include "engine/comparison/Genotypes.h"
#include "engine/haplogroups/ChipHaplogroups.h"
#include "engine/haplogroups/MtSampleProfile.h"
#include "engine/interpretation/ClinVarEntry.h"
#include "engine/interpretation/StrandAmbiguity.h"

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace sorvid {

class ClinVarMainTable;
class ClinVarOtherTable;

/// A ClinVar entry that the person carries.
struct MedicalFinding {
    ClinVarEntry entry;
    /// "A/G" for a nuclear position (the smaller base first), the one base for a mitochondrial one.
    QString genotype;
    /// Alleles that are the entry's alt base: 1 or 2 for nuclear positions, 1 for mitochondrial ones.
    int copies = 0;

    /// Variation id, "#", chromosome, ":", position, then the alt byte's number: "123#7:45665" for
    /// variation 123 at 7:456 with alt A. Unique within one report.
    QString id() const;

    bool operator==(const MedicalFinding&) const = default;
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
void sortFindings(std::vector<MedicalFinding>& findings);

/// The findings of one person, sorted. Candidates of one place are the main table's entries there, then
/// the compact table's (when given), each in table order. The genotypes and the tables must be of one
/// build. No strand flip is tried. Allocates only for positions that have candidates.
std::vector<MedicalFinding> findings(const AutosomalComparer::GenotypeMap& genotypes, const MtBases& mt,
                                     const ClinVarMainTable& clinVar, const ClinVarOtherTable* other);

} // namespace MedicalReport

} // namespace sorvid
