#pragma once
// The segment finder: per chromosome, a position-ordered list of marker states becomes the long runs at
// which two people agree. One rule set serves every search; they differ in which state breaks a run and
// in their thresholds. An isolated breaking marker (mostly a genotyping error) never ends a run: a
// breaking marker counts only when another lies within `window` markers of it. No run spans a gap of
// more than 1,000,000 bp between neighbouring markers.
//
// Positions are 1-based. Lengths in centiMorgans come from a genetic map when one is given and knows
// both ends, else from the chromosome's flat rate lengthCM / lengthBP (GRCh37 lengths, used for either
// build).

#include "engine/comparison/IBDSegment.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace sorvid {
class GeneticMap;
}

namespace sorvid::AutosomalComparer {

/// Genetic lengths (cM) and GRCh37 lengths (bp) of chromosomes 1 to 22 and X, at index chromosome - 1.
extern const std::array<double, 23> lengthCM;
extern const std::array<std::int64_t, 23> lengthBP;

/// centiMorgans per base pair of chromosome 1 to 23; 0 for any other number.
double flatRate(int chromosome);

/// The markers of one chromosome: positions ascending, with the state of each (for a comparison the
/// identity-by-state class 0, 1 or 2; for a haplotype 0 or 1).
struct StateList {
    std::vector<std::int64_t> positions;
    std::vector<std::uint8_t> states;

    void add(std::int64_t position, std::uint8_t state)
    {
        positions.push_back(position);
        states.push_back(state);
    }
    std::size_t size() const { return positions.size(); }
    bool empty() const { return positions.empty(); }
};

/// Chromosome number to its list; searched in ascending chromosome order.
using ChromosomeStates = std::map<int, StateList>;

/// Whether a marker of this state breaks a run; a function of the state alone, asked once per state value.
using BreakPredicate = std::function<bool(std::uint8_t state)>;

/// Neighbouring markers further apart than this fall into separate pieces, each searched alone.
constexpr std::int64_t maximumMarkerGap = 1'000'000;
/// The fewest markers per million base pairs a segment must have.
constexpr double minimumMarkersPerMb = 20.0;

/// The segments of every list, chromosome by chromosome and within one in position order. A run becomes
/// a segment when it has at least minSNPs markers, spans at least 1 bp, holds at least 20 markers per Mb
/// and is at least minCM long. Chromosomes outside 1 to 23 are ignored. map may be null.
std::vector<IBDSegment> segments(const ChromosomeStates& lists, const BreakPredicate& breakIf, int window, double minCM,
                                 int minSNPs, const GeneticMap* map);

/// The genetic distance between two positions of a chromosome: |cM(to) - cM(from)| from the map when
/// it knows both, else (to - from) times the flat rate.
double geneticDistance(int chromosome, std::int64_t from, std::int64_t to, const GeneticMap* map);

} // namespace sorvid::AutosomalComparer
