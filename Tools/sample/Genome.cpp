#include "Genome.h"

#include "Random.h"

#include <cmath>

namespace sorvid::sample {

namespace {

// Markers of the small size: dense enough (about 26 per Mb) that a segment search asking for 20 markers per Mb
// and no gap above 1 Mb still sees every true segment; the real size matches a common chip.
constexpr std::size_t smallMarkers = 80000;
constexpr std::size_t realMarkers = 650000;
constexpr std::size_t smallYMarkers = 400, realYMarkers = 2000;
constexpr std::size_t smallMTMarkers = 100, realMTMarkers = 250;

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
        if (chromosome == chromMT) {
            marker.ref = mtReference()[std::size_t(marker.position - 1)];
            marker.alt = transition(marker.ref);
        } else {
            const auto [ref, alt] = allelePair(random);
            marker.ref = ref;
            marker.alt = alt;
        }
        // Haploid lineages carry rarer derived alleles than the autosomes.
        const double low = chromosome >= chromY ? 0.02 : 0.05;
        const double high = chromosome >= chromY ? 0.4 : 0.95;
        marker.altFrequency = float(low + (high - low) * random.uniform());
        set.markers.push_back(marker);
    }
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

MarkerSet makeMarkerSet(SampleSize size)
{
    const bool real = size == SampleSize::real;
    const std::size_t yCount = real ? realYMarkers : smallYMarkers;
    const std::size_t mtCount = real ? realMTMarkers : smallMTMarkers;
    const std::size_t spreadCount = (real ? realMarkers : smallMarkers) - yCount - mtCount;

    // Autosomes and X share one density.
    std::int64_t spreadLength = 0;
    for (int c = 0; c <= chromX; ++c)
        spreadLength += chromosomes()[std::size_t(c)].lengthBP;

    MarkerSet set;
    set.markers.reserve(spreadCount + yCount + mtCount);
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
            spread(set, random, c, mtCount, 1, mtLength);
        }
    }
    set.begin[chromosomeCount] = set.markers.size();
    return set;
}

const std::string& mtReference()
{
    static const std::string sequence = [] {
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
