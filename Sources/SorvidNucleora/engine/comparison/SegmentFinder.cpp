#include "engine/comparison/SegmentFinder.h"

#include "engine/coordinates/GeneticMap.h"

#include <cmath>

namespace sorvid::AutosomalComparer {

const std::array<double, 23> lengthCM{286, 269, 223, 214, 204, 193, 187, 170, 168, 181, 159, 175,
                                      126, 119, 141, 134, 128, 118, 108, 108, 62,  73,  180};

const std::array<std::int64_t, 23> lengthBP{
    249'250'621, 243'199'373, 198'022'430, 191'154'276, 180'915'260, 171'115'067, 159'138'663, 146'364'022,
    141'213'431, 135'534'747, 135'006'516, 133'851'895, 115'169'878, 107'349'540, 102'531'392, 90'354'753,
    81'195'210,  78'077'248,  59'128'983,  63'025'520,  48'129'895,  51'304'566,  155'270'560};

double flatRate(int chromosome)
{
    if (chromosome < 1 || chromosome > int(lengthCM.size()))
        return 0;
    const std::size_t i = std::size_t(chromosome - 1);
    return lengthCM[i] / double(lengthBP[i]);
}

double geneticDistance(int chromosome, std::int64_t from, std::int64_t to, const GeneticMap* map)
{
    if (map) {
        const auto a = map->centiMorgan(chromosome, from);
        const auto b = map->centiMorgan(chromosome, to);
        if (a && b)
            return std::abs(*b - *a);
    }
    return double(to - from) * flatRate(chromosome);
}

namespace {

struct SearchRules {
    /// breakIf of every state, asked once a search rather than once a marker.
    std::array<bool, 256> breaks;
    std::size_t window;
    double minCM;
    std::size_t minSNPs;
    const GeneticMap* map;
};

/// Appends the segment of markers [first, last] of list when it passes the tests, in their order.
void judgeRun(int chromosome, const StateList& list, std::size_t first, std::size_t last, const SearchRules& rules,
              std::vector<IBDSegment>& out)
{
    const std::size_t markers = last - first + 1;
    if (markers < rules.minSNPs)
        return;
    const std::int64_t start = list.positions[first];
    const std::int64_t end = list.positions[last];
    const std::int64_t span = end - start;
    if (span < 1)
        return;
    if (double(markers) * 1'000'000.0 / double(span) < minimumMarkersPerMb)
        return;
    const double length = geneticDistance(chromosome, start, end, rules.map);
    if (length < rules.minCM)
        return;
    out.push_back(IBDSegment{QUuid::createUuid(), chromosome, start, end, int(markers), length, std::nullopt});
}

/// Searches the markers [begin, end) of list, a piece without a wide gap. breaking is scratch space.
void searchPiece(int chromosome, const StateList& list, std::size_t begin, std::size_t end, const SearchRules& rules,
                 std::vector<std::size_t>& breaking, std::vector<IBDSegment>& out)
{
    breaking.clear();
    for (std::size_t i = begin; i < end; ++i)
        if (rules.breaks[list.states[i]])
            breaking.push_back(i);

    // A breaking marker is confirmed when its neighbour among the breaking markers, on either side, lies
    // within the window. The confirmed ones cut the piece into runs and belong to none.
    std::size_t runStart = begin;
    for (std::size_t j = 0; j < breaking.size(); ++j) {
        const bool nearPrevious = j > 0 && breaking[j] - breaking[j - 1] <= rules.window;
        const bool nearNext = j + 1 < breaking.size() && breaking[j + 1] - breaking[j] <= rules.window;
        if (!nearPrevious && !nearNext)
            continue;
        if (breaking[j] > runStart)
            judgeRun(chromosome, list, runStart, breaking[j] - 1, rules, out);
        runStart = breaking[j] + 1;
    }
    if (end > runStart)
        judgeRun(chromosome, list, runStart, end - 1, rules, out);
}

} // namespace

std::vector<IBDSegment> segments(const ChromosomeStates& lists, const BreakPredicate& breakIf, int window, double minCM,
                                 int minSNPs, const GeneticMap* map)
{
    SearchRules rules{{}, std::size_t(std::max(window, 0)), minCM, std::size_t(std::max(minSNPs, 0)), map};
    for (std::size_t state = 0; state < rules.breaks.size(); ++state)
        rules.breaks[state] = breakIf(std::uint8_t(state));
    std::vector<IBDSegment> out;
    std::vector<std::size_t> breaking;
    for (const auto& [chromosome, list] : lists) {
        if (chromosome < 1 || chromosome > int(lengthCM.size()))
            continue;
        std::size_t pieceStart = 0;
        for (std::size_t i = 1; i <= list.size(); ++i) {
            if (i < list.size() && list.positions[i] - list.positions[i - 1] <= maximumMarkerGap)
                continue;
            searchPiece(chromosome, list, pieceStart, i, rules, breaking, out);
            pieceStart = i;
        }
    }
    return out;
}

} // namespace sorvid::AutosomalComparer
