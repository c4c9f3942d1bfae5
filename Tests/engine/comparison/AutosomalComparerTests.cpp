// The autosomal comparison: classes of marker pairs, the sexes, the choice of pairing between two files,
// the lift-over of file B and the guard against two VCFs that cannot show opposite homozygotes.

#include "engine/comparison/AutosomalComparer.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/tasks/Error.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

using namespace sorvid;
using namespace sorvid::AutosomalComparer;
namespace fs = std::filesystem;

namespace {

GenotypeCode code(const char* bases)
{
    return makeGenotypeCode(bases[0], bases[1]);
}

/// A chip table of markers 10 kb apart on chromosome 1 from 1 Mb on, named rs<first + i>.
std::string chipText(int count, const std::function<std::string(int)>& genotype, int firstName = 0,
                     std::int64_t offset = 0)
{
    std::string text = "rsid\tchromosome\tposition\tgenotype\n";
    for (int i = 0; i < count; ++i)
        text += "rs" + std::to_string(firstName + i) + "\t1\t" + std::to_string(1'000'000 + offset + i * 10'000LL)
              + "\t" + genotype(i) + "\n";
    return text;
}

/// A variant-only VCF with count heterozygous calls 100 bp apart on chromosome 1 from first on; the
/// call at index homRefAt (if any) is 0/0.
void writeVCF(const fs::path& path, int count, std::int64_t first, int homRefAt = -1)
{
    std::string text = "##fileformat=VCFv4.2\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tS\n";
    text.reserve(std::size_t(count) * 40);
    for (int i = 0; i < count; ++i)
        text += "1\t" + std::to_string(first + 100LL * i) + "\t.\tA\tG\t50\tPASS\t.\tGT\t"
              + (i == homRefAt ? "0/0" : "0/1") + "\n";
    test::writeFile(path, text);
}

Genotypes build(const std::vector<std::tuple<int, std::int64_t, const char*>>& calls)
{
    GenotypesBuilder builder(false, false);
    for (const auto& [chromosome, position, bases] : calls)
        builder.addCall(chromosome, position, bases, {});
    return builder.finish();
}

using test::failureOf;

const QString notComparable = QStringLiteral("Ungültiges Dateiformat: Diese Dateien sind nicht vergleichbar.");

} // namespace

TEST(AutosomalComparer, ClassesOfMarkerPairs)
{
    struct Case {
        const char* a;
        const char* b;
        std::optional<std::uint8_t> expected;
    };
    const Case cases[] = {
        {"AG", "GA", 2},
        {"AA", "AA", 2},
        {"AA", "AG", 1},
        {"AG", "GT", 1},
        {"CT", "AC", 1},
        {"AA", "GG", 0},
        {"AC", "GT", std::nullopt},
        {"AA", "CG", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(identityByState(code(c.a), code(c.b)), c.expected) << c.a << " " << c.b;
}

TEST(AutosomalComparer, SexFromTheXCounters)
{
    struct Case {
        std::int64_t markers, heterozygous;
        InferredSex expected;
    };
    const Case cases[] = {{499, 0, InferredSex::unknown},   {1000, 29, InferredSex::male},
                          {1000, 30, InferredSex::unknown}, {1000, 80, InferredSex::unknown},
                          {1000, 81, InferredSex::female},  {0, 0, InferredSex::unknown}};
    for (const Case& c : cases)
        EXPECT_EQ(inferSex(c.markers, c.heterozygous), c.expected) << c.markers << " " << c.heterozygous;
    EXPECT_EQ(inferredSexFromRaw(QStringLiteral("female")), InferredSex::female);
    EXPECT_FALSE(inferredSexFromRaw(QStringLiteral("Female")));
}

TEST(AutosomalComparer, XCountsApartFromTheAutosomes)
{
    std::vector<std::tuple<int, std::int64_t, const char*>> a, b;
    for (int i = 0; i < 1000; ++i) {
        const std::int64_t position = 3'000'000 + i * 10'000LL;
        a.emplace_back(1, position, "AG");
        b.emplace_back(1, position, i == 500 ? "CC" : "AA"); // A/G against C/C has no class
        a.emplace_back(23, position, "AG");
        b.emplace_back(23, position, "AA");
    }
    a.emplace_back(2, 100, "AC");
    b.emplace_back(2, 100, "GT"); // no class: counted nowhere
    const AutosomalComparison result = compare(build(a), build(b), MarkerPairing::position, nullptr);
    EXPECT_EQ(result.overlap, 999);
    EXPECT_EQ(result.ibs0, 0);
    EXPECT_EQ(result.ibs1, 999);
    EXPECT_EQ(result.xOverlap, 1000);
    ASSERT_EQ(result.halfIdentical.size(), 1u);
    EXPECT_EQ(result.halfIdentical[0].chromosome, 1);
    ASSERT_EQ(result.xSegments.size(), 1u);
    EXPECT_EQ(result.xSegments[0].chromosome, 23);
    EXPECT_TRUE(result.fullyIdentical.empty());
    EXPECT_NEAR(result.comparableCM, 9'990'000 * 286.0 / 249'250'621.0, 1e-6);
    EXPECT_NEAR(result.xComparableCM, 9'990'000 * 180.0 / 155'270'560.0, 1e-6);
    EXPECT_EQ(result.snpsA, 1001);
    EXPECT_EQ(result.matchedBy, MarkerPairing::position);
    EXPECT_FALSE(result.geneticMapUsed);
    EXPECT_EQ(result.sexA, InferredSex::female);
    EXPECT_EQ(result.sexB, InferredSex::male);
}

TEST(AutosomalComparer, PairingByPositionNameOrLift)
{
    test::TempDir dir;
    const fs::path a = dir.path() / "a.txt", b = dir.path() / "b.txt", moved = dir.path() / "moved.txt";
    const auto same = [](int) { return std::string("AG"); };
    test::writeFile(a, chipText(2000, same));
    test::writeFile(b, chipText(2000, same, 0, 0));
    // The same names 5 kb further on: hardly a position in common.
    test::writeFile(moved, chipText(
                               2000, [](int) { return std::string("AA"); }, 0, 5'000));

    std::vector<double> progress;
    const AutosomalComparison byPosition =
        compare(a, b, {}, false, nullptr, nullptr, [&](double p) { progress.push_back(p); });
    EXPECT_EQ(byPosition.matchedBy, MarkerPairing::position);
    EXPECT_EQ(byPosition.overlap, 2000);
    EXPECT_EQ(byPosition.ibs2, 2000);
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0);

    const AutosomalComparison byName = compare(a, moved, {}, false, nullptr, nullptr, {});
    EXPECT_EQ(byName.matchedBy, MarkerPairing::name);
    EXPECT_EQ(byName.overlap, 2000);
    EXPECT_EQ(byName.ibs1, 2000);

    // With a lift the files are not read again by name, unless asked to.
    const LiftFunction identity = [](int chromosome, std::int64_t position) {
        return std::optional<LiftedCoordinate>(LiftedCoordinate{QString::number(chromosome), position, false});
    };
    const AutosomalComparison lifted = compare(a, moved, identity, false, nullptr, nullptr, {});
    EXPECT_EQ(lifted.matchedBy, MarkerPairing::liftover);
    EXPECT_EQ(lifted.overlap, 0);
    EXPECT_EQ(compare(a, moved, identity, true, nullptr, nullptr, {}).matchedBy, MarkerPairing::name);
}

TEST(AutosomalComparer, RareAllelesAreCountedInHalfIdenticalSegmentsOnly)
{
    test::TempDir dir;
    test::writeFile(dir / "a.txt", chipText(2000, [](int) { return std::string("AG"); }));
    std::vector<std::int64_t> asked;
    const RareAlleleCounter counter = [&](const std::vector<MarkerPair>& pairs, const IBDSegment& segment) {
        EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end(), [](auto& x, auto& y) { return x.key < y.key; }));
        asked.push_back(segment.start);
        return int(pairs.size()) - 1;
    };
    const AutosomalComparison result = compare(dir / "a.txt", dir / "a.txt", {}, false, nullptr, counter, {});
    ASSERT_EQ(result.halfIdentical.size(), 1u);
    ASSERT_EQ(result.fullyIdentical.size(), 1u);
    EXPECT_EQ(result.halfIdentical[0].rareSharedAlleles, 1999);
    EXPECT_FALSE(result.fullyIdentical[0].rareSharedAlleles);
    EXPECT_EQ(asked, std::vector<std::int64_t>{1'000'000});
    EXPECT_FALSE(compare(dir / "a.txt", dir / "a.txt", {}, false, nullptr, {}, {}).halfIdentical[0].rareSharedAlleles);
}

TEST(AutosomalComparer, LiftDropsComplementsAndResolvesCollisionsInKeyOrder)
{
    const GenotypeMap map = GenotypeMap::fromPairs({{*makeMarkerKey(1, 100), code("AG")},
                                                    {*makeMarkerKey(1, 200), code("AG")},
                                                    {*makeMarkerKey(1, 300), code("CC")},
                                                    {*makeMarkerKey(1, 400), code("TT")},
                                                    {*makeMarkerKey(1, 500), code("GG")},
                                                    {*makeMarkerKey(1, 600), code("AA")}});
    const LiftFunction lift = [](int, std::int64_t position) -> std::optional<LiftedCoordinate> {
        switch (position) {
        case 100: return LiftedCoordinate{QStringLiteral("1"), 1100, true};
        case 200: return LiftedCoordinate{QStringLiteral("chr2"), 200, false};
        case 300: return std::nullopt;
        case 400: return LiftedCoordinate{QStringLiteral("1"), 9000, false};
        case 500: return LiftedCoordinate{QStringLiteral("1"), 9000, false};
        default: return LiftedCoordinate{QStringLiteral("1"), std::int64_t(1) << 32, false};
        }
    };
    const GenotypeMap lifted = liftedPositions(map, lift);
    EXPECT_EQ(lifted, GenotypeMap::fromPairs({{*makeMarkerKey(1, 1100), code("CT")}, // complemented
                                              {*makeMarkerKey(1, 9000), code("GG")}})); // the higher source key
}

TEST(AutosomalComparer, VariantOnlyVCFsAreFilledOrRefused)
{
    test::TempDir dir;
    const fs::path big = dir.path() / "big.vcf", other = dir.path() / "other.vcf", short1 = dir.path() / "short.vcf",
                   withRef = dir.path() / "withref.vcf", apart = dir.path() / "apart.vcf";
    writeVCF(big, 300'000, 1'000'000);
    writeVCF(other, 300'000, 1'000'050); // interleaved: no position in common
    writeVCF(short1, 299'999, 1'000'000);
    writeVCF(withRef, 299'999, 1'000'000, 7);
    writeVCF(apart, 300'000, 1'000'000 + 100LL * 150'000); // half of the positions in common

    const AutosomalComparison filled = compare(big, apart, {}, false, nullptr, nullptr, {});
    EXPECT_EQ(filled.matchedBy, MarkerPairing::wholeGenomeVCF);
    EXPECT_EQ(filled.snpsA, 450'000); // each gains a reference call at every site of the other
    EXPECT_EQ(filled.snpsB, 450'000);
    EXPECT_EQ(filled.overlap, 450'000);
    EXPECT_EQ(filled.ibs1, 300'000);
    EXPECT_EQ(filled.ibs2, 150'000);

    // Not filled: the calls alone meet only where both differ from the reference.
    EXPECT_EQ(failureOf([&] { compare(big, short1, {}, false, nullptr, nullptr, {}); }), notComparable);
    // Judged before filling: files that do not meet by position are not made to meet by the filling.
    EXPECT_EQ(failureOf([&] { compare(big, other, {}, false, nullptr, nullptr, {}); }), notComparable);
    // One reference call shows the file lists more than its variants.
    const AutosomalComparison unfilled = compare(big, withRef, {}, false, nullptr, nullptr, {});
    EXPECT_EQ(unfilled.matchedBy, MarkerPairing::position);
    EXPECT_EQ(unfilled.overlap, 299'999);
    EXPECT_EQ(unfilled.ibs1, 1);
}

TEST(AutosomalComparer, CancelledBeforeTheAnalysis)
{
    const Genotypes a = build({{1, 100, "AG"}});
    std::stop_source stop;
    stop.request_stop();
    const JobScope scope(stop.get_token());
    EXPECT_THROW(compare(a, a, MarkerPairing::position, nullptr), TaskCancelled);
}

// The two files of a comparison are read side by side: the outcome is what reading one after the other
// gives. A file that cannot be read ends the comparison with its error, a job cancelled while the files
// are read ends it with the reader's, and progress comes from the calling thread alone, rising to 0.8
// while the files are read.
TEST(AutosomalComparer, BothFilesAreReadSideBySideAsOneAfterTheOther)
{
    test::TempDir dir;
    const fs::path a = dir.path() / "a.txt", b = dir.path() / "b.txt", big = dir.path() / "big.vcf",
                   missing = dir.path() / "missing.txt";
    test::writeFile(a, chipText(3000, [](int i) { return i % 3 ? "AG" : "AA"; }));
    test::writeFile(b, chipText(3000, [](int i) { return i % 5 ? "AG" : "GG"; }));
    writeVCF(big, 60'000, 1'000'000, 0); // several chunks of the line reader

    const AutosomalComparison together = compare(a, b, {}, false, nullptr, nullptr, {});
    const AutosomalComparison apart = compare(load(a, false, {}), load(b, false, {}), MarkerPairing::position, nullptr);
    EXPECT_EQ(together.overlap, apart.overlap);
    EXPECT_EQ(together.ibs0, apart.ibs0);
    EXPECT_EQ(together.ibs1, apart.ibs1);
    EXPECT_EQ(together.halfIdentical.size(), apart.halfIdentical.size());
    EXPECT_DOUBLE_EQ(together.comparableCM, apart.comparableCM);
    EXPECT_GT(together.ibs0, 0);

    const QString cannotOpen = QStringLiteral("Datei konnte nicht geöffnet werden");
    for (const auto& [first, second] : {std::pair{missing, b}, std::pair{a, missing}, std::pair{missing, big}})
        EXPECT_EQ(failureOf([&] { compare(first, second, {}, false, nullptr, nullptr, {}); }), cannotOpen)
            << first << " " << second;

    std::stop_source stop;
    std::vector<double> reports;
    bool otherThread = false;
    const auto caller = std::this_thread::get_id();
    {
        const JobScope scope(stop.get_token());
        EXPECT_EQ(failureOf([&] {
                      compare(big, big, {}, false, nullptr, nullptr, [&](double fraction) {
                          otherThread = otherThread || std::this_thread::get_id() != caller;
                          reports.push_back(fraction);
                          stop.request_stop();
                      });
                  }),
                  QStringLiteral("Ladevorgang abgebrochen"));
    }
    EXPECT_FALSE(otherThread);

    reports.clear();
    compare(big, big, {}, false, nullptr, nullptr, [&](double fraction) {
        otherThread = otherThread || std::this_thread::get_id() != caller;
        reports.push_back(fraction);
    });
    EXPECT_FALSE(otherThread);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    ASSERT_GE(reports.size(), 3u);
    EXPECT_DOUBLE_EQ(reports.back(), 1.0);
    EXPECT_TRUE(
        std::none_of(reports.begin(), reports.end(), [](double f) { return f > 0.8 + 1e-9 && f < 0.9 - 1e-9; }));
}
