#include "engine/content/Localization.h"
#include "engine/population/AlleleFrequencyStore.h"
#include "engine/population/PopulationFixtures.h"
#include "platform/tasks/Error.h"
#include "platform/tasks/TaskPool.h"
#include "state/reference/ReferenceItem.h"
#include "state/reference/ReferenceItems.h"
#include "support/FileSummaries.h"
#include "support/QuietWindows.h"
#include "support/TestSupport.h"
#include "views/interpretation/AncestryBars.h"
#include "views/interpretation/AncestryCard.h"
#include "views/kit/Text.h"
#include "views/kit/Windows.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace sorvid;
namespace fs = std::filesystem;
using State = AncestryCard::State;

namespace {

class AncestryCardTest : public ::testing::Test {
protected:
    AncestryCardTest() { Localization::shared().setLanguage(AppLanguage::en); }
    ~AncestryCardTest() override { waitForBackgroundJobs(); }
};

AncestryEstimate estimateOf(std::array<double, 5> proportions, int markers = 4'321)
{
    return {proportions, markers};
}

/// A package whose presence the test sets.
struct FakePackage {
    bool installed = true;
    ReferenceItem item{QStringLiteral("af"), [this] { return installed; }, [](const ProgressFn&) {},
                       [](const fs::path&) {}, [] {}};

    void set(bool present)
    {
        installed = present;
        item.refresh();
    }
};

DNAFileSummary chipFile(const fs::path& path, std::optional<QString> build = std::nullopt)
{
    DNAFileSummary file = test::fileSummary(path, DNAFileKind::autosomal);
    file.provenance.referenceBuild = std::move(build);
    return file;
}

/// Texts of the labels under root that root shows.
QStringList shownTexts(const QWidget* root)
{
    QStringList texts;
    for (const kit::Label* label : root->findChildren<kit::Label*>())
        if (label->isVisibleTo(root))
            texts << label->text();
    return texts;
}

/// An analysis that answers each file with an estimate named by its markers count, and holds the file
/// called held until it is let go; it never looks at its cancellation, so a superseded run still ends.
struct Gate {
    std::atomic<bool> open{false};
    std::atomic<int> started{0};
};

AncestryCard::Analysis answering(std::shared_ptr<Gate> gate, fs::path held, int markers)
{
    return [gate, held, markers](const fs::path& file) {
        ++gate->started;
        if (file == held)
            while (!gate->open)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return AncestryRun::Finding{.estimate = estimateOf({0, 0, 0, 1, 0}, file == held ? 1 : markers)};
    };
}

/// Launchers that count the reference-data windows asked for.
struct CountingWindows : test::QuietWindows {
    int referenceDataWindows = 0;
    void referenceData() override { ++referenceDataWindows; }
};

} // namespace

TEST(AncestryBarsRules, OrderPercentagesAndFaintShares)
{
    // Largest first; equal shares keep afr, amr, eas, eur, sas.
    using P = SuperPopulation;
    EXPECT_EQ(AncestryBars::order(estimateOf({0.3, 0, 0, 0.7, 0})),
              (std::vector<P>{P::eur, P::afr, P::amr, P::eas, P::sas}));
    EXPECT_EQ(AncestryBars::order(estimateOf({0.2, 0.2, 0.2, 0.2, 0.2})),
              (std::vector<P>{P::afr, P::amr, P::eas, P::eur, P::sas}));
    EXPECT_EQ(AncestryBars::order(estimateOf({0, 0.5, 0, 0, 0.5})),
              (std::vector<P>{P::amr, P::sas, P::afr, P::eas, P::eur}));

    const std::pair<double, const char*> percents[] = {
        {0.0, "< 1 %"},  {0.004, "< 1 %"}, {0.00499, "< 1 %"}, {0.006, "1 %"},
        {0.375, "38 %"}, {0.625, "62 %"},  {0.999, "100 %"},   {1.0, "100 %"},
    };
    for (const auto& [share, text] : percents) {
        EXPECT_EQ(AncestryBars::percentText(share), QString::fromUtf8(text)) << share;
        EXPECT_EQ(AncestryBars::isFaint(share), share < 0.005) << share;
    }
}

TEST_F(AncestryCardTest, BarsListThePopulationsLargestFirstAndDimTheTinyOnes)
{
    AncestryBars bars(estimateOf({0.296, 0.004, 0.0, 0.694, 0.006}, 12'345));
    QStringList rows;
    for (const auto& row : bars.legend()) {
        rows << row.name->text() + QLatin1Char('=') + row.percent->text();
        const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(row.row->graphicsEffect());
        EXPECT_EQ(effect != nullptr, AncestryBars::isFaint(bars.estimate().proportion(row.population)))
            << row.name->text().toStdString();
    }
    EXPECT_EQ(rows.join(QLatin1Char(',')),
              QStringLiteral("Europe=69 %,Africa=30 %,South Asia=1 %,Americas (admixed)=< 1 %,East Asia=< 1 %"));
    EXPECT_TRUE(bars.markersLine()->text().startsWith(QStringLiteral("Estimated from 12345 markers")));

    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(bars.legend()[0].name->text(), QStringLiteral("Europa"));
}

TEST_F(AncestryCardTest, CardShowsTheStateItsPackageAndTheFilesBuildAllow)
{
    const test::TempDir dir;
    struct Case {
        const char* name;
        bool installed;
        std::optional<QString> build;
        State state;
        const char* text; // the start of a text the card shows
    };
    const Case cases[] = {
        {"not installed", false, std::nullopt, State::needData, "First load the 1000 Genomes"},
        {"not installed, GRCh38", false, QStringLiteral("GRCh38"), State::needData, "First load"},
        {"GRCh38", true, QStringLiteral("GRCh38"), State::grch38, "The allele frequencies are in GRCh37"},
        {"Build 36", true, QStringLiteral("Build 36"), State::otherAssembly,
         "This file names another reference build (Build 36)."},
        {"T2T", true, QStringLiteral("T2T-CHM13"), State::otherAssembly, "This file names another reference build"},
        {"GRCh37", true, QStringLiteral("GRCh37"), State::idle, "A rough estimate"},
        {"no label", true, std::nullopt, State::idle, "A rough estimate"},
    };
    for (const Case& c : cases) {
        FakePackage package;
        package.set(c.installed);
        int runs = 0;
        AncestryCard card(chipFile(dir / "kit.txt", c.build), package.item, [&runs](const fs::path&) {
            ++runs;
            return AncestryRun::Finding{};
        });
        card.show();
        EXPECT_EQ(card.state(), c.state) << c.name;
        EXPECT_EQ(card.startButton() != nullptr, c.state == State::idle) << c.name;
        const QStringList texts = shownTexts(&card);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& text) {
            return text.startsWith(QString::fromUtf8(c.text));
        })) << c.name;
        EXPECT_EQ(runs, 0) << c.name;
    }
}

TEST_F(AncestryCardTest, CardFollowsThePackageAtOnce)
{
    const test::TempDir dir;
    FakePackage package;
    package.set(false);
    AncestryCard card(chipFile(dir / "kit.txt"), package.item, [](const fs::path&) { return AncestryRun::Finding{}; });
    card.show();
    EXPECT_EQ(card.state(), State::needData);
    // The hint leads to the window where the frequencies are loaded.
    CountingWindows windows;
    kit::Windows::install(&windows);
    ASSERT_TRUE(card.referenceDataButton());
    QTest::mouseClick(card.referenceDataButton(), Qt::LeftButton);
    EXPECT_EQ(windows.referenceDataWindows, 1);
    kit::Windows::install(nullptr);
    package.set(true);
    EXPECT_EQ(card.state(), State::idle);
    ASSERT_TRUE(card.startButton());
    EXPECT_FALSE(card.referenceDataButton());
    package.set(false);
    EXPECT_EQ(card.state(), State::needData);
    EXPECT_FALSE(card.startButton());
}

TEST_F(AncestryCardTest, StartButtonRunsTheEstimateAndShowsItOrWhatWentWrong)
{
    const test::TempDir dir;
    struct Case {
        const char* name;
        std::function<AncestryRun::Finding()> answer;
        State state;
        std::optional<QString> error;
    };
    const Case cases[] = {
        {"estimate",
         [] {
             return AncestryRun::Finding{.estimate = estimateOf({0.3, 0, 0, 0.7, 0})};
         },
         State::estimate, std::nullopt},
        {"too few", [] { return AncestryRun::Finding{}; }, State::idle,
         QStringLiteral("Too few markers match 1000 Genomes.")},
        {"partial variant list", [] { return AncestryRun::Finding{.partialVariantList = true}; }, State::idle,
         QStringLiteral("This VCF lists only where the person differs from the reference genome, and too few such "
                        "sites for a whole genome. An estimate from it would be skewed.")},
        {"load error", []() -> AncestryRun::Finding { throw Error(QStringLiteral("Datei nicht gefunden")); },
         State::idle, QStringLiteral("File not found")},
        // The package counts as installed, but its table could not be read.
        {"damaged table", [] { return AncestryRun::Finding{.tableMissing = true}; }, State::needData, std::nullopt},
    };
    for (const Case& c : cases) {
        FakePackage package;
        AncestryCard card(chipFile(dir / "kit.txt"), package.item,
                          [answer = c.answer](const fs::path&) { return answer(); });
        card.show();
        ASSERT_TRUE(card.startButton()) << c.name;
        QTest::mouseClick(card.startButton(), Qt::LeftButton);
        EXPECT_TRUE(card.state() == State::running || card.state() == c.state) << c.name;
        ASSERT_TRUE(test::waitUntil([&] { return card.state() != State::running; })) << c.name;
        EXPECT_EQ(card.state(), c.state) << c.name;
        EXPECT_EQ(card.error(), c.error) << c.name;
        if (c.error) {
            // The button stays, and the failure stands below it.
            EXPECT_TRUE(card.startButton()) << c.name;
            // The failure line appears with the card's next layout pass.
            EXPECT_TRUE(test::waitUntil([&] { return shownTexts(&card).contains(*c.error); })) << c.name;
        }
        if (c.state == State::estimate) {
            ASSERT_TRUE(card.bars());
            EXPECT_EQ(card.bars()->legend()[0].population, SuperPopulation::eur);
            EXPECT_FALSE(card.startButton()); // no second run while an estimate is shown
        }
    }
}

TEST_F(AncestryCardTest, ADamagedTableIsAskedAgainAfterThePackageChanges)
{
    const test::TempDir dir;
    FakePackage package;
    bool damaged = true;
    AncestryCard card(chipFile(dir / "kit.txt"), package.item, [&damaged](const fs::path&) {
        return damaged ? AncestryRun::Finding{.tableMissing = true}
                       : AncestryRun::Finding{.estimate = estimateOf({0, 0, 1, 0, 0})};
    });
    card.show();
    QTest::mouseClick(card.startButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return card.state() == State::needData; }));
    damaged = false;
    package.item.refresh(); // a new download or import
    ASSERT_EQ(card.state(), State::idle);
    QTest::mouseClick(card.startButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return card.state() == State::estimate; }));
}

TEST_F(AncestryCardTest, OnePersonsEstimateNeverStaysOrArrivesWhileAnothersFileIsShown)
{
    const test::TempDir dir;
    const fs::path anna = dir / "Anna.txt";
    const fs::path berta = dir / "Berta.txt";
    FakePackage package;
    auto gate = std::make_shared<Gate>();
    AncestryCard card(chipFile(anna), package.item, answering(gate, anna, 2'000));
    card.show();

    // Anna's run is under way when the card moves to Berta: the card is idle again at once.
    QTest::mouseClick(card.startButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return gate->started == 1; }));
    card.setFile(chipFile(berta));
    EXPECT_EQ(card.state(), State::idle);

    // Anna's result arrives afterwards and is dropped.
    gate->open = true;
    waitForBackgroundJobs();
    QCoreApplication::processEvents();
    EXPECT_EQ(card.state(), State::idle);
    EXPECT_FALSE(card.estimate());

    // Berta's own estimate shows, and goes when the card moves on to Anna.
    QTest::mouseClick(card.startButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return card.state() == State::estimate; }));
    EXPECT_EQ(card.estimate()->markersUsed, 2'000);
    card.setFile(chipFile(anna));
    EXPECT_EQ(card.state(), State::idle);
    EXPECT_FALSE(card.estimate());

    // A rescan of the same file keeps what it shows.
    QTest::mouseClick(card.startButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return card.state() == State::estimate; }));
    card.setFile(chipFile(anna));
    EXPECT_EQ(card.state(), State::estimate);
}

TEST_F(AncestryCardTest, CardEstimatesAChipKitWithTheInstalledTable)
{
    const test::TempDir dir;
    test::SimulatedPanel panel(20'000);
    panel.writeKit(dir / "genome_Anna.txt", {0.3, 0, 0, 0.7, 0});
    ReferenceItem& package = ReferenceItems::alleleFrequencies();
    test::writeBytes(AlleleFrequencyStore::fileURL(), panel.encodedTable());
    package.refresh();

    AncestryCard card(chipFile(dir / "genome_Anna.txt"), package);
    card.show();
    ASSERT_EQ(card.state(), State::idle);
    QTest::mouseClick(card.startButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return card.state() == State::estimate; }));
    EXPECT_EQ(card.estimate()->markersUsed, panel.table().siteCount());
    EXPECT_NEAR(card.estimate()->proportion(SuperPopulation::eur), 0.7, 0.04);
    EXPECT_NEAR(card.estimate()->proportion(SuperPopulation::afr), 0.3, 0.04);

    AlleleFrequencyStore::shared().remove();
    package.refresh();
    EXPECT_EQ(card.state(), State::needData);
}
