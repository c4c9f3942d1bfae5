#include "engine/multicomparison/MultiComparisonEngine.h"

#include "engine/comparison/AutosomalComparer.h"
#include "engine/comparison/GenotypeLoader.h"
#include "engine/coordinates/LiftOverChain.h"
#include "engine/intake/CompareCategory.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/TaskPool.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <set>
#include <string>
#include <thread>

namespace sorvid::MultiComparisonEngine {

using AutosomalComparer::GenotypeMap;
using AutosomalComparer::Genotypes;

namespace {

// Shares of a run: reading ends at 0.4, the pairs at 0.8, the trios at 1.
constexpr double loadingShare = 0.4;
constexpr double pairsEnd = 0.8;

void report(const ProgressCallback& progress, double fraction, const char* key, const QString& detail)
{
    if (progress)
        progress(MultiProgress{fraction, key, detail});
}

QString stepDetail(std::size_t done, std::size_t total)
{
    return QString::number(done) + QStringLiteral(" / ") + QString::number(total);
}

/// (key, value) pairs in any order to ascending keys, every key that occurs more than once dropped.
template <class Value>
void keepUnique(std::vector<std::pair<MarkerKey, Value>>& moved, std::vector<MarkerKey>& keys,
                std::vector<Value>& values)
{
    const auto byKey = [](const auto& x, const auto& y) { return x.first < y.first; };
    // Without a chain the markers keep the ascending order of the map they came from.
    if (!std::is_sorted(moved.begin(), moved.end(), byKey))
        std::sort(moved.begin(), moved.end(), byKey);
    keys.clear();
    values.clear();
    keys.reserve(moved.size());
    values.reserve(moved.size());
    for (std::size_t i = 0; i < moved.size();) {
        std::size_t end = i + 1;
        while (end < moved.size() && moved[end].first == moved[i].first)
            ++end;
        if (end == i + 1) {
            keys.push_back(moved[i].first);
            values.push_back(moved[i].second);
        }
        i = end;
    }
}

/// The GRCh37 autosome key of a marker, through chain when there is one; none when it cannot be placed.
/// reverse tells whether the marker's bases must be complemented.
std::optional<MarkerKey> placed(MarkerKey key, const LiftOverChain* chain, bool& reverse)
{
    const int chromosome = keyChromosome(key);
    if (chromosome < 1 || chromosome > 22)
        return std::nullopt;
    std::int64_t position = keyPosition(key);
    reverse = false;
    if (chain) {
        const std::string name = std::to_string(chromosome);
        const auto lifted = chain->lift(std::string_view(name), position);
        if (!lifted || lifted->chromosome != QString::fromStdString(name))
            return std::nullopt;
        position = lifted->position;
        reverse = lifted->reverse;
    }
    if (position < 1 || position > AutosomalComparer::lengthBP[std::size_t(chromosome - 1)])
        return std::nullopt;
    return makeMarkerKey(chromosome, position);
}

/// A forward-only lookup in a map for ascending keys, starting at the first key not below from.
class MapCursor {
public:
    MapCursor(const GenotypeMap& map, MarkerKey from)
        : m_keys(map.keys.data())
        , m_codes(map.codes.data())
        , m_end(map.keys.size())
        , m_at(std::size_t(std::lower_bound(map.keys.begin(), map.keys.end(), from) - map.keys.begin()))
    {
    }

    /// The code of key, which is not below any key asked before.
    std::optional<GenotypeCode> find(MarkerKey key)
    {
        while (m_at < m_end && m_keys[m_at] < key)
            ++m_at;
        if (m_at < m_end && m_keys[m_at] == key)
            return m_codes[m_at];
        return std::nullopt;
    }

private:
    const MarkerKey* m_keys;
    const GenotypeCode* m_codes;
    std::size_t m_end;
    std::size_t m_at;
};

/// The part of a map and its listed sites between two keys (inclusive), flags kept.
Genotypes slice(const Genotypes& g, MarkerKey low, MarkerKey high)
{
    Genotypes part;
    const auto& keys = g.byPosition.keys;
    const auto from = std::lower_bound(keys.begin(), keys.end(), low) - keys.begin();
    const auto to = std::upper_bound(keys.begin(), keys.end(), high) - keys.begin();
    part.byPosition.keys.assign(keys.begin() + from, keys.begin() + to);
    part.byPosition.codes.assign(g.byPosition.codes.begin() + from, g.byPosition.codes.begin() + to);
    const auto& sites = g.sites.keys;
    const auto s0 = std::lower_bound(sites.begin(), sites.end(), low) - sites.begin();
    const auto s1 = std::upper_bound(sites.begin(), sites.end(), high) - sites.begin();
    part.sites.keys.assign(sites.begin() + s0, sites.begin() + s1);
    part.sites.referenceBases.assign(g.sites.referenceBases.begin() + s0, g.sites.referenceBases.begin() + s1);
    part.count = std::int64_t(part.byPosition.size());
    part.isVariantOnly = g.isVariantOnly;
    part.referenceCalls = g.referenceCalls;
    return part;
}

} // namespace

namespace {

std::shared_ptr<const LiftOverChain> chainFor(GenomeBuild build, const ComparisonEngine::ChainProvider& chains)
{
    if (build != GenomeBuild::grch38)
        return nullptr;
    auto chain = chains ? chains(GenomeBuild::grch38) : nullptr;
    if (!chain)
        throw MultiComparisonError("multi.missingChain");
    return chain;
}

/// Keeps, in place, the entries whose key lies on a GRCh37 autosome: without a chain every kept marker
/// keeps its key, so the arrays stay ascending and distinct.
template <class Value>
void keepAutosomes(std::vector<MarkerKey>& keys, std::vector<Value>& values)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i % cancellationStride == 0)
            throwIfCancelled();
        bool reverse = false;
        if (placed(keys[i], nullptr, reverse)) {
            keys[kept] = keys[i];
            values[kept] = values[i];
            ++kept;
        }
    }
    keys.resize(kept);
    values.resize(kept);
}

/// GRCh37 genotypes: only the autosome markers are kept, in the arrays they came in.
Genotypes keptOnAutosomes(Genotypes&& genotypes)
{
    Genotypes out;
    out.byPosition = std::move(genotypes.byPosition);
    keepAutosomes(out.byPosition.keys, out.byPosition.codes);
    out.sites = std::move(genotypes.sites);
    keepAutosomes(out.sites.keys, out.sites.referenceBases);
    out.count = std::int64_t(out.byPosition.size());
    out.isVariantOnly = genotypes.isVariantOnly;
    out.referenceCalls = genotypes.referenceCalls;
    return out;
}

/// GRCh38 genotypes moved through chain.
Genotypes lifted(const Genotypes& genotypes, const LiftOverChain& chain)
{
    Genotypes out;
    const GenotypeMap& in = genotypes.byPosition;
    std::vector<std::pair<MarkerKey, GenotypeCode>> moved;
    moved.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (i % cancellationStride == 0)
            throwIfCancelled();
        bool reverse = false;
        if (const auto key = placed(in.keys[i], &chain, reverse))
            moved.emplace_back(*key, reverse ? AutosomalComparer::complement(in.codes[i]) : in.codes[i]);
    }
    keepUnique(moved, out.byPosition.keys, out.byPosition.codes);

    const AutosomalComparer::SiteList& sites = genotypes.sites;
    std::vector<std::pair<MarkerKey, std::uint8_t>> movedSites;
    movedSites.reserve(sites.size());
    for (std::size_t i = 0; i < sites.size(); ++i) {
        if (i % cancellationStride == 0)
            throwIfCancelled();
        bool reverse = false;
        if (const auto key = placed(sites.keys[i], &chain, reverse)) {
            const std::uint8_t base = sites.referenceBases[i];
            movedSites.emplace_back(*key, reverse && base ? std::uint8_t(complementBase(char(base))) : base);
        }
    }
    keepUnique(movedSites, out.sites.keys, out.sites.referenceBases);

    out.count = std::int64_t(out.byPosition.size());
    out.isVariantOnly = genotypes.isVariantOnly;
    out.referenceCalls = genotypes.referenceCalls;
    return out;
}

} // namespace

Genotypes normalize(const Genotypes& genotypes, GenomeBuild build, const ComparisonEngine::ChainProvider& chains)
{
    if (const auto chain = chainFor(build, chains))
        return lifted(genotypes, *chain);
    Genotypes copy;
    copy.byPosition = genotypes.byPosition;
    copy.sites = genotypes.sites;
    copy.isVariantOnly = genotypes.isVariantOnly;
    copy.referenceCalls = genotypes.referenceCalls;
    return keptOnAutosomes(std::move(copy));
}

Genotypes normalize(Genotypes&& genotypes, GenomeBuild build, const ComparisonEngine::ChainProvider& chains)
{
    if (const auto chain = chainFor(build, chains))
        return lifted(genotypes, *chain);
    return keptOnAutosomes(std::move(genotypes));
}

std::uint8_t alleleMask(GenotypeCode code)
{
    const auto bit = [](char base) -> std::uint8_t {
        const int index = baseIndex(base);
        return index >= 0 && base >= 'A' && base <= 'Z' ? std::uint8_t(1u << index) : 0;
    };
    return std::uint8_t(bit(highBase(code)) | bit(lowBase(code)));
}

std::vector<IBDSegment> intersect(const std::vector<IBDSegment>& a, const std::vector<IBDSegment>& b)
{
    std::vector<IBDSegment> result;
    if (a.empty())
        return result;
    std::size_t i = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
        while (a[i].chromosome < b[j].chromosome)
            if (++i == a.size())
                return result;
        while (a[i].chromosome == b[j].chromosome) {
            const std::int64_t start = std::max(a[i].start, b[j].start);
            const std::int64_t end = std::min(a[i].end, b[j].end);
            if (start < end) {
                IBDSegment overlap;
                overlap.id = QUuid::createUuid();
                overlap.chromosome = a[i].chromosome;
                overlap.start = start;
                overlap.end = end;
                result.push_back(overlap);
            }
            if (b[j].end < a[i].end)
                break;
            if (++i == a.size())
                return result;
        }
    }
    return result;
}

std::vector<IBDSegment> jointSegments(const IBDSegment& candidate, const std::vector<MarkerKey>& keys,
                                      const GenotypeMap& a, const GenotypeMap& b, const GenotypeMap& c,
                                      const GeneticMap* map)
{
    std::vector<IBDSegment> result;
    const int chromosome = candidate.chromosome;
    const MarkerKey low = (MarkerKey(chromosome) << 32) | MarkerKey(candidate.start);
    const MarkerKey high = (MarkerKey(chromosome) << 32) | MarkerKey(candidate.end);
    // The run holds the markers with a common base since the last break; count numbers them. A piece
    // reaches from one of its markers at which all three are heterozygous to another, and ends where
    // jointMaximumWithoutAllHeterozygous markers in a row are not: that piece, not the run, is tested.
    int count = 0;
    std::int64_t last = 0;
    int heterozygous = 0, firstOrdinal = 0, lastOrdinal = 0;
    std::int64_t firstHeterozygous = 0, lastHeterozygous = 0;
    const auto closePiece = [&] {
        if (heterozygous > 0) {
            const int markers = lastOrdinal - firstOrdinal + 1;
            const std::int64_t span = lastHeterozygous - firstHeterozygous;
            const double cM = AutosomalComparer::geneticDistance(chromosome, firstHeterozygous, lastHeterozygous, map);
            if (markers >= jointMinimumSNPs && cM >= jointMinimumCM && span >= 1
                && double(markers) * 1'000'000.0 / double(span) >= AutosomalComparer::minimumMarkersPerMb
                && heterozygous >= jointMinimumAllHeterozygous
                && std::int64_t(heterozygous) * 1000 >= std::int64_t(jointMinimumAllHeterozygousPerMille) * markers) {
                IBDSegment segment;
                segment.id = QUuid::createUuid();
                segment.chromosome = chromosome;
                segment.start = firstHeterozygous;
                segment.end = lastHeterozygous;
                segment.snps = markers;
                segment.centiMorgan = cM;
                result.push_back(segment);
            }
        }
        heterozygous = 0;
    };
    const auto close = [&] {
        closePiece();
        count = 0;
    };
    if (a.empty() || b.empty() || c.empty())
        return result;
    // The walked keys ascend, so each map is followed by a cursor that only moves forward: one merge of
    // four sorted arrays instead of three searches a marker.
    MapCursor inA(a, low), inB(b, low), inC(c, low);
    for (auto i = std::size_t(std::lower_bound(keys.begin(), keys.end(), low) - keys.begin()); i < keys.size(); ++i) {
        if (i % cancellationStride == 0)
            throwIfCancelled();
        const MarkerKey key = keys[i];
        if (key > high)
            break;
        const auto ca = inA.find(key), cb = inB.find(key), cc = inC.find(key);
        if (!ca || !cb || !cc)
            continue;
        const std::int64_t position = keyPosition(key);
        if (count > 0 && position - last > AutosomalComparer::maximumMarkerGap)
            close();
        const std::uint8_t ma = alleleMask(*ca), mb = alleleMask(*cb), mc = alleleMask(*cc);
        if (ma & mb & mc) {
            ++count;
            last = position;
            if (std::popcount(ma) == 2 && std::popcount(mb) == 2 && std::popcount(mc) == 2) {
                if (heterozygous++ == 0) {
                    firstOrdinal = count;
                    firstHeterozygous = position;
                }
                lastOrdinal = count;
                lastHeterozygous = position;
            } else if (heterozygous > 0 && count - lastOrdinal >= jointMaximumWithoutAllHeterozygous) {
                closePiece();
            }
        } else {
            close();
        }
    }
    close();
    return result;
}

MultiComparisonResult analyze(const std::vector<MultiParticipant>& participants,
                              const std::vector<Genotypes>& genotypes, const GeneticMap* geneticMap,
                              const ProgressCallback& progress, std::size_t threads)
{
    const std::size_t n = participants.size();
    const std::size_t pairCount = n * (n - 1) / 2;
    const std::size_t trioCount = n >= 3 ? n * (n - 1) * (n - 2) / 6 : 0;
    MultiComparisonResult result;
    result.participants = participants;

    // Pairs in result order; each item writes only its own slot, so the result does not depend on which
    // thread ran which pair.
    struct PairSlot {
        std::size_t a = 0, b = 0;
        AutosomalComparison comparison;
        bool filled = false; ///< filled from each other under the variant-only rule
    };
    std::vector<PairSlot> pairSlots;
    pairSlots.reserve(pairCount);
    for (std::size_t a = 0; a + 1 < n; ++a)
        for (std::size_t b = a + 1; b < n; ++b)
            pairSlots.push_back({a, b, {}, false});
    forEachInParallel(
        pairCount,
        [&](std::size_t index) {
            throwIfCancelled();
            PairSlot& slot = pairSlots[index];
            const Genotypes& ga = genotypes[slot.a];
            const Genotypes& gb = genotypes[slot.b];
            if (ga.isVariantOnly && gb.isVariantOnly) {
                const std::size_t met = AutosomalComparer::pairByPosition(ga.byPosition, gb.byPosition).size();
                const auto rule = AutosomalComparer::variantOnlyRule(ga, gb, met);
                if (rule == AutosomalComparer::VariantOnlyRule::refused)
                    throw MultiComparisonError("multi.notComparable", participants[slot.a].file.name
                                                                          + QStringLiteral(" \u2194 ")
                                                                          + participants[slot.b].file.name);
                slot.filled = rule == AutosomalComparer::VariantOnlyRule::filled;
            }
            slot.comparison = AutosomalComparer::compareByPosition(ga, gb, geneticMap);
            slot.comparison.build = GenomeBuild::grch37;
            slot.comparison.xCompared = false; // only the autosomes were kept
        },
        [&](std::size_t done) {
            report(progress, loadingShare + (pairsEnd - loadingShare) * double(done) / double(pairCount),
                   "multi.comparing", stepDetail(done, pairCount));
        },
        threads);

    // Which pairs were filled from each other under the variant-only rule; their trios fill the same way.
    std::vector<std::vector<char>> filled(n, std::vector<char>(n, 0));
    std::vector<std::vector<const std::vector<IBDSegment>*>> shared(n, std::vector<const std::vector<IBDSegment>*>(n));
    result.pairs.reserve(pairCount);
    for (PairSlot& slot : pairSlots) {
        filled[slot.a][slot.b] = filled[slot.b][slot.a] = slot.filled;
        result.pairs.push_back({std::int64_t(slot.a), std::int64_t(slot.b), std::move(slot.comparison)});
    }
    for (const MultiPair& pair : result.pairs)
        shared[std::size_t(pair.a)][std::size_t(pair.b)] = &pair.comparison.halfIdentical;

    struct TrioSlot {
        std::size_t a = 0, b = 0, c = 0;
        std::vector<IBDSegment> joint;
    };
    std::vector<TrioSlot> trioSlots;
    trioSlots.reserve(trioCount);
    for (std::size_t a = 0; a + 2 < n; ++a)
        for (std::size_t b = a + 1; b + 1 < n; ++b)
            for (std::size_t c = b + 1; c < n; ++c)
                trioSlots.push_back({a, b, c, {}});
    forEachInParallel(
        trioCount,
        [&](std::size_t index) {
            throwIfCancelled();
            TrioSlot& slot = trioSlots[index];
            const std::size_t a = slot.a, b = slot.b, c = slot.c;
            const std::vector<IBDSegment> candidates =
                intersect(intersect(*shared[a][b], *shared[a][c]), *shared[b][c]);
            const std::size_t members[3] = {a, b, c};
            const bool anyFilled = filled[a][b] || filled[a][c] || filled[b][c];
            for (const IBDSegment& candidate : candidates) {
                std::vector<IBDSegment> joint;
                if (!anyFilled) {
                    std::size_t walker = a;
                    for (std::size_t m : members)
                        if (genotypes[m].byPosition.size() < genotypes[walker].byPosition.size())
                            walker = m;
                    joint = jointSegments(candidate, genotypes[walker].byPosition.keys, genotypes[a].byPosition,
                                          genotypes[b].byPosition, genotypes[c].byPosition, geneticMap);
                } else {
                    // Whole-genome VCFs stand for the reference where they list nothing; each member is
                    // filled from the members it was filled from as a pair, inside the candidate only.
                    const MarkerKey low = (MarkerKey(candidate.chromosome) << 32) | MarkerKey(candidate.start);
                    const MarkerKey high = (MarkerKey(candidate.chromosome) << 32) | MarkerKey(candidate.end);
                    Genotypes parts[3] = {slice(genotypes[a], low, high), slice(genotypes[b], low, high),
                                          slice(genotypes[c], low, high)};
                    Genotypes done[3] = {parts[0], parts[1], parts[2]};
                    for (int x = 0; x < 3; ++x)
                        for (int y = 0; y < 3; ++y)
                            if (x != y && filled[members[x]][members[y]])
                                AutosomalComparer::fillReference(done[x], parts[y]);
                    int walker = 0;
                    for (int x = 1; x < 3; ++x)
                        if (done[x].byPosition.size() < done[walker].byPosition.size())
                            walker = x;
                    joint = jointSegments(candidate, done[walker].byPosition.keys, done[0].byPosition,
                                          done[1].byPosition, done[2].byPosition, geneticMap);
                }
                slot.joint.insert(slot.joint.end(), std::make_move_iterator(joint.begin()),
                                  std::make_move_iterator(joint.end()));
            }
        },
        [&](std::size_t done) {
            report(progress, pairsEnd + (1.0 - pairsEnd) * double(done) / double(trioCount), "multi.triangulating",
                   stepDetail(done, trioCount));
        },
        threads);
    for (TrioSlot& slot : trioSlots)
        for (IBDSegment& segment : slot.joint)
            result.triangulations.push_back(
                {std::int64_t(slot.a), std::int64_t(slot.b), std::int64_t(slot.c), std::move(segment)});

    report(progress, 1.0, "multi.done", {});
    result.retainedMarkers.reserve(n);
    for (const Genotypes& g : genotypes)
        result.retainedMarkers.push_back(std::int64_t(g.byPosition.size()));
    return result;
}

MultiComparisonResult compare(const std::vector<MultiParticipant>& participants,
                              const ComparisonEngine::ChainProvider& chains,
                              std::shared_ptr<const GeneticMap> geneticMap, const ProgressCallback& progress,
                              std::size_t threads)
{
    const std::size_t n = participants.size();
    if (n < minimumPeople || n > maximumPeople)
        throw MultiComparisonError("multi.countError");

    std::set<std::filesystem::path> files;
    for (const MultiParticipant& participant : participants)
        if (!files.insert(std::filesystem::absolute(participant.file.url).lexically_normal()).second)
            throw MultiComparisonError("multi.duplicate");
    std::set<QString> owners;
    for (const MultiParticipant& participant : participants) {
        const QString owner = participant.file.owner.trimmed().toLower();
        if (!owner.isEmpty() && !owners.insert(owner).second)
            throw MultiComparisonError("multi.duplicate");
    }

    // The files are read side by side; each reader's share lies in its own slot. Progress is reported
    // only on this thread (from its own reader and as files end), so it is monotone and never concurrent.
    std::vector<Genotypes> genotypes(n);
    std::vector<std::atomic<double>> read(n);
    for (auto& share : read)
        share = 0.0;
    const std::thread::id caller = std::this_thread::get_id();
    double reported = -1;
    const auto reportLoading = [&] {
        double sum = 0;
        std::size_t reading = n - 1;
        for (std::size_t i = n; i-- > 0;) {
            const double share = read[i].load();
            sum += share;
            if (share < 1.0)
                reading = i;
        }
        const double fraction = sum * loadingShare / double(n);
        if (fraction <= reported)
            return;
        reported = fraction;
        report(progress, fraction, "multi.loading", personName(participants[reading].file));
    };
    forEachInParallel(
        n,
        [&](std::size_t i) {
            throwIfCancelled();
            const DNAFileSummary& file = participants[i].file;
            const auto category = CompareCategory::of(file);
            if (!category || *category != CompareCategory::autosomal)
                throw MultiComparisonError("multi.noData", file.name);
            Genotypes loaded = AutosomalComparer::load(file.url, false, [&, i](double p) {
                read[i] = std::min(p, 1.0);
                if (std::this_thread::get_id() == caller)
                    reportLoading();
            });
            genotypes[i] = normalize(std::move(loaded), participants[i].build, chains);
            if (genotypes[i].byPosition.empty())
                throw MultiComparisonError("multi.noData", file.name);
            read[i] = 1.0;
        },
        [&](std::size_t) { reportLoading(); }, threads);
    return analyze(participants, genotypes, geneticMap.get(), progress, threads);
}

} // namespace sorvid::MultiComparisonEngine
