#include "engine/interpretation/MedicalReport.h"

#include "engine/foundation/MarkerKey.h"
#include "engine/haplogroups/PhyloTreeMT.h"
#include "engine/interpretation/ClinVarMainTable.h"
#include "engine/interpretation/ClinVarOtherTable.h"

#include <algorithm>
#include <limits>

namespace sorvid {

QString MedicalFinding::id() const
{
    return QString::fromStdString(entry.variationID) + QLatin1Char('#') + QString::number(entry.chromosome)
         + QLatin1Char(':') + QString::number(entry.position) + QString::number(int(std::uint8_t(entry.alt)));
}

namespace MedicalReport {

namespace {

std::uint8_t transitionPartner(std::uint8_t base)
{
    switch (base) {
    case 'A': return 'G';
    case 'G': return 'A';
    case 'C': return 'T';
    case 'T': return 'C';
    default: return base;
    }
}

} // namespace

MtBases mtBases(const ChipUniparentalMarkers& chip)
{
    const std::string& rcrs = PhyloTreeMT::shared().rcrs;
    const std::int32_t length = std::min<std::int32_t>(rcrsLength, std::int32_t(rcrs.size()));
    MtBases bases;
    for (const auto& [position, call] : chip.mt) {
        if (position < 1 || position > length)
            continue;
        const std::uint8_t reference = std::uint8_t(rcrs[std::size_t(position - 1)]);
        // A chip call at a mitochondrial site differs from the reference by a transition at most, so a
        // call that fits only when complemented was reported on the other strand.
        const auto fits = [&](std::uint8_t base) { return base == reference || base == transitionPartner(reference); };
        std::uint8_t base = call;
        if (!fits(base) && fits(std::uint8_t(complementBase(char(base)))))
            base = std::uint8_t(complementBase(char(base)));
        bases[position] = base;
    }
    return bases;
}

MtBases mtBases(const MtSampleProfile& profile)
{
    const std::string& rcrs = PhyloTreeMT::shared().rcrs;
    const std::int32_t length = std::min<std::int32_t>(rcrsLength, std::int32_t(rcrs.size()));
    MtBases bases;
    for (const std::int32_t position : profile.covered.positions)
        if (position >= 1 && position <= length)
            bases[position] = std::uint8_t(rcrs[std::size_t(position - 1)]);
    for (const std::string& mutation : profile.mutations) {
        const auto parsed = PhyloTreeMT::parse(mutation);
        if (!parsed || parsed->isInsertion || parsed->base == 'd' || parsed->base == 0)
            continue;
        if (parsed->position < 1 || parsed->position > std::numeric_limits<std::int32_t>::max())
            continue;
        bases[std::int32_t(parsed->position)] = parsed->base;
    }
    return bases;
}

void sortFindings(std::vector<MedicalFinding>& findings)
{
    std::stable_sort(findings.begin(), findings.end(), [](const MedicalFinding& x, const MedicalFinding& y) {
        const int cx = ClinVarCategories::rawValue(x.entry.category());
        const int cy = ClinVarCategories::rawValue(y.entry.category());
        if (cx != cy)
            return cx < cy;
        const int sx = ClinVarEntry::stars(x.entry.reviewStatus);
        const int sy = ClinVarEntry::stars(y.entry.reviewStatus);
        if (sx != sy)
            return sx > sy;
        // Byte order of UTF-8 is code-point order.
        if (x.entry.gene != y.entry.gene)
            return x.entry.gene < y.entry.gene;
        if (x.entry.chromosome != y.entry.chromosome)
            return x.entry.chromosome < y.entry.chromosome;
        return x.entry.position < y.entry.position;
    });
}

std::vector<MedicalFinding> findings(const AutosomalComparer::GenotypeMap& genotypes, const MtBases& mt,
                                     const ClinVarMainTable& clinVar, const ClinVarOtherTable* other)
{
    std::vector<MedicalFinding> found;
    const auto candidates = [&](std::int64_t chromosome, std::int64_t position, const auto& visit) {
        for (const ClinVarEntry& entry : clinVar.entries(chromosome, position))
            visit(entry);
        if (other)
            for (const ClinVarEntry& entry : other->entries(chromosome, position))
                visit(entry);
    };
    for (std::size_t i = 0; i < genotypes.size(); ++i) {
        const MarkerKey key = genotypes.keys[i];
        const auto code = std::uint16_t(genotypes.codes[i]);
        const auto a = std::uint8_t(code >> 8);
        const auto b = std::uint8_t(code & 0xff);
        candidates(std::int64_t(key >> 32), std::int64_t(key & 0xffffffffu), [&](const ClinVarEntry& entry) {
            if (const int copies = copiesOf(a, b, std::uint8_t(entry.ref), std::uint8_t(entry.alt))) {
                const char text[3] = {char(a), '/', char(b)};
                found.push_back({entry, QString::fromLatin1(text, 3), copies});
            }
        });
    }
    for (const auto& [position, base] : mt) {
        candidates(std::int64_t(mtChromosome), position, [&](const ClinVarEntry& entry) {
            if (std::uint8_t(entry.alt) == base)
                found.push_back({entry, QString(QLatin1Char(char(base))), 1});
        });
    }
    sortFindings(found);
    return found;
}

} // namespace MedicalReport

} // namespace sorvid
