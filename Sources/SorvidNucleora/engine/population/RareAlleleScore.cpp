#include "engine/population/RareAlleleScore.h"

#include <algorithm>

namespace sorvid::RareAlleleScore {

namespace {

constexpr std::int64_t largestPosition = 0xFFFFFFFFll;

bool holds(std::uint16_t code, char base)
{
    return char(code >> 8) == base || char(code & 0xFF) == base;
}

} // namespace

int count(std::span<const Pair> pairs, int chromosome, std::int64_t start, std::int64_t end,
          const AlleleFrequencyTable& table)
{
    if (chromosome < 1 || chromosome > AlleleFrequencyTable::chromosomeCount)
        return 0;
    // Bounds outside the key's 32 bits would spill into the chromosome half.
    start = std::max<std::int64_t>(start, 1);
    end = std::min(end, largestPosition);
    if (start > end)
        return 0;
    const std::uint64_t low = (std::uint64_t(chromosome) << 32) | std::uint64_t(start);
    const std::uint64_t high = (std::uint64_t(chromosome) << 32) | std::uint64_t(end);
    int shared = 0;
    for (const Pair& pair : pairs) {
        if (pair.key < low || pair.key > high)
            continue;
        const auto site = table.site(chromosome, std::int64_t(pair.key & 0xFFFFFFFFu));
        if (!site)
            continue;
        const double f = site->frequencies[0];
        char rare = 0;
        if (f < rareFrequency)
            rare = site->alt;
        else if (f > 1 - rareFrequency)
            rare = site->ref;
        else
            continue;
        if (holds(pair.a, rare) && holds(pair.b, rare))
            ++shared;
    }
    return shared;
}

} // namespace sorvid::RareAlleleScore
