// The multi-person engine and the phasing engine on small made-up genotypes: the checks before any file
// is read, the move to GRCh37 autosomes, the overlap of pair segments, the triangulation rule, the split
// of a child by one parent, the run rule of a half against a match, and the export tables.

#include "engine/comparison/AutosomalComparer.h"
#include "engine/coordinates/LiftOverChain.h"
#include "engine/multicomparison/MultiComparisonEngine.h"
#include "engine/multicomparison/MultiExport.h"
#include "engine/multicomparison/Phasing.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

using namespace sorvid;
using namespace sorvid::AutosomalComparer;

namespace {

GenotypeCode code(const char* bases)
{
    return makeGenotypeCode(bases[0], bases[1]);
}

MarkerKey key(int chromosome, std::int64_t position)
{
    return *makeMarkerKey(chromosome, position);
}

GenotypeMap mapOf(const std::vector<std::tuple<int, std::int64_t, const char*>>& calls)
{
    std::vector<std::pair<MarkerKey, GenotypeCode>> pairs;
    for (const auto& [c, p, bases] : calls)
        pairs.emplace_back(key(c, p), code(bases));
    return GenotypeMap::fromPairs(std::move(pairs));
}

IBDSegment segment(int chromosome, std::int64_t start, std::int64_t end)
{
    IBDSegment s;
    s.chromosome = chromosome;
    s.start = start;
    s.end = end;
    return s;
}

MultiParticipant person(const QString& owner, const char* name, const std::string& path = {})
{
    MultiParticipant p;
    p.file.name = QString::fromUtf8(name);
    p.file.owner = owner;
    p.file.url = p.file.id =
        path.empty() ? std::filesystem::path("/data") / owner.toStdString() / name : std::filesystem::path(path);
    p.file.kind = DNAFileKind::autosomal;
    return p;
}

std::string failureKey(const std::function<void()>& action)
{
    try {
        action();
    } catch (const MultiComparisonError& error) {
        return error.key();
    } catch (const Error& error) {
        return "other: " + error.description().toStdString();
    }
    return "none";
}

MultiParticipant person(const char* owner, const char* name, const std::string& path = {})
{
    return person(QString::fromUtf8(owner), name, path);
}

QStringList texts(std::initializer_list<const char*> cells)
{
    QStringList out;
    for (const char* cell : cells)
        out << QString::fromUtf8(cell);
    return out;
}

} // namespace

TEST(MultiComparisonEngine, RefusesCountsAndDuplicatesBeforeReadingAnyFile)
{
    // No file of these exists: a check that opened one would fail differently.
    const auto run = [](std::vector<MultiParticipant> people) {
        return failureKey([&] { MultiComparisonEngine::compare(people, {}, nullptr, {}); });
    };
    EXPECT_EQ(run({person("Anna", "a.txt")}), "multi.countError");
    std::vector<MultiParticipant> thirteen;
    for (int i = 0; i < 13; ++i)
        thirteen.push_back(person(QStringLiteral("P%1").arg(i), "kit.txt"));
    EXPECT_EQ(run(thirteen), "multi.countError");
    EXPECT_EQ(run({person("Anna", "a.txt"), person(" anna\n", "b.txt")}), "multi.duplicate");
    EXPECT_EQ(run({person("A", "a.txt", "/data/A/a.txt"), person("B", "a.txt", "/data/B/../A/a.txt")}),
              "multi.duplicate");
    // Files without an owner never clash by owner; the first is then read and is missing.
    EXPECT_NE(run({person("", "a.txt"), person("", "b.txt")}), "multi.duplicate");
    MultiParticipant mt = person("Anna", "mt.fasta");
    mt.file.kind = DNAFileKind::mitochondrial;
    EXPECT_EQ(run({mt, person("Ben", "b.txt")}), "multi.noData");
}

TEST(MultiComparisonEngine, NormalisesToGRCh37AutosomesDroppingCollisions)
{
    // chr1 moves 1,000 bp on; chr2 lies reversed; chr3 maps to chr4.
    std::ostringstream chain;
    chain << "chain 1 chr1 249251621 + 0 249251621 chr1 249250621 + 1000 249250621 1\n249249621\n\n";
    chain << "chain 1 chr2 243199373 + 0 243199373 chr2 243199373 - 0 243199373 2\n243199373\n\n";
    chain << "chain 1 chr3 198022430 + 0 198022430 chr4 191154276 + 0 191154276 3\n191154276\n\n";
    const auto parsed = std::make_shared<const LiftOverChain>(LiftOverChain::parse(chain.str()));
    const ComparisonEngine::ChainProvider chains = [parsed](GenomeBuild) { return parsed; };

    Genotypes in;
    in.byPosition = mapOf({{1, 5000, "AG"}, {1, 6000, "CC"}, {2, 100, "AG"}, {3, 100, "AA"}, {23, 3'000'000, "AG"}});
    const Genotypes out = MultiComparisonEngine::normalize(in, GenomeBuild::grch38, chains);
    EXPECT_EQ(out.byPosition.find(key(1, 6000)), code("AG"));
    EXPECT_EQ(out.byPosition.find(key(1, 7000)), code("CC"));
    // Reversed: A/G becomes T/C, stored C/T.
    EXPECT_EQ(out.byPosition.find(key(2, 243199373 - 100 + 1)), code("CT"));
    EXPECT_EQ(out.count, 3);

    EXPECT_EQ(failureKey([&] { MultiComparisonEngine::normalize(in, GenomeBuild::grch38, {}); }), "multi.missingChain");
    // Two (and three) markers that land on one position are all dropped.
    std::ostringstream folded;
    for (int i = 0; i < 3; ++i)
        folded << "chain 1 chr1 249250621 + " << i * 1000 << ' ' << (i + 1) * 1000 << " chr1 249250621 + 0 1000 "
               << i + 1 << "\n1000\n\n";
    const auto foldedChain = std::make_shared<const LiftOverChain>(LiftOverChain::parse(folded.str()));
    Genotypes twice;
    twice.byPosition = mapOf({{1, 10, "AA"}, {1, 1010, "CC"}, {1, 2010, "GG"}, {1, 500, "TT"}});
    const Genotypes dropped =
        MultiComparisonEngine::normalize(twice, GenomeBuild::grch38, [&](GenomeBuild) { return foldedChain; });
    EXPECT_FALSE(dropped.byPosition.find(key(1, 10)));
    EXPECT_EQ(dropped.byPosition.find(key(1, 500)), code("TT"));
    // GRCh37 keeps autosomes only and never asks for a chain.
    const Genotypes kept = MultiComparisonEngine::normalize(in, GenomeBuild::grch37, {});
    EXPECT_EQ(kept.count, 4);
}

TEST(MultiComparisonEngine, IntersectsOrderedSegmentLists)
{
    const std::vector<IBDSegment> a = {segment(1, 100, 500), segment(1, 600, 900), segment(3, 10, 20)};
    const std::vector<IBDSegment> b = {segment(1, 400, 700), segment(2, 1, 99), segment(3, 20, 40)};
    const auto overlap = MultiComparisonEngine::intersect(a, b);
    ASSERT_EQ(overlap.size(), 2u); // chr3 overlaps in a single base only
    EXPECT_EQ(std::tie(overlap[0].chromosome, overlap[0].start, overlap[0].end), std::make_tuple(1, 400ll, 500ll));
    EXPECT_EQ(std::tie(overlap[1].start, overlap[1].end), std::make_tuple(600ll, 700ll));
    EXPECT_TRUE(MultiComparisonEngine::intersect({}, b).empty());
}

TEST(MultiComparisonEngine, JointSegmentsNeedACommonBaseAtEveryMarkerOfAllThree)
{
    EXPECT_EQ(MultiComparisonEngine::alleleMask(code("AG")), 1 | 4);
    EXPECT_EQ(MultiComparisonEngine::alleleMask(code("--")), 0);

    // 400 markers 10 kb apart on chromosome 1 (4 Mb, 4.6 cM flat): long enough only in cM with a
    // denser chromosome; use chromosome 21 spacing instead: 62 cM over 48 Mb.
    const auto build = [](int count, std::int64_t spacing, const std::function<const char*(int, int)>& bases) {
        std::array<GenotypeMap, 3> maps;
        for (int who = 0; who < 3; ++who) {
            std::vector<std::pair<MarkerKey, GenotypeCode>> pairs;
            for (int i = 0; i < count; ++i)
                if (const char* b = bases(who, i))
                    pairs.emplace_back(key(21, 1'000'000 + i * spacing), code(b));
            maps[std::size_t(who)] = GenotypeMap::fromPairs(std::move(pairs));
        }
        return maps;
    };
    const IBDSegment candidate = segment(21, 1, 48'000'000);
    // 300 markers 40 kb apart: 12 Mb, about 15.5 cM.
    auto maps = build(300, 40'000, [](int who, int i) -> const char* {
        if (who == 2 && i == 150)
            return nullptr; // a marker one file lacks does not break the run
        return who == 0 ? "AG" : who == 1 && i % 2 ? "GG" : "AG";
    });
    auto joint = MultiComparisonEngine::jointSegments(candidate, maps[0].keys, maps[0], maps[1], maps[2], nullptr);
    ASSERT_EQ(joint.size(), 1u);
    // The run ends at the last marker at which all three are heterozygous (298), not at its last (299).
    EXPECT_EQ(joint[0].snps, 298);
    EXPECT_EQ(joint[0].start, 1'000'000);
    EXPECT_EQ(joint[0].end, 1'000'000 + 298 * 40'000);

    // A single marker without a common base ends the run at once: two halves of 150 are too short.
    maps = build(300, 40'000, [](int who, int i) -> const char* {
        return i == 150 ? (who == 0 ? "AA" : who == 1 ? "CC" : "AC") : "TT";
    });
    EXPECT_TRUE(
        MultiComparisonEngine::jointSegments(candidate, maps[0].keys, maps[0], maps[1], maps[2], nullptr).empty());

    // 199 markers are too few, 200 enough (40 kb apart over chromosome 21 gives 10.3 cM).
    for (const auto& [count, expected] : {std::pair{199, 0u}, std::pair{200, 1u}}) {
        maps = build(count, 40'000, [](int, int) { return "CT"; });
        EXPECT_EQ(
            MultiComparisonEngine::jointSegments(candidate, maps[0].keys, maps[0], maps[1], maps[2], nullptr).size(),
            expected)
            << count;
    }

    // Besides, a run needs markers at which all three are heterozygous: of 1,000 markers, with one at
    // each end and the rest spread between, one fewer than the share asks for is not enough.
    const int needed = std::max(MultiComparisonEngine::jointMinimumAllHeterozygous,
                                MultiComparisonEngine::jointMinimumAllHeterozygousPerMille);
    for (const auto& [heterozygous, expected] : {std::pair{needed - 1, 0u}, std::pair{needed, 1u}}) {
        std::vector<bool> all(1000);
        for (int k = 0; k < heterozygous; ++k)
            all[std::size_t(k * 999 / (heterozygous - 1))] = true;
        maps = build(1000, 10'000, [&](int who, int i) { return all[std::size_t(i)] || who == 1 ? "CT" : "CC"; });
        EXPECT_EQ(
            MultiComparisonEngine::jointSegments(candidate, maps[0].keys, maps[0], maps[1], maps[2], nullptr).size(),
            expected)
            << heterozygous;
    }

    // And so many markers in a row without one split a run: 400 on either side of the stretch.
    const int without = MultiComparisonEngine::jointMaximumWithoutAllHeterozygous;
    for (const auto& [stretch, expected] : {std::pair{without - 1, 1u}, std::pair{without, 2u}}) {
        maps = build(800 + stretch, 40'000,
                     [s = stretch](int who, int i) { return who == 1 && i >= 400 && i < 400 + s ? "CC" : "CT"; });
        joint = MultiComparisonEngine::jointSegments(candidate, maps[0].keys, maps[0], maps[1], maps[2], nullptr);
        ASSERT_EQ(joint.size(), expected) << stretch;
        EXPECT_EQ(joint.back().snps, expected == 1 ? 800 + stretch : 400) << stretch;
        EXPECT_EQ(joint.front().end, 1'000'000 + (expected == 1 ? 799 + stretch : 399) * 40'000) << stretch;
    }
}

TEST(Phasing, SplitsTheChildByTheTestedParent)
{
    struct Case {
        const char* child;
        const char* parent;
        char tested;
        char other;
        const char* outcome;
    };
    const Case cases[] = {
        {"AA", "AG", 'A', 'A', "resolved"}, {"AG", "GG", 'G', 'A', "resolved"}, {"AG", "GT", 'G', 'A', "resolved"},
        {"AG", "AG", 0, 0, "ambiguous"},    {"AA", "CC", 0, 0, "error"},        {"AG", "CT", 0, 0, "error"},
        {"AG", "CC", 0, 0, "error"},
    };
    for (const Case& c : cases) {
        const auto phased = Phasing::phase(mapOf({{1, 100, c.child}, {1, 200, "AA"}}), mapOf({{1, 100, c.parent}}));
        const std::string what = std::string(c.child) + " " + c.parent;
        EXPECT_EQ(phased.shared, 1) << what; // the marker the parent lacks is not counted
        if (std::string(c.outcome) == "resolved") {
            ASSERT_EQ(phased.resolved(), 1) << what;
            EXPECT_EQ(phased.fromTested[0], c.tested) << what;
            EXPECT_EQ(phased.fromOther[0], c.other) << what;
        } else {
            EXPECT_EQ(phased.resolved(), 0) << what;
            EXPECT_EQ(phased.ambiguous, std::string(c.outcome) == "ambiguous" ? 1 : 0) << what;
            EXPECT_EQ(phased.mendelianErrors, std::string(c.outcome) == "error" ? 1 : 0) << what;
        }
    }
}

TEST(Phasing, AHalfBreaksOnlyWhereNonMatchingMarkersCluster)
{
    // 450 markers 30 kb apart on chromosome 21 (about 17 cM); the half carries A everywhere.
    std::vector<MarkerKey> keys;
    std::vector<char> half;
    for (int i = 0; i < 450; ++i) {
        keys.push_back(key(21, 1'000'000 + i * 30'000));
        half.push_back('A');
    }
    const auto snpsWith = [&](const std::vector<int>& misses) {
        std::vector<std::pair<MarkerKey, GenotypeCode>> pairs;
        for (int i = 0; i < 450; ++i)
            pairs.emplace_back(keys[std::size_t(i)], code(std::count(misses.begin(), misses.end(), i) ? "GG" : "AG"));
        std::vector<int> snps;
        for (const IBDSegment& s : Phasing::haplotypeSegments(keys, half, GenotypeMap::fromPairs(pairs), nullptr))
            snps.push_back(s.snps);
        return snps;
    };
    EXPECT_EQ(snpsWith({200}), std::vector<int>{450});
    EXPECT_EQ(snpsWith({200, 301}), std::vector<int>{450}); // 101 markers apart: isolated
    EXPECT_EQ(snpsWith({200, 300}), std::vector<int>{200}); // 100 apart: both break
    EXPECT_EQ(snpsWith({220, 221}), (std::vector<int>{220, 228}));
}

TEST(MultiExport, TablesNameTheBuildReadAndWriteSixDecimals)
{
    MultiComparisonResult result;
    result.participants = {person("Anna", "a.txt"), person("", "b.txt")};
    result.participants[0].file.provenance.referenceBuild = QStringLiteral("build 36");
    result.participants[1].build = GenomeBuild::grch38;
    result.retainedMarkers = {10, 20};
    MultiPair pair;
    pair.b = 1;
    IBDSegment s = segment(7, 12'000'000, 19'500'000);
    s.snps = 300;
    s.centiMorgan = 12.3456789;
    pair.comparison.halfIdentical = {s};
    result.pairs = {pair};

    const DelimitedTable summary = MultiExport::summaryTable(result);
    ASSERT_EQ(summary.rows.size(), 1u);
    EXPECT_EQ(summary.headers.size(), 19);
    EXPECT_EQ(summary.rows[0][3], QStringLiteral("GRCh37 (hg19)"));
    EXPECT_EQ(summary.rows[0][5], QString()); // the owner as stored
    EXPECT_EQ(summary.rows[0][7], QStringLiteral("GRCh38 (hg38)"));
    EXPECT_EQ(summary.rows[0][12], QStringLiteral("12.345679"));
    EXPECT_EQ(summary.rows[0][13], QStringLiteral("0.000000"));

    const DelimitedTable segments = MultiExport::segmentTable(result);
    ASSERT_EQ(segments.rows.size(), 1u);
    EXPECT_EQ(segments.rows[0].mid(8),
              (texts({"half_identical", "7", "12000000", "19500000", "300", "12.345679", "GRCh37", "position"})));

    EXPECT_TRUE(MultiExport::triangulationTable(result).rows.empty());
    result.triangulations = {{0, 1, 1, s}};
    EXPECT_EQ(MultiExport::triangulationTable(result).rows[0][3], QStringLiteral("b.txt")); // display name
    EXPECT_EQ(MultiExport::triangulationTable(result).rows[0].last(), QStringLiteral("unphased_candidate"));

    PhasingResult phased;
    phased.child = result.participants[0];
    phased.parent = result.participants[1];
    SideComparison side;
    side.match = person("Cleo", "c.txt");
    side.testedSide = {s};
    side.otherSide = {s, s};
    phased.sides = {side};
    const DelimitedTable sides = MultiExport::sidesTable(phased);
    ASSERT_EQ(sides.rows.size(), 3u);
    EXPECT_EQ(sides.rows[0].mid(0, 4), (texts({"Anna", "b.txt", "Cleo", "tested_parent_side"})));
    EXPECT_EQ(sides.rows[2][3], QStringLiteral("other_parent_side"));
}

TEST(MultiComparisonEngine, ThreePeopleTriangulateOnlyOnAHaplotypeAllThreeCarry)
{
    // 4,000 markers 5 kb apart on chromosome 1 (20 Mb, about 23 cM); four random haplotypes of C and T.
    constexpr int markers = 4000;
    const auto haplotypes = [](double frequency) {
        std::mt19937 random(7);
        std::bernoulli_distribution t(frequency);
        std::array<std::string, 4> drawn;
        for (std::string& h : drawn)
            for (int i = 0; i < markers; ++i)
                h += t(random) ? 'T' : 'C';
        return drawn;
    };
    using Carried = std::array<std::pair<std::size_t, std::size_t>, 3>;
    const Carried one = {{{0, 1}, {0, 2}, {0, 3}}};
    // A and B share 0, B and C share 1, A and C share 2: two of three bases always agree.
    const Carried each = {{{0, 2}, {0, 1}, {1, 2}}};
    struct Row {
        const char* what;
        double frequency;
        Carried carried;
        int miscalls; ///< homozygous calls made heterozygous where the other two are heterozygous, spread evenly
        std::size_t expected;
        Carried then = {}; ///< if from is not 0, carried from marker from on, where the miscalls then go
        std::size_t from = 0;
    };
    const Row rows[] = {
        {"all three carry haplotype 0", 0.5, one, 0, 1},
        {"all three carry haplotype 0, rarer T", 0.1, one, 0, 1},
        {"each pair shares another haplotype", 0.5, each, 0, 0},
        {"each pair shares another haplotype, rarer T", 0.1, each, 0, 0},
        {"each pair shares another haplotype, 12 miscalls", 0.5, each, 12, 0},
        // Every pair shares throughout and the three always have a common base: the run is one, but the
        // segment ends where they stop carrying one haplotype, the two miscalls after notwithstanding.
        {"all three carry haplotype 0, then each pair another, 2 miscalls", 0.5, one, 2, 1, each, markers / 2},
    };
    const std::vector<MultiParticipant> people = {person("A", "a.txt"), person("B", "b.txt"), person("C", "c.txt")};
    for (const Row& row : rows) {
        const auto h = haplotypes(row.frequency);
        std::array<std::vector<GenotypeCode>, 3> codes;
        for (std::size_t who = 0; who < 3; ++who)
            for (std::size_t i = 0; i < markers; ++i) {
                const auto& [first, second] = (i < row.from || row.from == 0 ? row.carried : row.then)[who];
                codes[who].push_back(makeGenotypeCode(h[first][i], h[second][i]));
            }
        int made = 0;
        const std::size_t stride = (markers - row.from) / std::size_t(row.miscalls + 1);
        for (std::size_t i = row.from + stride; i < markers && made < row.miscalls; ++i) {
            const auto heterozygous = [&](std::size_t who) {
                return highBase(codes[who][i]) != lowBase(codes[who][i]);
            };
            for (std::size_t who = 0; who < 3; ++who)
                if (!heterozygous(who) && heterozygous((who + 1) % 3) && heterozygous((who + 2) % 3)) {
                    codes[who][i] = code("CT");
                    ++made;
                    i += stride - 1;
                    break;
                }
        }
        ASSERT_EQ(made, row.miscalls) << row.what;
        std::vector<Genotypes> genotypes(3);
        for (std::size_t who = 0; who < 3; ++who) {
            std::vector<std::pair<MarkerKey, GenotypeCode>> pairs;
            for (int i = 0; i < markers; ++i)
                pairs.emplace_back(key(1, 1'000'000 + std::int64_t(i) * 5'000), codes[who][std::size_t(i)]);
            genotypes[who].byPosition = GenotypeMap::fromPairs(std::move(pairs));
            genotypes[who].count = markers;
        }
        const MultiComparisonResult result = MultiComparisonEngine::analyze(people, genotypes, nullptr, {});
        for (const MultiPair& pair : result.pairs)
            EXPECT_FALSE(pair.comparison.halfIdentical.empty()) << row.what << ": " << pair.a << "-" << pair.b;
        EXPECT_EQ(result.triangulations.size(), row.expected) << row.what;
        if (row.from > 0)
            for (const TriangulatedSegment& t : result.triangulations) {
                // Within the shared part, and nearly all of it.
                const std::int64_t end = 1'000'000 + std::int64_t(row.from - 1) * 5'000;
                EXPECT_LE(t.segment.end, end) << row.what;
                EXPECT_GT(t.segment.end - t.segment.start, (end - 1'000'000) * 9 / 10) << row.what;
            }
    }
}
