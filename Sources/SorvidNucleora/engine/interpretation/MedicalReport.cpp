#include "engine/interpretation/MedicalReport.h"

#include "engine/foundation/MarkerKey.h"
#include "engine/haplogroups/PhyloTreeMT.h"

#include <limits>

namespace sorvid::MedicalReport {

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

} // namespace sorvid::MedicalReport
