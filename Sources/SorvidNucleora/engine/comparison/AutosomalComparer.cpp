#include "engine/comparison/AutosomalComparer.h"

#include "engine/foundation/FileStreamingError.h"
#include "platform/tasks/Error.h"
#include "platform/tasks/TaskPool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

namespace sorvid::AutosomalComparer {

namespace {

// The three searches of a comparison: which state breaks a run, the window within which two breaking
// markers confirm each other, and the smallest segment kept.
constexpr int halfIdenticalWindow = 100;
constexpr int halfIdenticalMinimumSNPs = 200;
constexpr double halfIdenticalMinimumCM = 7.0;
constexpr int fullyIdenticalWindow = 20;
constexpr int fullyIdenticalMinimumSNPs = 200;
constexpr double fullyIdenticalMinimumCM = 5.0;

/// Progress of the file form: A loads up to this fraction, B up to twice it; sorting ends at 0.9.
constexpr double loadShare = 0.4;
constexpr double sortedProgress = 0.9;

void report(const ProgressFn& progress, double fraction)
{
    if (progress)
        progress(fraction);
}

/// Both files loaded side by side, each on its own thread: reading is most of a comparison's time. The
/// two reads share the first 2 × loadShare of the progress; it is reported from the calling thread alone,
/// so a caller's callback is never entered from two threads.
std::pair<Genotypes, Genotypes> loadBoth(const std::filesystem::path& fileA, const std::filesystem::path& fileB,
                                         bool keepNames, const ProgressFn& progress)
{
    std::array<Genotypes, 2> loaded;
    std::array<std::atomic<double>, 2> fractions{};
    const std::thread::id caller = std::this_thread::get_id();
    const std::array<const std::filesystem::path*, 2> files{&fileA, &fileB};
    forEachInParallel(
        2,
        [&](std::size_t index) {
            ProgressFn own;
            if (progress)
                own = [&, index](double fraction) {
                    fractions[index] = fraction;
                    if (std::this_thread::get_id() == caller)
                        progress(loadShare * (fractions[0].load() + fractions[1].load()));
                };
            loaded[index] = load(*files[index], keepNames, own);
        },
        {}, 2);
    return {std::move(loaded[0]), std::move(loaded[1])};
}

/// The states of paired markers by chromosome, and the identity-by-state counts of the autosomes.
struct PairedStates {
    ChromosomeStates autosomes;
    StateList x;
    std::int64_t ibs0 = 0, ibs1 = 0, ibs2 = 0;

    /// The list of a chromosome, with room for markers more.
    StateList& list(int chromosome, std::size_t markers)
    {
        StateList& list = chromosome == chromosomeX ? x : autosomes[chromosome];
        list.positions.reserve(list.size() + markers);
        list.states.reserve(list.size() + markers);
        return list;
    }

    /// One paired marker of list's chromosome; pairs that no true genotypes could form are left out.
    void add(StateList& list, int chromosome, MarkerKey key, GenotypeCode a, GenotypeCode b)
    {
        const auto state = identityByState(a, b);
        if (!state)
            return;
        list.add(keyPosition(key), *state);
        if (chromosome == chromosomeX)
            return;
        ++(*state == 0 ? ibs0 : *state == 1 ? ibs1 : ibs2);
    }
};

/// The end of both forms: the three segment searches and the sums over the paired states; the sexes are
/// left unknown for the caller.
AutosomalComparison analyzeStates(PairedStates& states, std::int64_t countA, std::int64_t countB,
                                  MarkerPairing matchedBy, const GeneticMap* map, const ProgressFn& progress)
{
    AutosomalComparison result;
    result.ibs0 = states.ibs0;
    result.ibs1 = states.ibs1;
    result.ibs2 = states.ibs2;
    const ChromosomeStates& autosomes = states.autosomes;

    const auto opposite = [](std::uint8_t state) { return state == 0; };
    const auto notIdentical = [](std::uint8_t state) { return state < 2; };
    result.halfIdentical =
        segments(autosomes, opposite, halfIdenticalWindow, halfIdenticalMinimumCM, halfIdenticalMinimumSNPs, map);
    result.fullyIdentical = segments(autosomes, notIdentical, fullyIdenticalWindow, fullyIdenticalMinimumCM,
                                     fullyIdenticalMinimumSNPs, map);
    report(progress, 1.0);

    result.overlap = result.ibs0 + result.ibs1 + result.ibs2;
    result.comparableCM = comparableCentiMorgans(autosomes, map);
    ChromosomeStates xOnly;
    result.xOverlap = std::int64_t(states.x.size());
    xOnly.emplace(chromosomeX, std::move(states.x));
    result.xSegments =
        segments(xOnly, opposite, halfIdenticalWindow, halfIdenticalMinimumCM, halfIdenticalMinimumSNPs, map);
    result.xComparableCM = comparableCentiMorgans(xOnly, map);
    result.snpsA = countA;
    result.snpsB = countB;
    result.matchedBy = matchedBy;
    result.geneticMapUsed = map != nullptr;
    return result;
}

/// The second half of the file form: classification, the segment searches and the sums. Sorts pairs by
/// key in place.
AutosomalComparison analyze(std::vector<MarkerPair>& pairs, std::int64_t countA, std::int64_t countB,
                            MarkerPairing matchedBy, const GeneticMap* map, const ProgressFn& progress)
{
    throwIfCancelled();
    // The segment finder needs ascending positions; pairs by name come in name order.
    const auto byKey = [](const MarkerPair& x, const MarkerPair& y) { return x.key < y.key; };
    if (!std::is_sorted(pairs.begin(), pairs.end(), byKey))
        std::stable_sort(pairs.begin(), pairs.end(), byKey);
    report(progress, sortedProgress);

    PairedStates states;
    for (std::size_t i = 0; i < pairs.size();) {
        const int chromosome = keyChromosome(pairs[i].key);
        std::size_t end = i;
        while (end < pairs.size() && keyChromosome(pairs[end].key) == chromosome)
            ++end;
        StateList& list = states.list(chromosome, end - i);
        for (; i < end; ++i)
            states.add(list, chromosome, pairs[i].key, pairs[i].a, pairs[i].b);
    }
    return analyzeStates(states, countA, countB, matchedBy, map, progress);
}

/// The first index of keys[from, size) on a higher chromosome than keys[from].
std::size_t chromosomeEnd(const std::vector<MarkerKey>& keys, std::size_t from)
{
    const MarkerKey next = (MarkerKey(keyChromosome(keys[from])) + 1) << 32;
    return std::size_t(std::lower_bound(keys.begin() + std::ptrdiff_t(from), keys.end(), next) - keys.begin());
}

} // namespace

QString notComparableDetail()
{
    return QStringLiteral("Diese Dateien sind nicht vergleichbar.");
}

std::optional<std::uint8_t> identityByState(GenotypeCode a, GenotypeCode b)
{
    if (a == b)
        return 2;
    const char a1 = highBase(a), a2 = lowBase(a), b1 = highBase(b), b2 = lowBase(b);
    if (a1 == b1 || a2 == b2 || a1 == b2 || a2 == b1)
        return 1;
    if (isHomozygous(a) && isHomozygous(b))
        return 0;
    return std::nullopt;
}

InferredSex inferSex(std::int64_t xCount, std::int64_t xHeterozygous)
{
    if (xCount < minimumXMarkers)
        return InferredSex::unknown;
    const double share = double(xHeterozygous) / double(xCount);
    if (share < maleHeterozygousShare)
        return InferredSex::male;
    if (share > femaleHeterozygousShare)
        return InferredSex::female;
    return InferredSex::unknown;
}

double comparableCentiMorgans(const ChromosomeStates& lists, const GeneticMap* map)
{
    double total = 0;
    for (const auto& [chromosome, list] : lists) {
        const double rate = flatRate(chromosome);
        for (std::size_t i = 1; i < list.size(); ++i) {
            const std::int64_t from = list.positions[i - 1], to = list.positions[i];
            if (to - from <= maximumMarkerGap)
                total += map ? geneticDistance(chromosome, from, to, map) : double(to - from) * rate;
        }
    }
    return total;
}

std::vector<MarkerPair> pairByPosition(const GenotypeMap& a, const GenotypeMap& b)
{
    std::vector<MarkerPair> pairs;
    pairs.reserve(std::min(a.size(), b.size()));
    std::size_t j = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i % pairingCancellationStride == 0)
            throwIfCancelled();
        const MarkerKey key = a.keys[i];
        while (j < b.size() && b.keys[j] < key)
            ++j;
        if (j < b.size() && b.keys[j] == key)
            pairs.push_back({key, a.codes[i], b.codes[j]});
    }
    pairs.shrink_to_fit();
    return pairs;
}

std::vector<MarkerPair> pairByName(const NameMap& a, const NameMap& b)
{
    std::vector<MarkerPair> pairs;
    const auto& x = a.entries();
    const auto& y = b.entries();
    std::size_t j = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (i % pairingCancellationStride == 0)
            throwIfCancelled();
        const std::string_view name = a.name(x[i]);
        while (j < y.size() && b.name(y[j]) < name)
            ++j;
        if (j < y.size() && b.name(y[j]) == name)
            pairs.push_back({x[i].key, x[i].code, y[j].code});
    }
    return pairs;
}

GenotypeMap liftedPositions(const GenotypeMap& map, const LiftFunction& lift)
{
    std::vector<std::pair<MarkerKey, GenotypeCode>> moved;
    moved.reserve(map.size());
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (i % pairingCancellationStride == 0)
            throwIfCancelled();
        const int chromosome = keyChromosome(map.keys[i]);
        const auto lifted = lift(chromosome, keyPosition(map.keys[i]));
        if (!lifted || chromosomeNumber(lifted->chromosome) != chromosome)
            continue;
        const auto key = makeMarkerKey(chromosome, lifted->position);
        if (!key)
            continue;
        moved.emplace_back(*key, lifted->reverse ? complement(map.codes[i]) : map.codes[i]);
    }
    // The source keys were visited in ascending order, so where two land on one key the one of the higher
    // source key stands, whatever order a caller's map had.
    return GenotypeMap::fromPairs(std::move(moved));
}

AutosomalComparison compare(const std::filesystem::path& fileA, const std::filesystem::path& fileB,
                            const LiftFunction& liftB, bool matchByName, const GeneticMap* geneticMap,
                            const RareAlleleCounter& rareAlleles, const ProgressFn& progress)
{
    auto [a, b] = loadBoth(fileA, fileB, false, progress);
    const bool bothVCF = a.isVariantOnly && b.isVariantOnly;

    std::vector<MarkerPair> pairs;
    MarkerPairing matchedBy = MarkerPairing::position;
    bool byName = matchByName;
    bool filled = false;
    if (liftB) {
        b.byPosition = liftedPositions(b.byPosition, liftB);
        matchedBy = MarkerPairing::liftover;
        if (!byName)
            pairs = pairByPosition(a.byPosition, b.byPosition);
    } else {
        // The overlap is judged before any filling: filled files of two builds would meet at each other's
        // sites, an overlap of the filling's own making.
        pairs = pairByPosition(a.byPosition, b.byPosition);
        const std::int64_t smaller = std::min(a.count, b.count);
        byName = byName || std::int64_t(pairs.size()) < smaller / nameFallbackDivisor;
        if (!byName && variantOnlyRule(a, b, pairs.size()) == VariantOnlyRule::filled) {
            // A site that one file lists and the other does not is taken to be homozygous for the
            // reference in the other. fillReference reads only the other file's sites, which filling
            // leaves as loaded.
            fillReference(a, b);
            fillReference(b, a);
            a.sites = {};
            b.sites = {};
            filled = true;
            matchedBy = MarkerPairing::wholeGenomeVCF;
            pairs = pairByPosition(a.byPosition, b.byPosition);
        }
    }
    // Two variant-only files meet only where both differ from the reference, so opposite homozygotes
    // cannot show and strangers would look like parent and child.
    if (bothVCF && !filled && a.referenceCalls == 0 && b.referenceCalls == 0)
        throw FileStreamingError::invalidFormat(notComparableDetail());

    const InferredSex sexA = inferSex(a.xCount, a.xHeterozygous);
    const InferredSex sexB = inferSex(b.xCount, b.xHeterozygous);
    std::int64_t countA = a.count, countB = b.count;
    if (byName) {
        a = {};
        b = {};
        pairs = {};
        const auto [namedA, namedB] = loadBoth(fileA, fileB, true, {});
        pairs = pairByName(namedA.byName, namedB.byName);
        countA = namedA.count;
        countB = namedB.count;
        matchedBy = MarkerPairing::name;
    } else {
        a = {};
        b = {};
    }

    AutosomalComparison result = analyze(pairs, countA, countB, matchedBy, geneticMap, progress);
    result.sexA = sexA;
    result.sexB = sexB;
    // analyze left the pairs sorted by key, so a counter may search them.
    if (rareAlleles)
        for (IBDSegment& segment : result.halfIdentical)
            segment.rareSharedAlleles = rareAlleles(pairs, segment);
    return result;
}

VariantOnlyRule variantOnlyRule(const Genotypes& a, const Genotypes& b, std::size_t pairs)
{
    if (!a.isVariantOnly || !b.isVariantOnly)
        return VariantOnlyRule::asLoaded;
    const std::int64_t smaller = std::min(a.count, b.count);
    if (smaller >= wholeGenomeMinimumCalls && std::int64_t(pairs) >= smaller / nameFallbackDivisor)
        return VariantOnlyRule::filled;
    if (a.referenceCalls == 0 && b.referenceCalls == 0)
        return VariantOnlyRule::refused;
    return VariantOnlyRule::asLoaded;
}

AutosomalComparison compareByPosition(const Genotypes& a, const Genotypes& b, const GeneticMap* geneticMap)
{
    std::size_t pairs = 0;
    if (a.isVariantOnly && b.isVariantOnly)
        pairs = pairByPosition(a.byPosition, b.byPosition).size();
    switch (variantOnlyRule(a, b, pairs)) {
    case VariantOnlyRule::asLoaded: return compare(a, b, MarkerPairing::position, geneticMap);
    case VariantOnlyRule::refused: throw FileStreamingError::invalidFormat(notComparableDetail());
    case VariantOnlyRule::filled: break;
    }
    Genotypes filledA = a, filledB = b;
    fillReference(filledA, b);
    fillReference(filledB, a);
    return compare(filledA, filledB, MarkerPairing::wholeGenomeVCF, geneticMap);
}

AutosomalComparison compare(const Genotypes& a, const Genotypes& b, MarkerPairing matchedBy,
                            const GeneticMap* geneticMap)
{
    // One merge of both maps straight into the states, chromosome by chromosome: the markers pair as in
    // pairByPosition, without a list of the pairs in between.
    const GenotypeMap& x = a.byPosition;
    const GenotypeMap& y = b.byPosition;
    PairedStates states;
    std::size_t i = 0, j = 0;
    std::size_t visited = 0;
    while (i < x.size() && j < y.size()) {
        const int chromosome = keyChromosome(x.keys[i]);
        if (keyChromosome(y.keys[j]) != chromosome) {
            if (y.keys[j] < x.keys[i])
                j = std::size_t(
                    std::lower_bound(y.keys.begin() + std::ptrdiff_t(j), y.keys.end(), MarkerKey(chromosome) << 32)
                    - y.keys.begin());
            else
                i = chromosomeEnd(x.keys, i);
            continue;
        }
        const std::size_t endX = chromosomeEnd(x.keys, i), endY = chromosomeEnd(y.keys, j);
        StateList& list = states.list(chromosome, std::min(endX - i, endY - j));
        for (; i < endX; ++i, ++visited) {
            if (visited % pairingCancellationStride == 0)
                throwIfCancelled();
            const MarkerKey key = x.keys[i];
            while (j < endY && y.keys[j] < key)
                ++j;
            if (j < endY && y.keys[j] == key)
                states.add(list, chromosome, key, x.codes[i], y.codes[j]);
        }
        j = endY;
    }
    throwIfCancelled();
    AutosomalComparison result = analyzeStates(states, a.count, b.count, matchedBy, geneticMap, {});
    result.sexA = inferSex(a.xCount, a.xHeterozygous);
    result.sexB = inferSex(b.xCount, b.xHeterozygous);
    return result;
}

AutosomalComparison compare(std::vector<MarkerPair> pairs, std::int64_t countA, std::int64_t countB,
                            MarkerPairing matchedBy, const GeneticMap* geneticMap)
{
    return analyze(pairs, countA, countB, matchedBy, geneticMap, {});
}

} // namespace sorvid::AutosomalComparer
