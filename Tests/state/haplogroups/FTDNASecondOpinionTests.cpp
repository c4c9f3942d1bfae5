#include "engine/haplogroups/FTDNAFixtures.h"
#include "state/haplogroups/FTDNASecondOpinion.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;
using Count = FTDNATree::Count;

namespace {

/// Lines 0 to 3: a chain ROOT > MID > SUB > LEAF, then the filler.
FTDNATree chainTree(FTDNATree::Kind kind, const char* rootCountries, const char* leafCountries,
                    const char* leafSurnames)
{
    const QString text = QStringLiteral("ROOT\t-1\t90\tV0\t%1\t\nMID\t0\t40\tV1\t\tMidname:3\nSUB\t1\t20\tV2\t\t\n"
                                        "LEAF\t2\t12\tV3\t%2\t%3\n")
                             .arg(QString::fromLatin1(rootCountries), QString::fromLatin1(leafCountries),
                                  QString::fromLatin1(leafSurnames))
                       + test::ftdnaFillerLines(100, 4);
    const QByteArray bytes = text.toUtf8();
    return FTDNATree::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())), kind);
}

YHaplogroupResult placement(std::optional<std::ptrdiff_t> node, std::vector<std::int64_t> hits)
{
    YHaplogroupResult result;
    result.haplogroup = QStringLiteral("LEAF");
    result.node = node;
    const char* names[] = {"ROOT", "MID", "SUB", "LEAF"};
    for (std::size_t i = 0; i < hits.size(); ++i)
        result.path.push_back({std::ptrdiff_t(i), QString::fromLatin1(names[i]), hits[i], 1});
    return result;
}

} // namespace

TEST(FTDNASecondOpinion, PicksTheBranchItsLineageAndTheNearestCountries)
{
    struct Case {
        const char* what;
        const char* rootCountries;
        const char* leafCountries;
        const char* leafSurnames;
        std::vector<Count> countries;
        std::optional<QString> countriesFrom;
        std::vector<Count> surnames;
    };
    const std::vector<Count> three{
        {QStringLiteral("Ireland"), 7}, {QStringLiteral("Wales"), 3}, {QStringLiteral("Spain"), 2}};
    const Case cases[] = {
        {"own countries, no surnames", "", "Ireland:7|Wales:3|Spain:2", "", three, std::nullopt, {}},
        {"countries from the root, three steps up",
         "Ireland:7|Wales:3|Spain:2",
         "",
         "Kelly:2",
         three,
         QStringLiteral("ROOT"),
         {{QStringLiteral("Kelly"), 2}}},
        {"no countries on the path; surnames still the branch's own",
         "",
         "",
         "Kelly:2",
         {},
         std::nullopt,
         {{QStringLiteral("Kelly"), 2}}},
    };
    for (const Case& c : cases) {
        const FTDNATree tree = chainTree(FTDNATree::Kind::y, c.rootCountries, c.leafCountries, c.leafSurnames);
        const auto opinion = ftdnaSecondOpinion(placement(3, {1, 0, 2, 1}), tree);
        ASSERT_TRUE(opinion) << c.what;
        EXPECT_EQ(opinion->title, QStringLiteral("FTDNA")) << c.what;
        EXPECT_EQ(opinion->haplogroup, QStringLiteral("LEAF")) << c.what;
        EXPECT_EQ(opinion->kits, 12) << c.what;
        EXPECT_EQ(opinion->lineage,
                  (QStringList{QStringLiteral("ROOT"), QStringLiteral("SUB"), QStringLiteral("LEAF")}))
            << c.what;
        EXPECT_EQ(opinion->countries, c.countries) << c.what;
        EXPECT_EQ(opinion->countriesFrom, c.countriesFrom) << c.what;
        EXPECT_EQ(opinion->surnames, c.surnames) << c.what; // MID's surname is never taken
    }
}

TEST(FTDNASecondOpinion, FollowsTheTreeKindAndShowsNothingForAForeignPlacement)
{
    const FTDNATree mt = chainTree(FTDNATree::Kind::mt, "", "", "");
    const auto noHits = ftdnaSecondOpinion(placement(3, {0, 0, 0, 0}), mt);
    ASSERT_TRUE(noHits);
    EXPECT_EQ(noHits->title, QStringLiteral("FTDNA Mitotree"));
    EXPECT_TRUE(noHits->lineage.isEmpty());

    // Without a node the tree's first branch is shown.
    const auto first = ftdnaSecondOpinion(placement(std::nullopt, {1}), mt);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kits, 90);

    EXPECT_FALSE(ftdnaSecondOpinion(placement(104, {1}), mt));
    YHaplogroupResult stray = placement(1, {1, 1});
    stray.path.push_back({500, QStringLiteral("ELSEWHERE"), 1, 1});
    EXPECT_FALSE(ftdnaSecondOpinion(stray, mt));
    EXPECT_FALSE(ftdnaSecondOpinion(placement(std::nullopt, {}), FTDNATree{}));
}

TEST(FTDNASecondOpinion, ChipsReadNameDotAndCount)
{
    EXPECT_EQ(ftdnaCountText({QStringLiteral("Côte d'Ivoire"), 1234}), QStringLiteral("Côte d'Ivoire \u00B7 1234"));
}
