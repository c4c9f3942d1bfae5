// The multi-person comparison and the phasing judged on the invented family: a grandmother's line shared by
// an aunt, her brother and her son triangulates, two matches of one person on different sides do not; a
// paternal cousin falls on the tested father's side and a maternal uncle on the other; siblings are
// refused as parent and child; whole-genome VCFs phase as the chip kits do.

#include "engine/intake/CompareCategory.h"
#include "engine/intake/FileScanner.h"
#include "engine/multicomparison/MultiComparisonEngine.h"
#include "engine/multicomparison/Phasing.h"
#include "platform/tasks/Cancellation.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

/// The result with every segment's random identity cleared, so that two runs compare equal.
MultiComparisonResult withoutIds(MultiComparisonResult result)
{
    const auto clear = [](std::vector<IBDSegment>& segments) {
        for (IBDSegment& s : segments)
            s.id = QUuid();
    };
    for (MultiPair& pair : result.pairs) {
        clear(pair.comparison.halfIdentical);
        clear(pair.comparison.fullyIdentical);
        clear(pair.comparison.xSegments);
    }
    for (TriangulatedSegment& t : result.triangulations)
        t.segment.id = QUuid();
    return result;
}

double total(const std::vector<IBDSegment>& segments)
{
    double cM = 0;
    for (const IBDSegment& s : segments)
        cM += s.centiMorgan;
    return cM;
}

class SampleMultiComparison : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<test::TempDir>();
        const test::ToolResult written = test::writeSampleFamily(s_dir->path() / "family", 1, "real");
        ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
        const auto files = FileScanner::scan(s_dir->path() / "family");
        ASSERT_TRUE(files);
        s_files = *files;
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static MultiParticipant kit(const char* owner, bool vcf = false)
    {
        for (const DNAFileSummary& file : s_files)
            if (file.owner == QString::fromUtf8(owner) && CompareCategory::of(file) == CompareCategory::autosomal
                && (file.url.extension() == ".vcf") == vcf)
                return {file, GenomeBuilds::from(file.provenance.referenceBuild).value_or(GenomeBuild::grch37)};
        ADD_FAILURE() << "no autosomal file of " << owner;
        return {};
    }

    static inline std::unique_ptr<test::TempDir> s_dir;
    static inline std::vector<DNAFileSummary> s_files;
};

} // namespace

TEST_F(SampleMultiComparison, OneInheritedLineTriangulatesAndTwoSidesDoNot)
{
    // Peter and Sabine are siblings, Noah is Sabine's son; Jonas is Peter's son, Lukas his maternal uncle.
    const std::vector<MultiParticipant> people = {kit("Peter"), kit("Sabine"), kit("Noah"), kit("Jonas"), kit("Lukas")};
    const MultiComparisonResult result = MultiComparisonEngine::compare(people, {}, nullptr, {});
    ASSERT_EQ(result.pairs.size(), 10u);
    EXPECT_EQ(result.pairs[0].comparison.relationshipKey(), "rel.fullSibling");

    double peterSabineNoah = 0;
    for (const TriangulatedSegment& t : result.triangulations) {
        if (t.a == 0 && t.b == 1 && t.c == 2)
            peterSabineNoah += t.segment.centiMorgan;
        // Jonas matches his father's family and his mother's brother, often at the same places, but the
        // uncle shares nothing with the father's family: no trio with him.
        EXPECT_TRUE(t.c != 4) << t.a << " " << t.b << " " << t.c;
        EXPECT_GE(t.segment.centiMorgan, 7.0);
        EXPECT_GE(t.segment.snps, 200);
    }
    // Noah shares about half of what his mother shares with her brother: hundreds of cM in a trio.
    EXPECT_GT(peterSabineNoah, 300.0);
}

TEST_F(SampleMultiComparison, MatchesFallOnTheirParentsSide)
{
    const PhasingResult result = Phasing::run(kit("Jonas"), kit("Peter"), {kit("Noah"), kit("Lukas")}, {}, nullptr, {});
    EXPECT_EQ(result.parentCheck.relationshipKey(), "rel.parentChild");
    EXPECT_LT(double(result.phased.mendelianErrors), 0.005 * double(result.phased.shared));
    ASSERT_EQ(result.sides.size(), 2u);
    const SideComparison& cousin = result.sides[0];
    const SideComparison& uncle = result.sides[1];
    EXPECT_GT(total(cousin.testedSide), 400.0);
    EXPECT_LT(total(cousin.otherSide), 30.0);
    EXPECT_GT(total(uncle.otherSide), 1000.0);
    EXPECT_LT(total(uncle.testedSide), 30.0);

    // A match whose file holds X markers only has nothing to compare with the halves.
    const test::TempDir dir;
    MultiParticipant xOnly;
    xOnly.file.name = QStringLiteral("x-only.txt");
    xOnly.file.owner = QStringLiteral("Xaver");
    xOnly.file.url = xOnly.file.id = dir.path() / "x-only.txt";
    std::string table = "# rsid\tchromosome\tposition\tgenotype\n";
    for (int i = 0; i < 600; ++i)
        table += "rs" + std::to_string(i + 1) + "\tX\t" + std::to_string(3'000'000 + i * 1000) + "\tAG\n";
    test::writeFile(xOnly.file.url, table);
    try {
        Phasing::run(kit("Jonas"), kit("Peter"), {kit("Noah"), xOnly}, {}, nullptr, {});
        ADD_FAILURE() << "a match without autosomal markers was phased";
    } catch (const MultiComparisonError& error) {
        EXPECT_EQ(error.key(), "multi.noData");
        EXPECT_EQ(error.detail(), QStringLiteral("x-only.txt"));
    }
}

TEST_F(SampleMultiComparison, SiblingsAreNotParentAndChild)
{
    try {
        Phasing::run(kit("Jonas"), kit("Emma"), {}, {}, nullptr, {});
        ADD_FAILURE() << "siblings were phased";
    } catch (const PhasingError& error) {
        EXPECT_EQ(error.relationshipKey(), "rel.fullSibling");
    }
}

TEST_F(SampleMultiComparison, WholeGenomeVCFsAreFilledFromEachOther)
{
    // Emma's and Peter's genome VCFs list only variants; unfilled, they could never show opposite
    // homozygotes. Filled, Peter is her father and her cousin Noah lands on his side.
    const PhasingResult result = Phasing::run(kit("Emma", true), kit("Peter", true), {kit("Noah")}, {}, nullptr, {});
    EXPECT_EQ(result.parentCheck.matchedBy, MarkerPairing::wholeGenomeVCF);
    ASSERT_EQ(result.sides.size(), 1u);
    EXPECT_GT(total(result.sides[0].testedSide), 400.0);
    EXPECT_LT(total(result.sides[0].otherSide), 30.0);

    const MultiComparisonResult multi =
        MultiComparisonEngine::compare({kit("Emma", true), kit("Peter", true), kit("Lukas")}, {}, nullptr, {});
    EXPECT_EQ(multi.pairs[0].comparison.relationshipKey(), "rel.parentChild");
    EXPECT_EQ(multi.pairs[0].comparison.matchedBy, MarkerPairing::wholeGenomeVCF);
    for (const TriangulatedSegment& t : multi.triangulations)
        ADD_FAILURE() << "Lukas triangulated with Emma and Peter on chromosome " << t.segment.chromosome;
}

TEST_F(SampleMultiComparison, SideBySideGivesTheResultOfOneThread)
{
    const std::vector<MultiParticipant> people = {kit("Peter"), kit("Sabine"), kit("Noah"),
                                                  kit("Jonas"), kit("Lukas"),  kit("Emma")};
    const auto run = [&](std::size_t threads, std::vector<MultiProgress>& progress) {
        return withoutIds(MultiComparisonEngine::compare(
            people, {}, nullptr, [&](const MultiProgress& p) { progress.push_back(p); }, threads));
    };
    std::vector<MultiProgress> alone, together;
    const MultiComparisonResult one = run(1, alone);
    const MultiComparisonResult many = run(0, together);
    ASSERT_EQ(one.pairs.size(), 15u);
    EXPECT_FALSE(one.triangulations.empty());
    EXPECT_EQ(one.retainedMarkers, many.retainedMarkers);
    ASSERT_EQ(one.pairs.size(), many.pairs.size());
    for (std::size_t i = 0; i < one.pairs.size(); ++i) {
        EXPECT_EQ(std::tie(one.pairs[i].a, one.pairs[i].b), std::tie(many.pairs[i].a, many.pairs[i].b));
        EXPECT_TRUE(one.pairs[i].comparison == many.pairs[i].comparison) << "pair " << i;
    }
    ASSERT_EQ(one.triangulations.size(), many.triangulations.size());
    for (std::size_t i = 0; i < one.triangulations.size(); ++i) {
        EXPECT_EQ(one.triangulations[i].identity(), many.triangulations[i].identity());
        EXPECT_TRUE(one.triangulations[i].segment == many.triangulations[i].segment) << i;
    }

    // Reading goes side by side, so its steps differ; the pairs and trios report exactly as on one thread,
    // and the fraction never goes back.
    const auto afterReading = [](const std::vector<MultiProgress>& progress) {
        std::vector<MultiProgress> rest;
        for (const MultiProgress& p : progress)
            if (p.key != "multi.loading")
                rest.push_back(p);
        return rest;
    };
    EXPECT_EQ(afterReading(alone), afterReading(together));
    EXPECT_EQ(afterReading(together).size(), 15u + 20u + 1u);
    for (const auto* progress : {&alone, &together})
        for (std::size_t i = 1; i < progress->size(); ++i)
            EXPECT_LE((*progress)[i - 1].fraction, (*progress)[i].fraction) << i;
}

TEST_F(SampleMultiComparison, ACancelledRunStopsAmongThePairs)
{
    const std::vector<MultiParticipant> people = {kit("Peter"), kit("Sabine"), kit("Noah"), kit("Jonas")};
    std::stop_source source;
    const JobScope scope(source.get_token());
    std::vector<std::string> keys;
    const QString failure = test::failureOf([&] {
        MultiComparisonEngine::compare(people, {}, nullptr, [&](const MultiProgress& p) {
            keys.push_back(p.key);
            if (p.key == "multi.comparing")
                source.request_stop();
        });
    });
    EXPECT_EQ(failure, TaskCancelled().description());
    // Pairs already past their last check may still end; no trio starts.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "multi.triangulating"), 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "multi.done"), 0);
}
