// The result views of the Y variant, mtDNA, region and match-list comparisons, and the figures, notes,
// bands and lanes of an autosomal comparison.

#include "engine/content/Localization.h"
#include "engine/coordinates/CytobandMap.h"
#include "support/TestSupport.h"
#include "views/comparison/AutosomalComparisonView.h"
#include "views/comparison/ChromosomeBrowser.h"
#include "views/comparison/MatchComparisonView.h"
#include "views/comparison/MtComparisonView.h"
#include "views/comparison/RegionComparisonView.h"
#include "views/comparison/TextRowsTable.h"
#include "views/comparison/VariantComparisonView.h"
#include "views/comparison/XComparisonCard.h"
#include "views/kit/Cards.h"
#include "views/kit/PairLayout.h"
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

IBDSegment segment(int chromosome, std::int64_t start, std::int64_t end, double cM)
{
    IBDSegment s;
    s.chromosome = chromosome;
    s.start = start;
    s.end = end;
    s.centiMorgan = cM;
    return s;
}

QStringList stringList(const std::vector<const char*>& list)
{
    QStringList result;
    for (const char* text : list)
        result << QString::fromUtf8(text);
    return result;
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

TEST(VariantComparisonView, TheListsStandSideBySideOrOneUnderTheOtherAndNeverWidenThePane)
{
    for (const AppLanguage language : allAppLanguages) {
        Localization::shared().setLanguage(language);
        VariantComparisonView view(variants(40, false));
        auto* lists = view.findChild<QWidget*>(QStringLiteral("variantLists"));
        ASSERT_TRUE(lists);
        auto* pair = dynamic_cast<kit::PairLayout*>(lists->layout());
        ASSERT_TRUE(pair);
        // A pane near its smallest leaves the result about 440 points.
        EXPECT_LE(view.minimumSizeHint().width(), 440) << int(language);
        EXPECT_TRUE(pair->stacksAt(440)) << int(language);
        EXPECT_FALSE(pair->stacksAt(900)) << int(language);
        view.resize(440, 2000);
        view.show();
        QApplication::processEvents();
        const QRect first = view.listCards()[0]->geometry(), second = view.listCards()[1]->geometry();
        EXPECT_GE(second.top(), first.bottom()) << int(language);
        EXPECT_LE(first.right(), lists->width()) << int(language);
    }
    Localization::shared().setLanguage(AppLanguage::en);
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

TEST(RegionComparisonView, FiguresUseTheDecimalSeparatorOfTheLanguage)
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
            QString both = QString::fromUtf8(c.both);
            QString overlap = QString::fromUtf8(c.overlap);
            if (language == AppLanguage::de) { // "3,00 Mb", "37,5 %"
                both.replace(u'.', u',');
                overlap.replace(u'.', u',');
            }
            EXPECT_EQ(tiles[2]->value(), both);
            EXPECT_EQ(tiles[3]->value(), overlap);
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

TEST(AutosomalComparisonView, FiguresFollowTheLanguageAndGuardEmptyTotals)
{
    AutosomalComparison r;
    r.halfIdentical = {segment(1, 1'000, 2'000, 12.25), segment(2, 1'000, 9'000, 30.5)};
    r.fullyIdentical = {segment(1, 1'200, 1'800, 4.6)};
    r.comparableCM = 3400;
    r.overlap = 12'345;
    r.ibs2 = 6'000;
    r.ibs0 = 1'234;
    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(AutosomalComparisonView::figures(r),
              stringList({"43 cM", "1,3 %", "2", "30,5 cM", "5 cM", "12.345", "48,60 %", "1.234"}));
    // Nothing comparable: shares of 0, never a division by zero.
    Localization::shared().setLanguage(AppLanguage::en);
    EXPECT_EQ(AutosomalComparisonView::figures({}),
              stringList({"0 cM", "0.0 %", "0", "0.0 cM", "0 cM", "0", "0.00 %", "0"}));
}

TEST(AutosomalComparisonView, NotesNameThePairingAndTheSourceOfTheCentiMorgans)
{
    struct Case {
        MarkerPairing pairing;
        bool map;
        std::optional<GenomeBuild> build;
        std::vector<const char*> keys;
    };
    const Case cases[] = {
        {MarkerPairing::position, false, GenomeBuild::grch37, {"cmp.cmApproximate"}},
        {MarkerPairing::position, true, GenomeBuild::grch37, {"cmp.cmFromMap"}},
        {MarkerPairing::position, true, std::nullopt, {"cmp.cmFromMap"}},
        {MarkerPairing::position, true, GenomeBuild::grch38, {"cmp.cmFromMap38"}},
        {MarkerPairing::name, true, GenomeBuild::grch37, {"cmp.matchedByName", "cmp.cmFromMap"}},
        {MarkerPairing::liftover, false, GenomeBuild::grch38, {"cmp.matchedByLiftover", "cmp.cmApproximate"}},
        {MarkerPairing::wholeGenomeVCF, true, GenomeBuild::grch37, {"cmp.cmFromMap", "cmp.matchedByWholeGenome"}},
    };
    for (const Case& c : cases) {
        AutosomalComparison r;
        r.matchedBy = c.pairing;
        r.geneticMapUsed = c.map;
        r.build = c.build;
        EXPECT_EQ(AutosomalComparisonView::noteKeys(r), stringList(c.keys)) << rawValue(c.pairing).toStdString();
    }
}

TEST(AutosomalComparisonView, BandsAndTheCentromereOfASegment)
{
    // Chromosome 1 with a centromere from 121.5 to 128.9 Mb; chromosome 2 has no bands.
    CytobandMap map;
    map.bands[0] = {{1, 121'500'000, QStringLiteral("p11.2"), QStringLiteral("gneg")},
                    {121'500'001, 125'000'000, QStringLiteral("p11.1"), QStringLiteral("acen")},
                    {125'000'001, 128'900'000, QStringLiteral("q11"), QStringLiteral("acen")},
                    {128'900'001, 249'250'621, QStringLiteral("q12"), QStringLiteral("gneg")}};
    const std::tuple<IBDSegment, bool, const char*> cases[] = {
        {segment(1, 100'000'000, 120'400'000, 5), false, "1p11.2 \u2013 1p11.2"},
        {segment(1, 100'000'000, 120'500'001, 5), true, "1p11.2 \u2013 1p11.2"},
        {segment(1, 129'900'000, 140'000'000, 5), true, "1q12 \u2013 1q12"},
        {segment(1, 129'900'001, 140'000'000, 5), false, "1q12 \u2013 1q12"},
        {segment(1, 124'000'000, 250'000'000, 5), true, "1p11.1"},
        {segment(2, 1'000, 2'000, 5), false, ""},
    };
    for (const auto& [s, near, bands] : cases) {
        EXPECT_EQ(AutosomalComparisonView::nearCentromere(map, s), near) << s.start;
        EXPECT_EQ(AutosomalComparisonView::bandsText(map, s), QString::fromUtf8(bands)) << s.start;
    }
}

TEST(XComparisonCard, FiguresNameBothSexesInTheLanguage)
{
    AutosomalComparison r;
    r.xSegments = {segment(23, 1'000, 2'000, 10.4), segment(23, 5'000, 9'000, 7.2)};
    r.xOverlap = 4'321;
    r.sexA = InferredSex::female;
    r.sexB = InferredSex::unknown;
    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(XComparisonCard::figures(r),
              (QStringList{QStringLiteral("18 cM"), QStringLiteral("2"), QStringLiteral("4.321"),
                           t("sex.female") + QStringLiteral(" · ") + t("sex.unknown")}));
    Localization::shared().setLanguage(AppLanguage::en);
}

TEST(ChromosomeBrowser, LanesFollowTheBuildAndBarsKeepAVisibleWidth)
{
    AutosomalComparison r;
    EXPECT_EQ(ChromosomeBrowser::rows(r).size(), 22u);
    r.xOverlap = 1;
    ASSERT_EQ(ChromosomeBrowser::rows(r).size(), 23u);
    EXPECT_EQ(ChromosomeBrowser::rows(r).back(), 23);

    // Chromosome 1 fills the width; 21 is about a fifth of it; a build without lengths has no lanes.
    EXPECT_EQ(ChromosomeBrowser::chromosomeLength(r, 1), 249'250'621);
    EXPECT_DOUBLE_EQ(ChromosomeBrowser::laneWidth(r, 1, 600), 600);
    EXPECT_NEAR(ChromosomeBrowser::laneWidth(r, 21, 600), 600 * 48'129'895.0 / 249'250'621.0, 1e-9);
    r.build = GenomeBuild::grch38;
    EXPECT_EQ(ChromosomeBrowser::chromosomeLength(r, 1), 248'956'422);
    EXPECT_GT(ChromosomeBrowser::chromosomeLength(r, 23), 0);

    const QRectF bar = ChromosomeBrowser::barRect(segment(1, 250, 500, 1), 100, 1'000, 12);
    EXPECT_EQ(bar, QRectF(25, 0, 25, 12));
    const QRectF thin = ChromosomeBrowser::barRect(segment(1, 500, 501, 1), 100, 1'000, 12);
    EXPECT_DOUBLE_EQ(thin.width(), ChromosomeBrowser::minimumBarWidth);
    EXPECT_TRUE(ChromosomeBrowser::barRect(segment(1, 1, 2, 1), 100, 0, 12).isNull());

    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(ChromosomeBrowser::barTip(segment(1, 1'234, 5'678'901, 12.34)),
              QStringLiteral("12,3 cM · 1.234–5.678.901"));
    Localization::shared().setLanguage(AppLanguage::en);
}
