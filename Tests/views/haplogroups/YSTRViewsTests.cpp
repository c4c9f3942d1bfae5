// The Y-STR card on small tables, its painted marker grid, and the comparison view.

#include "engine/content/Localization.h"
#include "support/FileSummaries.h"
#include "support/TestSupport.h"
#include "views/haplogroups/STRMarkerGrid.h"
#include "views/haplogroups/YSTRCard.h"
#include "views/haplogroups/YSTRComparisonView.h"
#include "views/kit/Cards.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

const char* const markerNames[] = {
    "DYS393",   "DYS390",    "DYS19",    "DYS391", "DYS385", "DYS426", "DYS388", "DYS439", "DYS389I", "DYS392",
    "DYS389II", "DYS458",    "DYS459",   "DYS455", "DYS454", "DYS447", "DYS437", "DYS448", "DYS449",  "DYS464",
    "DYS460",   "Y-GATA-H4", "YCAII",    "DYS456", "DYS607", "DYS576", "DYS570", "CDY",    "DYS442",  "DYS438",
    "DYS531",   "DYS578",    "DYF395S1", "DYS590", "DYS537", "DYS641", "DYS472"};

DNAFileSummary tableFile(const std::filesystem::path& path)
{
    DNAFileSummary file = test::fileSummary(path, DNAFileKind::yDNA);
    file.provenance.product = QStringLiteral("Y-STR");
    return file;
}

/// A transposed table of the first count markers (repeated past the 37 names), values 10, 11, ...
std::string transposed(int count)
{
    std::string text = "Marker,Value\n";
    for (int i = 0; i < count; ++i)
        text += std::string(markerNames[i % 37]) + (i >= 37 ? "." + std::to_string(i) : "") + ","
              + std::to_string(10 + i % 20) + "\n";
    return text;
}

YSTRComparisonEntry entry(std::optional<QString> name, std::optional<QString> haplogroup, std::int64_t compared,
                          std::vector<YSTRDifference> differences)
{
    YSTRComparisonEntry e;
    e.profile.id = 0;
    e.profile.name = std::move(name);
    e.profile.haplogroup = std::move(haplogroup);
    e.compared = compared;
    for (const auto& d : differences)
        e.distance += d.steps;
    e.differences = std::move(differences);
    return e;
}

QString messageText(const YSTRCard& card)
{
    auto* label = kit::rowLabel(card.messageRow());
    return label ? label->text() : QString();
}

} // namespace

TEST(YSTRCard, ShowsTheFirstProfileAndCountsTheOthers)
{
    Localization::shared().setLanguage(AppLanguage::en);
    test::TempDir dir;
    test::writeFile(dir / "kits.csv", "Kit Number,Name,DYS393,DYS390,DYS19,DYS391,DYS385,DYS439\n"
                                      "B1,Ann,13,24,14,11,11-14,12\n"
                                      "B2,Bob,13,23,14,10,11-15,12\n"
                                      "B3,Cy,13,24,15,11,11-14,13\n");
    test::writeFile(dir / "y37.csv", transposed(37));
    test::writeFile(dir / "bigy.csv", transposed(400));

    YSTRCard kits(tableFile(dir / "kits.csv"));
    EXPECT_FALSE(kits.isReading()); // building the card reads nothing; showing it does
    kits.show();
    EXPECT_EQ(kits.title(), t("ystr.title"));
    ASSERT_TRUE(test::waitUntil([&] { return !kits.isReading(); }));
    ASSERT_TRUE(kits.panelChip());
    EXPECT_EQ(kits.panelChip()->text(), QStringLiteral("Y-6"));
    EXPECT_EQ(kits.countLabel()->text(), QStringLiteral("6 markers · 3 people in the file"));
    ASSERT_EQ(kits.grid()->markers().size(), 6u);
    EXPECT_EQ(kits.grid()->markers()[4].value, QStringLiteral("11-14")); // Ann's, the first profile

    YSTRCard y37(tableFile(dir / "y37.csv"));
    y37.show();
    ASSERT_TRUE(test::waitUntil([&] { return !y37.isReading(); }));
    EXPECT_EQ(y37.panelChip()->text(), QStringLiteral("Y-37"));
    ASSERT_EQ(y37.grid()->markers().size(), 37u);
    for (std::size_t i = 0; i < 37; ++i)
        EXPECT_EQ(y37.grid()->markers()[i].marker, QString::fromLatin1(markerNames[i]).toUpper()) << i;

    YSTRCard bigY(tableFile(dir / "bigy.csv"));
    bigY.show();
    ASSERT_TRUE(test::waitUntil([&] { return !bigY.isReading(); }));
    EXPECT_EQ(bigY.panelChip()->text(), QStringLiteral("Big Y-700 (400 STR)"));
    EXPECT_EQ(bigY.grid()->markers().size(), 400u);
}

TEST(YSTRCard, FilesWithoutValuesOrUnreadableShowTheirMessage)
{
    Localization::shared().setLanguage(AppLanguage::en);
    test::TempDir dir;
    test::writeFile(dir / "empty.csv", "Kit,Name\nB1,Ann\n");
    test::writeBytes(dir / "latin1.csv", QByteArray("Marker,Value\nDYS393,13\nM\xfcller,1\n"));
    YSTRCard empty(tableFile(dir / "empty.csv"));
    empty.show();
    // Until the read ends the card shows only its explanation.
    EXPECT_FALSE(empty.messageRow());
    EXPECT_FALSE(empty.grid());
    ASSERT_TRUE(test::waitUntil([&] { return !empty.isReading(); }));
    EXPECT_EQ(messageText(empty), t("ystr.none"));
    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(messageText(empty), Localization::t("ystr.none", AppLanguage::de));
    Localization::shared().setLanguage(AppLanguage::en);

    YSTRCard unreadable(tableFile(dir / "latin1.csv"));
    unreadable.show();
    ASSERT_TRUE(test::waitUntil([&] { return !unreadable.isReading(); }));
    EXPECT_TRUE(messageText(unreadable).contains(QStringLiteral("UTF-8")));
    EXPECT_FALSE(unreadable.grid());
}

TEST(YSTRCard, TheValuesOfAFileNoLongerShownNeverArrive)
{
    test::TempDir dir;
    // The first table is long, so its read ends well after that of the one that replaces it.
    std::string longTable = "Marker,Value\n";
    for (int i = 0; i < 200'000; ++i)
        longTable += "DYS" + std::to_string(1000 + i) + ",13\n";
    test::writeFile(dir / "long.csv", longTable);
    test::writeFile(dir / "short.csv", transposed(12));
    YSTRCard card(tableFile(dir / "long.csv"));
    card.show();
    card.setFile(tableFile(dir / "short.csv"));
    ASSERT_TRUE(test::waitUntil([&] { return !card.isReading(); }));
    waitForBackgroundJobs();
    QCoreApplication::processEvents();
    ASSERT_EQ(card.profiles().size(), 1u);
    EXPECT_EQ(card.profiles()[0].markers.size(), 12u);
    EXPECT_EQ(card.panelChip()->text(), QStringLiteral("Y-12"));
}

TEST(STRMarkerGrid, ColumnsFillTheWidthInMarkerOrder)
{
    std::vector<YSTRMarker> markers;
    for (int i = 0; i < 7; ++i)
        markers.push_back({QStringLiteral("DYS%1").arg(i), QStringLiteral("13")});
    STRMarkerGrid grid(markers);
    struct Case {
        int width;
        int columns;
    };
    // Columns of at least 110 points with 6 between them.
    for (const Case c : {Case{109, 1}, Case{110, 1}, Case{225, 1}, Case{226, 2}, Case{458, 4}, Case{1000, 8}})
        EXPECT_EQ(STRMarkerGrid::columnsFor(c.width), c.columns) << c.width;

    const QRect first = grid.tileRect(0, 458);
    const QRect fourth = grid.tileRect(3, 458);
    const QRect fifth = grid.tileRect(4, 458);
    EXPECT_EQ(first.left(), 0);
    EXPECT_EQ(fourth.right(), 457); // the last column ends at the edge
    EXPECT_EQ(fifth.left(), 0); // the fifth tile opens the second row
    EXPECT_EQ(fifth.top(), first.height() + STRMarkerGrid::spacing);
    EXPECT_EQ(grid.heightForWidth(458), 2 * first.height() + STRMarkerGrid::spacing);
    EXPECT_GE(first.width(), STRMarkerGrid::minimumColumnWidth);
}

TEST(YSTRComparisonView, OneCardPerProfileWithItsFiguresRatingAndDifferences)
{
    Localization::shared().setLanguage(AppLanguage::en);
    YSTRComparison comparison;
    comparison.entries = {
        entry(QStringLiteral("Jan"), QStringLiteral("R-L21"), 37, {}),
        entry(std::nullopt, std::nullopt, 37,
              {{QStringLiteral("DYS439"), QStringLiteral("12"), QStringLiteral("13"), 1},
               {QStringLiteral("DYS385"), QStringLiteral("11-14"), QStringLiteral("11-16"), 2}}),
        entry(QStringLiteral("Few"), std::nullopt, 11, {}),
    };
    comparison.entries[1].profile.kit = QStringLiteral("B7");
    YSTRComparisonView view(comparison);
    ASSERT_EQ(view.cards().size(), 3u);

    kit::CardBox* jan = view.cards()[0];
    EXPECT_EQ(jan->title(), QStringLiteral("Jan"));
    EXPECT_EQ(jan->tint(), kit::Tint::green);
    const auto janTiles = jan->findChildren<kit::StatTile*>();
    ASSERT_EQ(janTiles.size(), 3);
    EXPECT_EQ(janTiles[0]->value(), QStringLiteral("0"));
    EXPECT_FALSE(janTiles[0]->toolTip().isEmpty()); // the glossary's genetic distance
    EXPECT_EQ(janTiles[1]->value(), QStringLiteral("37"));
    EXPECT_EQ(janTiles[2]->value(), QStringLiteral("R-L21"));
    EXPECT_TRUE(jan->findChildren<kit::TagChip*>().isEmpty());

    kit::CardBox* kit = view.cards()[1];
    EXPECT_EQ(kit->title(), QStringLiteral("B7"));
    EXPECT_EQ(kit->findChildren<kit::StatTile*>().size(), 2);
    QStringList chips;
    for (const kit::TagChip* chip : kit->findChildren<kit::TagChip*>())
        chips.append(chip->text());
    EXPECT_EQ(chips, (QStringList{QStringLiteral("DYS439: 12 → 13 (1)"), QStringLiteral("DYS385: 11-14 → 11-16 (2)")}));

    kit::CardBox* few = view.cards()[2];
    EXPECT_EQ(few->tint(), kit::Tint::secondary);
    bool insufficient = false;
    for (const kit::Label* label : few->findChildren<kit::Label*>())
        insufficient = insufficient || label->text() == t("ystr.insufficient");
    EXPECT_TRUE(insufficient);

    // In a narrow pane the three figure tiles narrow alike and stay inside their card; at full width they
    // stand at one width, so that the figures of all cards line up.
    view.resize(420, 1200);
    view.show();
    QApplication::processEvents();
    EXPECT_LE(view.minimumSizeHint().width(), 420);
    for (const kit::StatTile* tile : janTiles) {
        EXPECT_LE(tile->mapTo(jan, QPoint(tile->width(), 0)).x(), jan->width());
        EXPECT_EQ(tile->width(), janTiles[0]->width());
    }
    view.resize(900, 1200);
    QApplication::processEvents();
    EXPECT_EQ(janTiles[0]->width(), kit->findChildren<kit::StatTile*>()[0]->width());

    comparison.entries.resize(60, comparison.entries[0]);
    EXPECT_EQ(YSTRComparisonView(comparison).cards().size(), 50u);
    comparison.entries.front().profile.name.reset();
    comparison.entries.front().profile.kit.reset();
    EXPECT_EQ(YSTRComparisonView(comparison).cards().front()->title(), t("compare.result"));
}
