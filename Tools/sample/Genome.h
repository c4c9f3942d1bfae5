#pragma once
// The invented genome: GRCh37 chromosome lengths, a uniform genetic rate per chromosome, the fixed marker set
// with its invented allele frequencies, the rCRS as the mtDNA reference and invented reference bases of Y.
// Positions are 1-based as in chip files and VCF.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sorvid::sample {

/// Chromosome indexes: 0 to 21 are the autosomes 1 to 22.
constexpr int chromX = 22;
constexpr int chromY = 23;
constexpr int chromMT = 24;
constexpr int chromosomeCount = 25;

struct Chromosome {
    std::string_view name; // as in b37: "1", "X", "Y", "MT"
    std::int64_t lengthBP;
    double lengthCM; // sex-averaged for the autosomes, female for X; 0 for Y and MT, which do not recombine
};

const std::array<Chromosome, chromosomeCount>& chromosomes();

/// Centimorgans of a stretch of bp bases on chromosome c, at the chromosome's uniform rate.
double centiMorgans(int chromosome, std::int64_t bp);

struct Marker {
    std::int64_t position; // 1-based
    std::uint8_t chromosome;
    char ref;
    char alt;
    float altFrequency; // of the founders' population
};

enum class SampleSize { small, real };

/// Markers in genome order; rsIDs are invented as rs1000001, rs1000002, ... in that order.
struct MarkerSet {
    std::vector<Marker> markers;
    std::array<std::size_t, chromosomeCount + 1> begin{}; // markers of chromosome c: [begin[c], begin[c+1])
    /// The Y markers that stand for named Y-SNPs: SNP name to marker index. The reference allele is the
    /// ancestral one, the alternative allele the derived one.
    std::map<std::string, std::size_t> ySNP;

    std::size_t count(int c) const { return begin[std::size_t(c) + 1] - begin[std::size_t(c)]; }
    static std::uint64_t rsNumber(std::size_t index) { return 1000001 + index; }
};

struct Lineages;

/// The same for every seed of one size, so that kits of different runs share their markers. The mtDNA
/// markers include every position where a maternal line carries a substitution (with that base as the
/// alternative allele); the named Y-SNPs of the paternal lines sit on Y markers spread along Y.
MarkerSet makeMarkerSet(SampleSize size, const Lineages& lineages);

/// The mitochondrial reference of 16,569 bases: the rCRS that the build embeds (with its placeholder N at
/// 3107), or, in a build without it, an invented sequence. The MT markers' reference alleles are its bases.
const std::string& mtReference();
constexpr std::int64_t mtLength = 16569;

/// The invented reference base of Y at a 1-based position (a fixed function of the position); at a Y marker the
/// marker's reference allele is used instead.
char yReferenceBase(std::int64_t position);

/// The transition partner of a base (A<->G, C<->T).
char transition(char base);

} // namespace sorvid::sample
