#pragma once
// KitCalls: the autosomal and X calls of loaded raw data as the population engines read them, marker
// keys (chromosome << 32 | 1-based position, X = 23) ascending with their genotype codes (two ASCII
// bases, the smaller in the high byte; a single-base call doubled).

#include "engine/foundation/LoadedContent.h"

#include <cstdint>
#include <vector>

namespace sorvid {

struct KitCalls {
    std::vector<std::uint64_t> keys;
    std::vector<std::uint16_t> codes;
};

/// The calls of a chip file's or a VCF's variant list. A chip genotype is its one or two bases; a VCF
/// genotype is read from the bases its record names ("0/1 (A/G)"). Calls of other chromosomes, of
/// positions outside 1 to 2^32 - 1, no-calls and anything but A, C, G and T are left out; of two calls at
/// one key the later stands.
KitCalls kitCalls(const VariantList& variants);

} // namespace sorvid
