// The multi-person comparison and the phasing judged on the invented family: a grandmother's line shared by
// an aunt, her brother and her son triangulates, two matches of one person on different sides do not, nor
// do a parent and two children where each child has another of the parent's copies; a paternal cousin
// falls on the tested father's side and a maternal uncle on the other; siblings are refused as parent and
// child; whole-genome VCFs phase as the chip kits do.

#include "engine/intake/CompareCategory.h"
#include "engine/intake/FileScanner.h"
#include "engine/multicomparison/MultiComparisonEngine.h"
#include "engine/multicomparison/Phasing.h"
#include "platform/tasks/Cancellation.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>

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

/// Stretches per chromosome, 1-based with both ends included, ascending and disjoint.
using Stretches = std::map<int, std::vector<std::pair<std::int64_t, std::int64_t>>>;

bool contains(const Stretches& stretches, int chromosome, std::int64_t position)
{
    const auto it = stretches.find(chromosome);
    if (it != stretches.end())
        for (const auto& [start, end] : it->second)
            if (start <= position && position <= end)
                return true;
    return false;
}

/// The stretches where keep holds of the membership in x, y and z.
Stretches combine(const Stretches& x, const Stretches& y, const Stretches& z,
                  const std::function<bool(bool, bool, bool)>& keep)
{
    Stretches out;
    for (int c = 1; c <= 22; ++c) {
        std::vector<std::int64_t> cuts;
        for (const Stretches* s : {&x, &y, &z})
            if (const auto it = s->find(c); it != s->end())
                for (const auto& [start, end] : it->second) {
                    cuts.push_back(start);
                    cuts.push_back(end + 1);
                }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            const std::int64_t p = cuts[i];
            if (!keep(contains(x, c, p), contains(y, c, p), contains(z, c, p)))
                continue;
            auto& list = out[c];
            if (!list.empty() && list.back().second + 1 == p)
                list.back().second = cuts[i + 1] - 1;
            else
                list.emplace_back(p, cuts[i + 1] - 1);
        }
    }
    return out;
}

std::int64_t overlap(const Stretches& stretches, int chromosome, std::int64_t start, std::int64_t end)
{
    std::int64_t bases = 0;
    if (const auto it = stretches.find(chromosome); it != stretches.end())
        for (const auto& [a, b] : it->second)
            bases += std::max<std::int64_t>(0, std::min(b, end) - std::max(a, start) + 1);
    return bases;
}

std::int64_t length(const Stretches& stretches)
{
    std::int64_t bases = 0;
    for (const auto& [c, list] : stretches)
        for (const auto& [a, b] : list)
            bases += b - a + 1;
    return bases;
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
        s_truth = QJsonDocument::fromJson(test::readFile(s_dir->path() / "family/truth.json")).object();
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

    /// Where two people share at least one copy by descent, from the family's truth.
    static Stretches sharedByDescent(const char* a, const char* b)
    {
        Stretches out;
        for (const QJsonValue& pair : s_truth[u"pairs"].toArray()) {
            const QString x = pair[u"a"].toString(), y = pair[u"b"].toString();
            if (!((x == QString::fromUtf8(a) && y == QString::fromUtf8(b))
                  || (x == QString::fromUtf8(b) && y == QString::fromUtf8(a))))
                continue;
            for (const QJsonValue& s : pair[u"halfIdentical"].toArray()) {
                bool autosome = false;
                const int chromosome = s[u"chromosome"].toString().toInt(&autosome);
                if (autosome)
                    out[chromosome].emplace_back(std::int64_t(s[u"start"].toDouble()),
                                                 std::int64_t(s[u"end"].toDouble()));
            }
            return out;
        }
        ADD_FAILURE() << "no truth of " << a << " and " << b;
        return out;
    }

    static inline std::unique_ptr<test::TempDir> s_dir;
    static inline std::vector<DNAFileSummary> s_files;
    static inline QJsonObject s_truth;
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

TEST_F(SampleMultiComparison, AParentAndTwoChildrenTriangulateOnlyWhereTheChildrenHaveOneCopyOfTheParent)
{
    // Jonas and Emma each carry one of a parent's two copies, told apart by whether it matches the
    // parent's father. Where the children carry the same copy, all three carry it. Where each carries
    // the other, the children still share the other parent's copy: every pair shares, each another
    // haplotype, and with two alleles a marker the three always have a common base.
    for (const auto& [parent, grandparent] : {std::pair{"Peter", "Heinrich"}, std::pair{"Claire", "Willem"}}) {
        const Stretches children = sharedByDescent("Jonas", "Emma");
        const Stretches jonas = sharedByDescent("Jonas", grandparent), emma = sharedByDescent("Emma", grandparent);
        const Stretches sameCopy =
            combine(children, jonas, emma, [](bool shared, bool j, bool e) { return shared && j == e; });
        const Stretches eachAnother =
            combine(children, jonas, emma, [](bool shared, bool j, bool e) { return shared && j != e; });
        ASSERT_GT(length(eachAnother), 200'000'000) << parent;

        const MultiComparisonResult result =
            MultiComparisonEngine::compare({kit(parent), kit("Jonas"), kit("Emma")}, {}, nullptr, {});
        // A run may reach from where they carry the same copy into where they do not; the segments keep
        // to where they do, bar a few Mb in all.
        std::int64_t onSame = 0, onAnother = 0;
        for (const TriangulatedSegment& t : result.triangulations) {
            const std::int64_t same = overlap(sameCopy, t.segment.chromosome, t.segment.start, t.segment.end);
            onSame += same;
            onAnother += overlap(eachAnother, t.segment.chromosome, t.segment.start, t.segment.end);
            EXPECT_GT(double(same), 0.8 * double(t.segment.end - t.segment.start + 1))
                << parent << " chromosome " << t.segment.chromosome << " " << t.segment.start;
        }
        EXPECT_GT(double(onSame), 0.4 * double(length(sameCopy))) << parent;
        EXPECT_LT(onAnother, 3'000'000) << parent;
    }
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
