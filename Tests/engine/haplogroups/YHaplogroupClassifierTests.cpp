#include "YTreeFixtures.h"
#include "engine/haplogroups/YHaplogroupClassifier.h"
#include "platform/tasks/Error.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;
using sorvid::test::backboneFixture;

namespace {

QSet<QString> names(std::initializer_list<const char*> list)
{
    QSet<QString> set;
    for (const char* name : list)
        set.insert(QString::fromLatin1(name));
    return set;
}

/// root(0) with SNPs R1 R2 R3; children a(1: A1) and b(2: B1 B2); a1(3: A2) under a; b1(4: X) under b;
/// c(5: X) under the root.
YTree smallTree()
{
    return YTree::fromBackboneText(QStringLiteral("root\t-1\tR1 R2 R3\na\t0\tA1\nb\t0\tB1 B2\na1\t1\tA2\nb1\t2\tX\n"
                                                  "c\t0\tX\n"),
                                   QStringLiteral("test"));
}

} // namespace

TEST(YHaplogroupClassifier, NoResultWithoutTreeNamesOrHits)
{
    EXPECT_FALSE(YHaplogroupClassifier::classify({}, smallTree()));
    EXPECT_FALSE(YHaplogroupClassifier::classify(names({"R1", "A1"}), YTree()));
    EXPECT_FALSE(YHaplogroupClassifier::classify(names({"NOWHERE"}), smallTree()));
}

TEST(YHaplogroupClassifier, ScoresWholeRootPathsAndBreaksTiesByDepthThenIndex)
{
    const YTree tree = smallTree();
    struct Case {
        std::initializer_list<const char*> derived;
        const char* haplogroup;
        std::int64_t matched;
        std::int64_t offPath;
    };
    const Case cases[] = {
        // The child's single hit on top of the root's three beats the root alone.
        {{"R1", "R2", "R3", "A2"}, "a1", 4, 0},
        // a (1 own) against b (2 own): the path with more hits wins.
        {{"A1", "B1", "B2"}, "b", 2, 1},
        // X stands in b1 (depth 2) and c (depth 1), each counted: the deeper wins, c's hit is off the path.
        {{"X"}, "b1", 1, 1},
        // Equal cumulative count and depth: the earlier node stays.
        {{"A1", "B1"}, "a", 1, 1},
        // Names no node holds count only in derivedCount.
        {{"A2", "ZZZ"}, "a1", 1, 0},
    };
    for (const Case& c : cases) {
        const QSet<QString> derived = [&] {
            QSet<QString> set;
            for (const char* name : c.derived)
                set.insert(QString::fromLatin1(name));
            return set;
        }();
        const auto result = YHaplogroupClassifier::classify(derived, tree);
        ASSERT_TRUE(result) << c.haplogroup;
        EXPECT_EQ(result->haplogroup, QString::fromLatin1(c.haplogroup));
        EXPECT_EQ(result->matchedSNPs, c.matched) << c.haplogroup;
        EXPECT_EQ(result->offPathHits, c.offPath) << c.haplogroup;
        EXPECT_EQ(result->derivedCount, derived.size());
        EXPECT_EQ(result->treeSource, QStringLiteral("test"));
    }
}

TEST(YHaplogroupClassifier, BackbonePlacementOfM269AndL21)
{
    const auto result = YHaplogroupClassifier::classify(names({"M269", "L21"}), backboneFixture());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->haplogroup, QStringLiteral("R-L21"));
    QStringList path;
    for (const YPathStep& step : result->path)
        path.append(step.name);
    EXPECT_EQ(path.join(QLatin1Char(',')),
              QStringLiteral("A1b,BT,CT,CF,F,HIJK,K,K2,R,R1,R1b,R-M269,R-L23,R-L51,R-L52,R-P312,R-L21"));
    EXPECT_EQ(result->path.back(), (YPathStep{93, QStringLiteral("R-L21"), 1, 4}));
    EXPECT_EQ(result->matchedSNPs, 2);
    EXPECT_EQ(result->offPathHits, 0);
    EXPECT_EQ(result->node, 93);
    EXPECT_FALSE(result->formed);
    EXPECT_FALSE(result->tmrca);
}

TEST(YHaplogroupClassifier, EmbeddedBackbonePlacesOnNamedSNPs)
{
    if (YTree::backbone().isEmpty())
        GTEST_SKIP() << "this build embeds no backbone text";
    const auto result = YHaplogroupClassifier::classify(names({"M269", "L21", "M222"}), YTree::backbone());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->haplogroup, QStringLiteral("R-M222"));
    EXPECT_EQ(result->treeSource, QStringLiteral("backbone"));
    EXPECT_EQ(result->path.size(), 18u);
    EXPECT_EQ(result->path.front().name, QStringLiteral("A1b"));
}

TEST(YHaplogroupClassifier, MainGroupEndsBeforeDashOrParenthesis)
{
    for (const auto& [haplogroup, main] : std::initializer_list<std::pair<const char*, const char*>>{
             {"R-M269", "R"}, {"R1b", "R1b"}, {"Y-Adam", "Y"}, {"R1b (xM269)", "R1b "}, {"-X", ""}}) {
        YHaplogroupResult result;
        result.haplogroup = QString::fromLatin1(haplogroup);
        EXPECT_EQ(result.mainGroup(), QString::fromLatin1(main)) << haplogroup;
    }
}

TEST(YHaplogroupClassifier, SNPStatesFromResultListsAndNamedVariants)
{
    test::TempDir dir;
    test::writeFile(dir / "results.csv", "SNP,Position,Result\n"
                                         "M269/s21 ,1,Positive\n"
                                         "L21,2,NEGATIVE\n"
                                         "P312,3,?\n"
                                         ",4,+\n"
                                         "U106,5,-\n"
                                         "Z1,6\n"
                                         "L21,7,pos\n");
    const auto states = YHaplogroupClassifier::snpStates(dir / "results.csv");
    const std::map<QString, bool> expected{{QStringLiteral("M269"), true},
                                           {QStringLiteral("S21"), true},
                                           {QStringLiteral("L21"), true}, // the later row wins
                                           {QStringLiteral("U106"), false},
                                           {QStringLiteral("Z1"), true}}; // too short for the result column
    EXPECT_EQ(states, expected);

    // Without a result column every named row is derived, whatever else it says.
    test::writeFile(dir / "named.csv", "Name,Region,Reference\nM269,Y,negative\nL21/S145,Y,\n");
    EXPECT_EQ(YHaplogroupClassifier::derivedSNPNames(dir / "named.csv"), names({"M269", "L21", "S145"}));
    EXPECT_TRUE(YHaplogroupClassifier::derivedSNPNames(dir / "results.csv").contains(QStringLiteral("S21")));
    EXPECT_FALSE(YHaplogroupClassifier::derivedSNPNames(dir / "results.csv").contains(QStringLiteral("U106")));
    EXPECT_THROW(YHaplogroupClassifier::snpStates(dir / "missing.csv"), Error);
}

TEST(YHaplogroupClassifier, RecognisesYSNPListsByKindExtensionAndName)
{
    struct Case {
        DNAFileKind kind;
        const char* name;
        const char* product;
        bool expected;
    };
    const Case cases[] = {
        {DNAFileKind::yDNA, "BigY_Named_Variants.CSV", nullptr, true},
        {DNAFileKind::yDNA, "kit.vcf", "Big Y named", false},
        {DNAFileKind::autosomal, "named_variants.csv", nullptr, false},
        {DNAFileKind::yDNA, "export.txt", "Y-SNP panel", true},
        {DNAFileKind::yDNA, "SNP_Results.tsv", nullptr, true},
        {DNAFileKind::yDNA, "list.csv", nullptr, false},
    };
    for (const Case& c : cases) {
        DNAFileSummary file;
        file.kind = c.kind;
        file.name = QString::fromLatin1(c.name);
        file.url = std::filesystem::path("/data/p") / c.name;
        if (c.product)
            file.provenance.product = QString::fromLatin1(c.product);
        EXPECT_EQ(YHaplogroupClassifier::isSNPNameList(file), c.expected) << c.name;
    }
}
