// The result views of the Y variant, mtDNA, region and match-list comparisons.

#include "engine/content/Localization.h"
#include "support/TestSupport.h"
#include "views/comparison/MatchComparisonView.h"
#include "views/comparison/MtComparisonView.h"
#include "views/comparison/RegionComparisonView.h"
#include "views/comparison/TextRowsTable.h"
#include "views/comparison/VariantComparisonView.h"
#include "views/kit/Cards.h"
#include "views/kit/Text.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

std::vector<QString> labelTexts(const QWidget* root)
{
    std::vector<QString> texts;
    for (const kit::Label* label : root->findChildren<kit::Label*>())
        texts.push_back(label->text());
    return texts;
}

bool shows(const QWidget* root, const QString& text)
{
    const auto texts = labelTexts(root);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

YHaplogroupResult placement(const char* name, std::vector<std::pair<std::ptrdiff_t, const char*>> path)
{
    YHaplogroupResult r;
    r.haplogroup = QString::fromLatin1(name);
    r.treeSource = QStringLiteral("YFull");
    for (const auto& [index, step] : path)
        r.path.push_back({index, QString::fromLatin1(step), 1, 1});
    r.node = path.back().first;
    return r;
}

VariantSetComparison variants(std::size_t onlyA, bool byName)
{
    VariantSetComparison r;
    r.byName = byName;
    r.countA = 2000;
    r.countB = 1500;
    r.shared = 1400;
    r.testedOnlyInOne = 12;
    for (std::size_t i = 0; i < onlyA; ++i)
        r.onlyA.push_back({std::int64_t(2'000'000 + i),
                           i % 2 ? std::optional<QString>() : QStringLiteral("FGC%1").arg(i), QStringLiteral("T")});
    return r;
}

} // namespace

TEST(VariantComparisonView, HaplogroupNoteOmitsTheSplitWhenOneLineLiesOnTheOther)
{
    const auto r1b = placement("R-M269", {{0, "A0-T"}, {5, "R"}, {9, "R-M269"}});
    const auto l21 = placement("R-L21", {{0, "A0-T"}, {5, "R"}, {9, "R-M269"}, {14, "R-L21"}});
    const auto u106 = placement("R-U106", {{0, "A0-T"}, {5, "R"}, {9, "R-M269"}, {20, "R-U106"}});
    const auto lower = placement("r-l21", {{0, "A0-T"}, {5, "R"}, {9, "R-M269"}, {15, "r-l21"}});
    struct Case {
        std::optional<YHaplogroupResult> a, b;
        std::optional<std::string_view> key;
    };
    for (const Case& c : std::vector<Case>{{r1b, std::nullopt, std::nullopt},
                                           {std::nullopt, l21, std::nullopt},
                                           {l21, l21, "cmp.y.sameHg"},
                                           {r1b, l21, std::nullopt},
                                           {l21, r1b, std::nullopt},
                                           {l21, u106, "cmp.y.differentHg"},
                                           {l21, lower, "cmp.y.differentHg"}}) {
        VariantSetComparison r;
        r.haplogroupA = c.a;
        r.haplogroupB = c.b;
        EXPECT_EQ(VariantComparisonView::haplogroupNoteKey(r), c.key)
            << (c.a ? c.a->haplogroup.toStdString() : "-") << " / " << (c.b ? c.b->haplogroup.toStdString() : "-");
    }
}

TEST(VariantComparisonView, ShowsTheNameModeFiguresAndNotesOnlyWhenComparedByName)
{
    Localization::shared().setLanguage(AppLanguage::en);
    for (const bool byName : {false, true}) {
        auto r = variants(3, byName);
        r.sameFileTypes = byName;
        r.haplogroupA = placement("R-L21", {{0, "A0-T"}, {14, "R-L21"}});
        VariantComparisonView view(r);
        const auto tiles = view.resultCard()->findChildren<kit::StatTile*>();
        EXPECT_EQ(tiles.size(), byName ? 6 : 5);
        EXPECT_EQ(shows(&view, t("cmp.y.byName")), byName);
        EXPECT_EQ(shows(&view, t("cmp.y.differentTypes")), !byName);
        EXPECT_FALSE(shows(&view, QStringLiteral("R-L21"))); // B has no haplogroup: no block at all
        EXPECT_EQ(tiles[0]->value(), QStringLiteral("2,000"));
    }
}

TEST(VariantComparisonView, ListsShowTheirFullCountAndTheFirstFiveHundredRows)
{
    Localization::shared().setLanguage(AppLanguage::en);
    VariantComparisonView view(variants(1234, false));
    ASSERT_EQ(view.listCards().size(), 2u);
    EXPECT_EQ(view.listCards()[0]->title(), QStringLiteral("Only in file 1 (1234)"));
    EXPECT_EQ(view.listCards()[1]->title(), QStringLiteral("Only in file 2 (0)"));
    auto* table = view.listCards()[0]->findChild<TextRowsTable*>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->model()->rowCount(), 500);
    EXPECT_LE(table->sizeHint().height(), VariantComparisonView::listMaximumHeight);
    EXPECT_EQ(view.listCards()[1]->findChild<TextRowsTable*>(), nullptr);

    EXPECT_EQ(VariantComparisonView::rowTexts({0, std::nullopt, QStringLiteral("+ / \u2212")}),
              (QStringList{QStringLiteral("—"), QStringLiteral("0"), QStringLiteral("+ / \u2212")}));
    EXPECT_EQ(table->rowsModel()->rows()[0],
              (QStringList{QStringLiteral("FGC0"), QStringLiteral("2,000,000"), QStringLiteral("T")}));

    table->selectRow(1);
    QTest::keySequence(table, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("—\t2,000,001\tT"));
}

TEST(MtComparisonView, DistanceNoteAndChipsForEveryDifference)
{
    Localization::shared().setLanguage(AppLanguage::en);
    for (const auto& [distance, key] : std::vector<std::pair<std::int64_t, std::string_view>>{
             {0, "cmp.mt.gd0"}, {1, "cmp.mt.gdClose"}, {2, "cmp.mt.gdClose"}, {3, "cmp.mt.gdFar"}})
        EXPECT_EQ(MtComparisonView::distanceNoteKey(distance), key) << distance;

    MtComparison same;
    same.haplogroupA.best.name = QStringLiteral("H1a");
    same.haplogroupB.best.name = QStringLiteral("H1a");
    same.shared = {"263G", "750G"};
    MtComparisonView quiet(same);
    EXPECT_TRUE(quiet.findChildren<kit::TagChip*>().isEmpty());
    EXPECT_FALSE(shows(&quiet, QStringLiteral("Only in file 1")));
    EXPECT_TRUE(shows(&quiet, t("cmp.mt.gd0")));

    MtComparison apart = same;
    apart.onlyA = {"16519C", "315.1C"}; // neither counts towards the distance
    apart.onlyB = {"4769G"};
    apart.geneticDistance = 1;
    MtComparisonView view(apart);
    const auto chips = view.findChildren<kit::TagChip*>();
    ASSERT_EQ(chips.size(), 3);
    EXPECT_EQ(chips[0]->tint(), kit::Tint::blue);
    EXPECT_EQ(chips[2]->text(), QStringLiteral("4769G"));
    EXPECT_EQ(chips[2]->tint(), kit::Tint::green);
    EXPECT_TRUE(shows(&view, QStringLiteral("Only in file 2")));
}

TEST(RegionComparisonView, FiguresUseAPointInEveryLanguage)
{
    struct Case {
        RegionComparison r;
        const char* both;
        const char* overlap;
    };
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::de})
        for (const Case& c : {Case{{0, 0, 0}, "0.00 Mb", "0.0 %"}, Case{{4'999, 4'999, 4'999}, "0.00 Mb", "100.0 %"},
                              Case{{5'000'000, 3'000'000, 0}, "0.00 Mb", "0.0 %"},
                              Case{{5'500'000, 5'500'000, 3'000'000}, "3.00 Mb", "37.5 %"}}) {
            Localization::shared().setLanguage(language);
            RegionComparisonView view(c.r);
            const auto tiles = view.findChildren<kit::StatTile*>();
            ASSERT_EQ(tiles.size(), 4);
            EXPECT_EQ(tiles[2]->value(), QString::fromUtf8(c.both));
            EXPECT_EQ(tiles[3]->value(), QString::fromUtf8(c.overlap));
        }
    Localization::shared().setLanguage(AppLanguage::en);
    EXPECT_EQ(RegionComparisonView::megabases(12'345'678), QStringLiteral("12.35 Mb"));
}

TEST(MatchComparisonView, ShowsThreeCardsEvenWhenEmpty)
{
    Localization::shared().setLanguage(AppLanguage::en);
    MatchComparisonView empty(MatchListComparison{});
    ASSERT_EQ(empty.cards().size(), 3u);
    EXPECT_EQ(empty.cards()[0]->title(), QStringLiteral("New in file 2 (0)"));
    EXPECT_EQ(empty.cards()[1]->title(), QStringLiteral("No longer in file 2 (0)"));
    EXPECT_EQ(empty.cards()[2]->title(), QStringLiteral("In both lists (0)"));

    MatchListComparison r;
    r.onlyB = {{QUuid::createUuid(), QStringLiteral("Anna Berger"), QStringLiteral("R-L21"), QStringLiteral("2"),
                QStringLiteral("Johann Berger, b. 1712 Tirol")}};
    r.common = {r.onlyB[0], r.onlyB[0]};
    MatchComparisonView view(r);
    EXPECT_EQ(view.cards()[0]->tint(), kit::Tint::green);
    EXPECT_EQ(view.cards()[1]->tint(), kit::Tint::orange);
    EXPECT_EQ(view.cards()[2]->title(), QStringLiteral("In both lists (2)"));
    auto* table = view.cards()[2]->findChild<TextRowsTable*>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->model()->rowCount(), 2);
    EXPECT_EQ(table->model()->index(0, 3).data().toString(), QStringLiteral("Johann Berger, b. 1712 Tirol"));
}
