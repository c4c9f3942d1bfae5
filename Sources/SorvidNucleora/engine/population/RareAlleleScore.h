#pragma once
// RareAlleleScore: inside one shared segment of two people, the markers at which both carry an allele
// that is rare among all 1000 Genomes samples. Sharing rare alleles speaks for a recent common ancestor
// more than sharing common ones.

#include "engine/population/AlleleFrequencyTable.h"

#include <cstdint>
#include <span>

namespace sorvid::RareAlleleScore {

/// One marker both people were called at: the marker key (chromosome << 32 | 1-based position, GRCh37)
/// and the two genotype codes (two ASCII bases each).
struct Pair {
    std::uint64_t key = 0;
    std::uint16_t a = 0;
    std::uint16_t b = 0;
};

/// An allele whose overall frequency lies below this is rare: ALT when AF < rareFrequency, REF when
/// AF > 1 - rareFrequency. At the table's resolution that is a stored byte of at most 12 or at least 238.
inline constexpr double rareFrequency = 0.05;

/// The pairs inside chromosome:start-end (1-based, both ends inclusive) whose site has a rare allele
/// that both genotypes hold in either byte. pairs in any order; each is looked at once.
int count(std::span<const Pair> pairs, int chromosome, std::int64_t start, std::int64_t end,
          const AlleleFrequencyTable& table);

} // namespace sorvid::RareAlleleScore
