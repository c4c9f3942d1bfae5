// The pile-up window on a real BAM, the checksum line and the date of the file location card.

#include "engine/content/Localization.h"
#include "engine/foundation/BAMFixtures.h"
#include "engine/foundation/FileChecksum.h"
#include "platform/settings/Settings.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "support/TestSupport.h"
#include "views/detail/FileChecksumCard.h"
#include "views/detail/PileupSheet.h"
#include "views/detail/ProvenanceCards.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Cards.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>

using namespace sorvid;

namespace {

std::string samRead(const std::string& name, int flag, int pos, int mapq, const std::string& seq)
{
    return name + "\t" + std::to_string(flag) + "\tchrY\t" + std::to_string(pos) + "\t" + std::to_string(mapq) + "\t"
         + std::to_string(seq.size()) + "M\t*\t0\t0\t" + seq + "\t" + std::string(seq.size(), 'I') + "\n";
}

} // namespace

TEST(PileupSheet, CountsMarksTheRequestedColumnAndClosesOnReturn)
{
    SORVID_REQUIRE_TOOL("samtools");
    Localization::shared().setLanguage(AppLanguage::en);
    test::TempDir dir;
    // Reads from base 1: the window at position 12 is cut short, the position is its 12th column.
    std::string sam = "@HD\tVN:1.6\tSO:coordinate\n@SQ\tSN:chrY\tLN:1000\n";
    const std::string bases = "ACGTACGTACGTACGTACGT"; // base 12 is T
    for (int i = 0; i < 3; ++i)
        sam += samRead("f" + std::to_string(i), 0, 1, 60, bases);
    sam += samRead("r0", 16, 1, 60, bases);
    sam += samRead("low", 0, 1, 5, bases);
    const auto bam = test::makeBAM(dir, "y.bam", sam);

    PileupRequest request{bam, QStringLiteral("Y"), 12, QStringLiteral("T")};
    openPileupWindow(request);
    const QString id = pileupWindowId(request);
    auto* sheet = kit::AppWindows::window(id) ? kit::AppWindows::window(id)->findChild<PileupSheet*>() : nullptr;
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(test::waitUntil([&] { return sheet->result() || sheet->error(); }));
    ASSERT_FALSE(sheet->error()) << sheet->error()->toStdString();
    EXPECT_EQ(
        sheet->verdictText(),
        QStringLiteral(
            "T in 100 % of 4 reads. This matches the expected derived base T – the raw data supports the variant."));
    QStringList tiles;
    for (auto* tile : sheet->findChildren<kit::StatTile*>())
        tiles << tile->value();
    EXPECT_EQ(tiles.join(QLatin1Char(' ')), QStringLiteral("4 0 0 0 4 0"));
    const QStringList lines = sheet->readsText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 1 + 5); // ruler and every covering read, the uncounted one too
    EXPECT_EQ(lines[0].indexOf(QChar(0x25BC)), 11);
    EXPECT_EQ(lines[1].at(11), QLatin1Char('T'));

    // The same BAM, chromosome and position with another expected base: the open window comes forward.
    openPileupWindow({bam, QStringLiteral("Y"), 12, QStringLiteral("A")});
    EXPECT_EQ(kit::AppWindows::openIds().count(id), 1);
    EXPECT_TRUE(sheet->verdictText().contains(QStringLiteral("matches")));

    QWidget* window = kit::AppWindows::window(id);
    window->activateWindow();
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(test::waitUntil([&] { return kit::AppWindows::window(id) == nullptr; }));
}

TEST(PileupSheet, TitleGroupsThePositionAndTheIdentityKeepsItsDigits)
{
    const PileupRequest request{"/d/a.bam", QStringLiteral("chrY"), 2887824, std::nullopt};
    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(pileupWindowSuffix(request), QStringLiteral("chrY:2.887.824"));
    Localization::shared().setLanguage(AppLanguage::en);
    EXPECT_EQ(pileupWindowSuffix(request), QStringLiteral("chrY:2,887,824"));
    EXPECT_EQ(pileupWindowId(request), QStringLiteral("pileup./d/a.bam#chrY#2887824"));
}

TEST(PileupSheet, ShowsTheEnginesFailure)
{
    Localization::shared().setLanguage(AppLanguage::en);
    test::TempDir dir;
    PileupSheet sheet({dir / "missing.bam", QStringLiteral("chrY"), 100, std::nullopt});
    ASSERT_TRUE(test::waitUntil([&] { return sheet.error().has_value(); }));
    EXPECT_FALSE(sheet.result());

    PileupSheet far(
        {dir / "missing.bam", QStringLiteral("chrY"), std::numeric_limits<std::int64_t>::max(), std::nullopt});
    ASSERT_TRUE(test::waitUntil([&] { return far.error().has_value(); }));
}

TEST(FileChecksumCard, HashesSmallFilesAndNeverShowsAnotherFilesResult)
{
    test::TempDir dir;
    test::writeFile(dir / "a.txt", "abc");
    test::writeFile(dir / "b.txt", std::string(9 << 20, 'b'));
    DNAFileSummary a;
    a.url = dir / "a.txt";
    a.size = 3;
    DNAFileSummary b;
    b.url = dir / "b.txt";
    b.size = 9 << 20;

    FileChecksumCard card(a);
    EXPECT_TRUE(card.isHashing());
    ASSERT_TRUE(test::waitUntil([&] { return !card.isHashing(); }));
    const QString abc = QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(card.checksum(), abc);
    auto* copy = card.findChild<QToolButton*>();
    ASSERT_TRUE(copy);
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), abc);

    // A change of file clears at once; the late result of the old file never arrives.
    card.setFile(b);
    card.setFile(a);
    card.setFile(b);
    EXPECT_FALSE(card.checksum());
    ASSERT_TRUE(test::waitUntil([&] { return !card.isHashing(); }));
    EXPECT_EQ(card.checksum(), FileChecksum::sha256Hex(std::string(9 << 20, 'b').data(), 9 << 20));

    // Over the limit: the button waits; a file gone since the scan leaves the button without a message.
    DNAFileSummary large = a;
    large.size = FileChecksumCard::automaticLimit + 1;
    card.setFile(large);
    EXPECT_FALSE(card.isHashing());
    auto* compute = card.findChild<QPushButton*>();
    ASSERT_TRUE(compute && compute->isVisibleTo(&card));
    large.size = FileChecksumCard::automaticLimit;
    large.url = dir / "gone.txt";
    card.setFile(large);
    ASSERT_TRUE(test::waitUntil([&] { return !card.isHashing(); }));
    EXPECT_FALSE(card.checksum());
    EXPECT_TRUE(compute->isVisibleTo(&card));
}

TEST(FileLocationCard, TheDateIsNumericWithTheShortTimeOfTheLanguage)
{
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7));
    EXPECT_EQ(FileLocationCard::modifiedText(moment, QStringLiteral("de")), QStringLiteral("05.03.2024 14:07"));
    EXPECT_EQ(FileLocationCard::modifiedText(moment, QStringLiteral("nl")), QStringLiteral("05-03-2024 14:07"));
    EXPECT_EQ(FileLocationCard::modifiedText(moment.toUTC(), QStringLiteral("de")), QStringLiteral("05.03.2024 14:07"));
}

TEST(ProvenanceCard, TheCreationDateFollowsTheConventionOfTheWindowsLanguage)
{
    // Dates written by a vendor (from a file name, in ISO form, or in English C form) read as the rest of the
    // window's dates do, also after the language is switched while the card is shown.
    const test::TempDir dir;
    Settings settings(dir / "settings.ini");
    DNAFileAnalyzer analyzer(settings);
    const std::pair<const char*, std::array<const char*, 3>> cases[] = {
        {"2023-08-27", {"27.08.2023", "27/08/2023", "8/27/2023"}},
        {"2023-08-04 08:30:00", {"04.08.2023 08:30:00", "04/08/2023 08:30:00", "8/4/2023 08:30:00"}},
        // An American header writes the month first: the twelfth of July, not the seventh of December.
        {"07/12/2023 09:15:30 UTC", {"12.07.2023 09:15:30 UTC", "12/07/2023 09:15:30 UTC", "7/12/2023 09:15:30 UTC"}},
        {"Mon Jun 19 10:42:07 2023", {"19.06.2023 10:42:07", "19/06/2023 10:42:07", "6/19/2023 10:42:07"}},
        {"April 2023", {"April 2023", "April 2023", "April 2023"}},
    };
    const auto dateShown = [](const QWidget& card, const QString& wanted) {
        for (const QLabel* label : card.findChildren<QLabel*>())
            if (label->text() == wanted)
                return true;
        return false;
    };
    for (const auto& [raw, shown] : cases) {
        Localization::shared().setLanguage(AppLanguage::de);
        DNAFileSummary file;
        file.name = QStringLiteral("B100211_BigY_Matches_20230827.csv");
        file.owner = QStringLiteral("Lukas");
        file.provenance.provider = QStringLiteral("FamilyTreeDNA (FTDNA)");
        file.provenance.createdAt = QString::fromUtf8(raw);
        ProvenanceCard card(file, analyzer);
        EXPECT_TRUE(dateShown(card, QString::fromUtf8(shown[0]))) << raw;
        Localization::shared().setLanguage(AppLanguage::fr);
        EXPECT_TRUE(dateShown(card, QString::fromUtf8(shown[1]))) << raw;
        Localization::shared().setLanguage(AppLanguage::en);
        EXPECT_TRUE(dateShown(card, QString::fromUtf8(shown[2]))) << raw;
    }
}
