// The one comparison entry point: every category reaches its own comparer through ComparisonEngine::compare,
// comes back as its own alternative of the result with the progress the dispatcher promises, and a
// comparer's error passes unchanged.

#include "engine/comparison/ComparisonEngine.h"
#include "engine/coordinates/CoordinatesFixtures.h"
#include "engine/haplogroups/MtFixtures.h"
#include "support/FileSummaries.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace sorvid;
namespace fs = std::filesystem;

namespace {

DNAFileSummary summary(const fs::path& path, DNAFileKind kind, const char* product = nullptr)
{
    DNAFileSummary file = test::fileSummary(path, kind);
    if (product)
        file.provenance.product = QString::fromLatin1(product);
    return file;
}

std::string chip(int markers, const char* genotype)
{
    std::string text = "rsid,chromosome,position,genotype\n";
    for (int i = 0; i < markers; ++i)
        text += "rs" + std::to_string(1000 + i) + ",1," + std::to_string(10000 + 2000 * i) + "," + genotype + "\n";
    return text;
}

std::string mtSequence(bool mutated)
{
    std::string sequence = PhyloTreeMT::shared().rcrs;
    if (mutated)
        sequence[262] = sequence[262] == 'G' ? 'A' : 'G';
    return ">sample\n" + sequence + "\n";
}

} // namespace

TEST(ComparisonDispatch, EveryCategoryReachesItsComparer)
{
    SORVID_REQUIRE_MT_DATA();
    // The autosomal case measures with the built-in map: a map another test installed would change it.
    const test::NoCoordinateReferences fresh;
    test::TempDir dir;
    struct Case {
        const char* name;
        const char* fileA;
        std::string textA;
        const char* fileB;
        std::string textB;
        DNAFileKind kind;
        const char* product;
        std::size_t alternative;
        std::function<void(const FileComparisonResult&)> check;
        std::vector<double> progress; ///< empty: the comparer's own steps, not fixed here
        std::function<void(const DNAFileSummary&, const DNAFileSummary&)> comparer; ///< called directly
    };
    using File = const DNAFileSummary&;
    const std::vector<Case> cases{
        {"autosomal",
         "a_chip.csv",
         chip(6000, "AG"),
         "b_chip.csv",
         chip(6000, "AG"),
         DNAFileKind::autosomal,
         nullptr,
         0,
         [](const FileComparisonResult& r) {
             EXPECT_EQ(std::get<AutosomalComparison>(r).overlap, 6000);
             EXPECT_FALSE(std::get<AutosomalComparison>(r).halfIdentical.empty());
         },
         {},
         [](File a, File b) {
             ComparisonEngine::compareAutosomal(a, b, ComparisonEngine::installedChains(),
                                                ComparisonEngine::installedMaps(), {});
         }},
        {"y variants",
         "a_named_variants.csv",
         "Name,Result\nM269,Positive\nL21,Positive\nP312,Negative\n",
         "b_named_variants.csv",
         "Name,Result\nM269,Positive\nL21,Negative\nP312,Positive\n",
         DNAFileKind::yDNA,
         "Big Y-700",
         1,
         [](const FileComparisonResult& r) {
             const auto& v = std::get<VariantSetComparison>(r);
             EXPECT_TRUE(v.byName);
             EXPECT_EQ(v.shared, 1);
             EXPECT_EQ(v.onlyA.size(), 1u);
             EXPECT_EQ(v.onlyB.size(), 1u);
         },
         {0.4, 0.8, 1.0},
         [](File a, File b) { ComparisonEngine::compareVariants(a, b, {}); }},
        {"mtDNA",
         "a.fasta",
         mtSequence(false),
         "b.fasta",
         mtSequence(true),
         DNAFileKind::mitochondrial,
         nullptr,
         2,
         [](const FileComparisonResult& r) {
             const auto& mt = std::get<MtComparison>(r);
             EXPECT_EQ(mt.geneticDistance, 1);
             ASSERT_EQ(mt.onlyB.size(), 1u);
             EXPECT_EQ(ComparisonEngine::mutationPosition(mt.onlyB.front()), 263);
         },
         {0.5, 1.0},
         [](File a, File b) { ComparisonEngine::compareMt(a.url, b.url, {}); }},
        {"regions",
         "a.bed",
         "chr1\t0\t100\n",
         "b.bed",
         "chr1\t50\t250\n",
         DNAFileKind::regions,
         nullptr,
         3,
         [](const FileComparisonResult& r) {
             EXPECT_EQ(std::get<RegionComparison>(r), (RegionComparison{100, 200, 50}));
         },
         {0.5, 1.0},
         [](File a, File b) { ComparisonEngine::compareRegions(a.url, b.url, {}); }},
        {"y matches",
         "a_matches.csv",
         "Full_Name,Haplogroup\nAnna Berger,R-L21\nJan de Vries,R-U106\n",
         "b_matches.csv",
         "Full_Name,Haplogroup\nAnna Berger,R-L21\nTom Smith,R-M269\n",
         DNAFileKind::yDNA,
         nullptr,
         4,
         [](const FileComparisonResult& r) {
             const auto& m = std::get<MatchListComparison>(r);
             ASSERT_EQ(m.common.size(), 1u);
             EXPECT_EQ(m.common.front().name, QStringLiteral("Anna Berger"));
             EXPECT_EQ(m.onlyA.size(), 1u);
             EXPECT_EQ(m.onlyB.size(), 1u);
         },
         {1.0},
         [](File a, File b) { ComparisonEngine::compareMatches(a.url, b.url, {}); }},
        {"Y-STR",
         "a_Y-STR.csv",
         "Kit Number,Name,DYS393,DYS390,DYS19,DYS391,DYS385,DYS439\nB1,Ann,13,24,14,11,11-14,12\n",
         "b_Y-STR.csv",
         "Kit Number,Name,DYS393,DYS390,DYS19,DYS391,DYS385,DYS439\nB2,Ben,13,25,14,11,11-14,12\n"
         "B3,Carl,13,24,14,11,11-14,12\n",
         DNAFileKind::yDNA,
         nullptr,
         5,
         [](const FileComparisonResult& r) {
             const auto& y = std::get<YSTRComparison>(r);
             ASSERT_EQ(y.entries.size(), 2u);
             EXPECT_EQ(y.entries[0].profile.name, QStringLiteral("Carl")); // closest first
             EXPECT_EQ(y.entries[0].distance, 0);
             EXPECT_EQ(y.entries[1].distance, 1);
         },
         {1.0},
         [](File a, File b) { YSTRComparer::compare(a.url, b.url); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeFile(dir / c.fileA, c.textA);
        test::writeFile(dir / c.fileB, c.textB);
        const DNAFileSummary a = summary(dir / c.fileA, c.kind, c.product);
        const DNAFileSummary b = summary(dir / c.fileB, c.kind, c.product);
        std::vector<double> progress;
        const FileComparisonResult result = ComparisonEngine::compare(a, b, [&](double f) { progress.push_back(f); });
        ASSERT_EQ(result.index(), c.alternative);
        c.check(result);
        if (!c.progress.empty()) {
            EXPECT_EQ(progress, c.progress);
        }

        // The comparer's own error comes through unchanged: the second file is gone.
        fs::remove(dir / c.fileB);
        const QString failure = test::failureOf([&] { c.comparer(a, b); });
        EXPECT_NE(failure, QStringLiteral("(nothing)"));
        EXPECT_EQ(test::failureOf([&] { ComparisonEngine::compare(a, b, {}); }), failure);
    }
}
