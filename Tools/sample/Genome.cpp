#include "Genome.h"

#include "Lineages.h"
#include "Random.h"
#include "engine/haplogroups/PhyloTreeMT.h"

#include <cmath>
#include <set>
#include <stdexcept>

namespace sorvid::sample {

namespace {

// Markers of the small size: dense enough (about 26 per Mb) that a segment search asking for 20 markers per Mb
// and no gap above 1 Mb still sees every true segment; the real size matches a common chip.
constexpr std::size_t smallMarkers = 80000;
constexpr std::size_t realMarkers = 650000;
constexpr std::size_t smallYMarkers = 400, realYMarkers = 2000;
constexpr std::size_t smallMTMarkers = 120, realMTMarkers = 250;
// Beside the positions where the family's maternal lines differ, a chip reads at least this many others.
constexpr std::size_t fewestPlainMTMarkers = 20;

// Markers keep this distance from the ends of a chromosome.
constexpr std::int64_t endMargin = 10000;
// The male-specific region of Y in GRCh37, outside both pseudo-autosomal regions; X markers likewise avoid them.
constexpr std::int64_t yFirst = 2700000, yLast = 28800000;
constexpr std::int64_t xFirst = 2700000, xLast = 154900000;

constexpr std::uint64_t markerSeed = 0x5EED0F4A3C1D2B00ull;
constexpr std::uint64_t mtSeed = 0x0A11CE5EED16569Full;

const char bases[4] = {'A', 'C', 'G', 'T'};

// Transitions are about twice as common as transversions among real SNPs.
std::pair<char, char> allelePair(Random& random)
{
    static const std::pair<char, char> pairs[] = {{'A', 'G'}, {'C', 'T'}, {'G', 'A'}, {'T', 'C'}, {'A', 'C'},
                                                  {'G', 'T'}, {'C', 'A'}, {'T', 'G'}, {'A', 'G'}, {'C', 'T'}};
    return pairs[random.below(std::size(pairs))];
}

void spread(MarkerSet& set, Random& random, int chromosome, std::size_t count, std::int64_t first, std::int64_t last)
{
    // One marker in each of count equal cells, away from the cell borders: sorted, distinct and without wide gaps.
    const double cell = double(last - first) / double(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double offset = 0.1 + 0.8 * random.uniform();
        Marker marker{};
        marker.chromosome = std::uint8_t(chromosome);
        marker.position = first + std::int64_t(std::floor((double(i) + offset) * cell));
        const auto [ref, alt] = allelePair(random);
        marker.ref = ref;
        marker.alt = alt;
        // Haploid lineages carry rarer derived alleles than the autosomes.
        const double low = chromosome >= chromY ? 0.02 : 0.05;
        const double high = chromosome >= chromY ? 0.4 : 0.95;
        marker.altFrequency = float(low + (high - low) * random.uniform());
        set.markers.push_back(marker);
    }
}

// The mtDNA markers beside those of the lines' substitutions.
std::size_t plainMTCount(std::size_t count, std::size_t substitutions)
{
    return std::max(fewestPlainMTMarkers, count > substitutions ? count - substitutions : 0);
}

// The mtDNA markers: every position where a maternal line carries a substitution, the derived base as the
// alternative allele, and plain positions spread between them (alternative allele the transition), away from
// the lines' other differences and the reference's placeholder N.
void spreadMT(MarkerSet& set, Random& random, std::size_t plain, const Lineages& lineages)
{
    const std::string& reference = mtReference();
    const std::set<std::int64_t> touched = lineages.mtTouched();
    std::map<std::int64_t, char> alt = lineages.mtSubstitutions();
    auto free = [&](std::int64_t p) {
        return p >= 1 && p <= mtLength && !touched.count(p) && !alt.count(p) && reference[std::size_t(p - 1)] != 'N';
    };
    const double cell = double(mtLength) / double(plain);
    for (std::size_t i = 0; i < plain; ++i) {
        const std::int64_t drawn = 1 + std::int64_t(std::floor((double(i) + 0.1 + 0.8 * random.uniform()) * cell));
        // The nearest free position, trying after the drawn one first.
        std::int64_t position = drawn;
        for (std::int64_t step = 1; !free(position) && step < mtLength; ++step)
            position = free(drawn + step) ? drawn + step : drawn - step;
        if (!free(position))
            throw std::runtime_error("no room for the mtDNA markers");
        alt.emplace(position, transition(reference[std::size_t(position - 1)]));
    }
    const double lines = double(std::max<std::size_t>(lineages.mt.size(), 1));
    for (const auto& [position, base] : alt) {
        Marker marker{};
        marker.chromosome = std::uint8_t(chromMT);
        marker.position = position;
        marker.ref = reference[std::size_t(position - 1)];
        marker.alt = base;
        std::size_t carriers = 0;
        for (const MtLine& line : lineages.mt)
            carriers += carries(line.mutations(), position, base) ? 1 : 0;
        marker.altFrequency = float(double(carriers) / lines);
        set.markers.push_back(marker);
    }
}

// Spreads the lines' named Y-SNPs over the Y markers at an even stride, on odd offsets from the first Y marker
// (the reads of Y windows already sit on every tenth or twentieth).
void nameYMarkers(MarkerSet& set, const Lineages& lineages)
{
    const std::vector<std::string> names = lineages.ySNPNames();
    const std::size_t first = set.begin[chromY], count = set.count(chromY);
    if (names.empty())
        return;
    const std::size_t stride = std::max<std::size_t>(2, ((count - 1) / names.size()) & ~std::size_t(1));
    if (1 + stride * (names.size() - 1) >= count)
        throw std::runtime_error("too few Y markers for the named Y-SNPs of the paternal lines");
    for (std::size_t k = 0; k < names.size(); ++k)
        set.ySNP[names[k]] = first + 1 + stride * k;
}

} // namespace

const std::array<Chromosome, chromosomeCount>& chromosomes()
{
    static const std::array<Chromosome, chromosomeCount> table = {{
        {"1", 249250621, 286},  {"2", 243199373, 269},  {"3", 198022430, 223},  {"4", 191154276, 214},
        {"5", 180915260, 204},  {"6", 171115067, 193},  {"7", 159138663, 187},  {"8", 146364022, 170},
        {"9", 141213431, 168},  {"10", 135534747, 181}, {"11", 135006516, 159}, {"12", 133851895, 175},
        {"13", 115169878, 126}, {"14", 107349540, 119}, {"15", 102531392, 141}, {"16", 90354753, 134},
        {"17", 81195210, 128},  {"18", 78077248, 118},  {"19", 59128983, 108},  {"20", 63025520, 108},
        {"21", 48129895, 62},   {"22", 51304566, 73},   {"X", 155270560, 180},  {"Y", 59373566, 0},
        {"MT", 16569, 0},
    }};
    return table;
}

double centiMorgans(int chromosome, std::int64_t bp)
{
    const Chromosome& c = chromosomes()[std::size_t(chromosome)];
    return double(bp) * c.lengthCM / double(c.lengthBP);
}

MarkerSet makeMarkerSet(SampleSize size, const Lineages& lineages)
{
    const bool real = size == SampleSize::real;
    const std::size_t yCount = real ? realYMarkers : smallYMarkers;
    const std::size_t mtSubstitutions = lineages.mtSubstitutions().size();
    const std::size_t mtPlain = plainMTCount(real ? realMTMarkers : smallMTMarkers, mtSubstitutions);
    const std::size_t spreadCount = (real ? realMarkers : smallMarkers) - yCount - mtSubstitutions - mtPlain;

    // Autosomes and X share one density.
    std::int64_t spreadLength = 0;
    for (int c = 0; c <= chromX; ++c)
        spreadLength += chromosomes()[std::size_t(c)].lengthBP;

    MarkerSet set;
    set.markers.reserve(spreadCount + yCount + mtSubstitutions + mtPlain);
    Random random(markerSeed, Stream::markers, real ? 1 : 0);
    std::size_t placed = 0;
    for (int c = 0; c < chromosomeCount; ++c) {
        set.begin[std::size_t(c)] = set.markers.size();
        const std::int64_t length = chromosomes()[std::size_t(c)].lengthBP;
        if (c < chromX) {
            const std::size_t count = std::size_t(double(spreadCount) * double(length) / double(spreadLength));
            spread(set, random, c, count, endMargin, length - endMargin);
            placed += count;
        } else if (c == chromX) {
            spread(set, random, c, spreadCount - placed, xFirst, xLast);
        } else if (c == chromY) {
            spread(set, random, c, yCount, yFirst, yLast);
        } else {
            spreadMT(set, random, mtPlain, lineages);
        }
    }
    set.begin[chromosomeCount] = set.markers.size();
    nameYMarkers(set, lineages);
    return set;
}

const std::string& mtReference()
{
    static const std::string sequence = [] {
        if (const std::string& rcrs = PhyloTreeMT::shared().rcrs; std::int64_t(rcrs.size()) == mtLength)
            return rcrs;
        Random random(mtSeed, Stream::markers, 99);
        std::string bases16569;
        bases16569.reserve(std::size_t(mtLength));
        // About 44 % G+C, as in human mtDNA.
        for (std::int64_t i = 0; i < mtLength; ++i) {
            const double u = random.uniform();
            bases16569.push_back(u < 0.31 ? 'A' : u < 0.56 ? 'T' : u < 0.87 ? 'C' : 'G');
        }
        return bases16569;
    }();
    return sequence;
}

char yReferenceBase(std::int64_t position)
{
    return bases[mix64(std::uint64_t(position) ^ 0x59AA59AA00000000ull) & 3];
}

char transition(char base)
{
    switch (base) {
    case 'A': return 'G';
    case 'G': return 'A';
    case 'C': return 'T';
    default: return 'C';
    }
}

} // namespace sorvid::sample
