#pragma once
// A site whose two alleles are complementary (A/T or C/G) reads the same on both strands, so a chip
// that reports the other strand cannot be told apart there. Matches that would only hold on one strand
// are left out at such sites.

#include <cstdint>

namespace sorvid {

/// Whether the bases a and b (upper-case ASCII) are A and T, or C and G, in either order.
constexpr bool isStrandAmbiguous(std::uint8_t a, std::uint8_t b)
{
    return (a == 'A' && b == 'T') || (a == 'T' && b == 'A') || (a == 'C' && b == 'G') || (a == 'G' && b == 'C');
}

} // namespace sorvid
