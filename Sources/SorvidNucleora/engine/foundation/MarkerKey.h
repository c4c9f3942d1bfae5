#pragma once
// The compact encodings of autosomal genotype data.
//
// MarkerKey: chromosome << 32 | position. Chromosomes are 1 to 22 and 23 for X; the position is 1-based,
// at least 1 and below 2^32. Keys in numeric order are in chromosome order, then position order.
//
// GenotypeCode: two ASCII bases, the byte-smaller in the high byte ("GA" and "AG" are both 0x4147). A
// single-base call of a chromosome present once is stored doubled ("A" is 0x4141). One allele is one
// ASCII byte.

#include <cstdint>
#include <optional>

namespace sorvid {

using MarkerKey = std::uint64_t;
using GenotypeCode = std::uint16_t;

/// The number of X among the chromosome numbers of marker keys.
constexpr int chromosomeX = 23;

/// Positions at or above this bound do not fit the low half of a key.
constexpr std::int64_t markerPositionLimit = std::int64_t(1) << 32;

/// The key of a 1-based position on chromosome 1 to 23; none for a position below 1 or at or above
/// markerPositionLimit, so that no position spills into the chromosome half.
constexpr std::optional<MarkerKey> makeMarkerKey(int chromosome, std::int64_t position)
{
    if (chromosome < 1 || chromosome > chromosomeX || position < 1 || position >= markerPositionLimit)
        return std::nullopt;
    return (MarkerKey(chromosome) << 32) | MarkerKey(position);
}

constexpr int keyChromosome(MarkerKey key)
{
    return int(key >> 32);
}

constexpr std::int64_t keyPosition(MarkerKey key)
{
    return std::int64_t(key & 0xFFFFFFFFu);
}

/// The code of two bases in any order.
constexpr GenotypeCode makeGenotypeCode(char first, char second)
{
    const auto a = std::uint8_t(first), b = std::uint8_t(second);
    return a <= b ? GenotypeCode((a << 8) | b) : GenotypeCode((b << 8) | a);
}

constexpr char highBase(GenotypeCode code)
{
    return char(code >> 8);
}

constexpr char lowBase(GenotypeCode code)
{
    return char(code & 0xFF);
}

constexpr bool isHomozygous(GenotypeCode code)
{
    return highBase(code) == lowBase(code);
}

/// The index of a base in "ACGT", either case; -1 for any other byte.
constexpr int baseIndex(char base)
{
    switch (base) {
    case 'A':
    case 'a': return 0;
    case 'C':
    case 'c': return 1;
    case 'G':
    case 'g': return 2;
    case 'T':
    case 't': return 3;
    default: return -1;
    }
}

/// The base on the other strand: A and T, C and G; any other byte unchanged.
constexpr char complementBase(char base)
{
    switch (base) {
    case 'A': return 'T';
    case 'T': return 'A';
    case 'C': return 'G';
    case 'G': return 'C';
    default: return base;
    }
}

/// Both bases complemented and stored again with the smaller high: A/G becomes C/T; A/T stays A/T.
constexpr GenotypeCode complementGenotype(GenotypeCode code)
{
    return makeGenotypeCode(complementBase(highBase(code)), complementBase(lowBase(code)));
}

} // namespace sorvid
