#pragma once
// The invented family and its simulated inheritance. Every stretch of a person's chromosomes records which
// founder haplotype it came from, so the truth of who shares what follows from the origins alone.
//
// Coordinates of the origin stretches are 0-based and half-open [start, end) over the chromosome; a marker at
// 1-based position p lies in the stretch with start <= p - 1 < end.

#include "ChipLayouts.h"
#include "Genome.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sorvid::sample {

enum class Sex { male, female };

struct Stretch {
    std::int64_t start;
    std::int64_t end;
    int founderHaplotype; // founder index * 2 + 0 or 1
};
using Haploid = std::vector<Stretch>;

struct Person {
    std::string name; // first name, also the person's folder
    std::string surname;
    Sex sex;
    int father = -1; // index into the family, -1 for a founder
    int mother = -1;
    int founder = -1; // founder number for founders, else -1
    ChipLayout layout;

    // chromosomes[c]: two haploids (father's first, then mother's) for the autosomes and a woman's X; the
    // mother's X alone for a man; empty for Y and MT, which follow yFrom and mtFrom.
    std::vector<std::vector<Haploid>> chromosomes;
    int yFrom = -1; // founder haplotype whose Y a man carries; -1 for a woman
    int mtFrom = -1; // founder haplotype whose mtDNA everyone carries
};

struct Family {
    std::vector<Person> people;
    int founderCount = 0;
};

/// The fixed pedigree of three generations with its meioses simulated for seed.
Family simulateFamily(std::uint64_t seed);

/// A person's genotype at every marker: bit 0 and bit 1 are the alternative-allele flags of the first and
/// second copy; bits 2-3 hold the number of copies (0 for a woman's Y, 1 for a man's X and Y and for MT, else 2).
using GenotypeCodes = std::vector<std::uint8_t>;
GenotypeCodes genotypes(const Family& family, int person, const MarkerSet& markers,
                        const std::vector<std::vector<std::uint8_t>>& founderAlleles);
inline int copies(std::uint8_t code)
{
    return code >> 2;
}
inline int altCount(std::uint8_t code)
{
    return (code & 1) + ((code >> 1) & 1);
}

/// Alleles of every founder haplotype at every marker (1 = alternative), drawn from the markers' frequencies.
std::vector<std::vector<std::uint8_t>> drawFounderAlleles(std::uint64_t seed, int founderCount,
                                                          const MarkerSet& markers);

} // namespace sorvid::sample
