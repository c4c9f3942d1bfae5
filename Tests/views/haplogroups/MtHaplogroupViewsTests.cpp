#include "engine/content/Localization.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/AncientDNAStore.h"
#include "engine/haplogroups/AncientFixtures.h"
#include "engine/haplogroups/MtFixtures.h"
#include "platform/tasks/TaskPool.h"
#include "platform/text/Format.h"
#include "state/reference/ReferenceItems.h"
#include "support/FileSummaries.h"
#include "support/TestSupport.h"
#include "views/haplogroups/AncientMatchesView.h"
#include "views/haplogroups/MtHaplogroupCard.h"
#include "views/haplogroups/MtHaplogroupResultView.h"
#include "views/kit/Cards.h"
#include "views/kit/Disclosure.h"
#include "views/kit/LineageView.h"
#include "views/kit/Text.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace sorvid;
namespace fs = std::filesystem;

namespace {

class EnglishTexts : public ::testing::Test {
protected:
    EnglishTexts() { Localization::shared().setLanguage(AppLanguage::en); }
    ~EnglishTexts() override { waitForBackgroundJobs(); }
};

MtHaplogroupHit hit(const char* name, double quality, std::vector<std::string> missing = {},
                    std::vector<std::string> extra = {})
{
    return {QString::fromLatin1(name), quality, std::move(missing), std::move(extra)};
}

/// A placement as the classifier gives one; covered positions 1 to covered.
MtHaplogroupResult placement(MtHaplogroupHit best, std::vector<MtHaplogroupHit> alternatives = {},
                             std::int32_t covered = 16'569)
{
    MtHaplogroupResult result;
    result.best = std::move(best);
    result.alternatives = std::move(alternatives);
    result.lineage = {QStringLiteral("mt-MRCA"), QStringLiteral("N"), result.best.name};
    result.profile.mutations = {"73G", "263G", "3107d", "16519C"};
    for (std::int32_t p = 1; p <= covered; ++p)
        result.profile.covered.positions.push_back(p);
    return result;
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

/// Chips under root, as text and tint, in the order they were made.
std::vector<std::pair<QString, kit::Tint>> chips(const QWidget* root)
{
    std::vector<std::pair<QString, kit::Tint>> found;
    for (const kit::TagChip* chip : root->findChildren<kit::TagChip*>())
        found.emplace_back(chip->text(), chip->tint());
    return found;
}

/// An analysis that waits until it is let go; it never looks at its cancellation, so a superseded run
/// still ends with its own result.
struct Gate {
    std::atomic<bool> open{false};
    std::atomic<int> started{0};
};

MtHaplogroupCard::Analysis gatedBy(std::shared_ptr<Gate> gate, const fs::path& held)
{
    return [gate, held](const fs::path& fasta) {
        ++gate->started;
        if (fasta == held)
            while (!gate->open)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return placement(hit(fasta.stem().string().c_str(), 0.95));
    };
}

DNAFileSummary fastaFile(const fs::path& path)
{
    return test::fileSummary(path, DNAFileKind::mitochondrial);
}

} // namespace

TEST(MtResultRules, QualityColourCoverageAndMissingTexts)
{
    Localization::shared().setLanguage(AppLanguage::en);
    const std::pair<double, kit::Tint> tints[] = {
        {1.0, kit::Tint::green},  {0.9, kit::Tint::green},  {0.8999, kit::Tint::orange},
        {0.8, kit::Tint::orange}, {0.7999, kit::Tint::red}, {0.0, kit::Tint::red},
    };
    for (const auto& [quality, tint] : tints)
        EXPECT_EQ(MtHaplogroupResultView::qualityTint(quality), tint) << quality;

    // One decimal, rounded as C rounds, and a percent sign.
    EXPECT_EQ(MtHaplogroupResultView::qualityText(0.934), QStringLiteral("Quality 93.4 %"));
    EXPECT_EQ(MtHaplogroupResultView::qualityText(0.99999), QStringLiteral("Quality 100.0 %"));

    EXPECT_EQ(MtHaplogroupResultView::coverageText(16'000), QStringLiteral("partial sequence (16000 positions)"));
    EXPECT_EQ(MtHaplogroupResultView::coverageText(16'001), QStringLiteral("complete sequence"));
    EXPECT_EQ(MtHaplogroupResultView::coverageText(1'122), QStringLiteral("partial sequence (1122 positions)"));

    using Strings = std::vector<std::string>;
    EXPECT_EQ(MtHaplogroupResultView::missingSummary({}), QString());
    EXPECT_EQ(MtHaplogroupResultView::missingSummary(Strings{"73G"}), QStringLiteral("\u2212 73G"));
    EXPECT_EQ(MtHaplogroupResultView::missingSummary(Strings{"1A", "2A", "3A", "4A", "5A", "6A", "7A", "8A"}),
              QStringLiteral("\u2212 1A 2A 3A 4A 5A 6A"));
}

TEST_F(EnglishTexts, ResultViewShowsPrivateAndMissingMutationsOnlyWhenThereAreAny)
{
    using kit::Tint;
    MtHaplogroupResultView full(placement(hit("K1a1b1a", 0.963, {"73G"}, {"5147A", "12705T"})), false);
    const QStringList texts = shownTexts(&full);
    EXPECT_TRUE(texts.contains(QStringLiteral("K1a1b1a")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Quality 96.3 %")));
    EXPECT_TRUE(texts.contains(t("hg.mt.private")));
    EXPECT_TRUE(texts.contains(t("hg.mt.privateExplain")));
    EXPECT_TRUE(texts.contains(t("hg.mt.missing")));
    const auto* lineage = full.findChild<kit::LineageView*>();
    ASSERT_NE(lineage, nullptr);
    EXPECT_EQ(lineage->steps(),
              (QStringList{QStringLiteral("mt-MRCA"), QStringLiteral("N"), QStringLiteral("K1a1b1a")}));
    EXPECT_TRUE(lineage->highlightsLast());
    // Coverage, lineage, private, missing, then the closed details with every difference.
    std::vector<std::pair<QString, Tint>> expected = {{QStringLiteral("complete sequence"), Tint::secondary},
                                                      {QStringLiteral("mt-MRCA"), Tint::secondary},
                                                      {QStringLiteral("N"), Tint::secondary},
                                                      {QStringLiteral("K1a1b1a"), Tint::blue},
                                                      {QStringLiteral("5147A"), Tint::purple},
                                                      {QStringLiteral("12705T"), Tint::purple},
                                                      {QStringLiteral("73G"), Tint::orange}};
    for (const char* mutation : {"73G", "263G", "3107d", "16519C"})
        expected.emplace_back(QString::fromLatin1(mutation), Tint::secondary);
    EXPECT_EQ(chips(&full), expected);

    MtHaplogroupResultView bare(placement(hit("H2a2a1", 1.0)), false);
    const QStringList bareTexts = shownTexts(&bare);
    EXPECT_FALSE(bareTexts.contains(t("hg.mt.private")));
    EXPECT_FALSE(bareTexts.contains(t("hg.mt.privateExplain")));
    EXPECT_FALSE(bareTexts.contains(t("hg.mt.missing")));
    for (const auto& [text, tint] : chips(&bare))
        EXPECT_TRUE(tint == Tint::secondary || tint == Tint::blue) << text.toStdString();
}

TEST_F(EnglishTexts, ResultViewDetailsListEveryDifferenceAndTheNextBestHaplogroups)
{
    const MtHaplogroupResult result =
        placement(hit("U5b1", 0.97),
                  {hit("U5b", 0.912, {"150T", "3197C", "7768G", "9477A", "11467G", "12308G", "12372A", "13617C"}),
                   hit("U5b1b", 0.85)},
                  1'200);
    MtHaplogroupResultView view(result, true);
    ASSERT_NE(view.details(), nullptr);
    EXPECT_TRUE(view.details()->isExpanded());
    const QStringList texts = shownTexts(&view);
    EXPECT_TRUE(texts.contains(QStringLiteral("All 4 differences to the reference (rCRS)")));
    EXPECT_TRUE(texts.contains(t("hg.alternatives")));
    // Name, quality without colour, and the first six missing mutations.
    for (const QString& text : {QStringLiteral("U5b"), QStringLiteral("91.2 %"),
                                QStringLiteral("\u2212 150T 3197C 7768G 9477A 11467G 12308G"), QStringLiteral("U5b1b"),
                                QStringLiteral("85.0 %")})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    EXPECT_EQ(chips(&view).front().first, QStringLiteral("partial sequence (1200 positions)"));

    // The heading of the next best haplogroups stands also when there are none.
    MtHaplogroupResultView alone(placement(hit("H2a2a1", 1.0)), true);
    EXPECT_TRUE(shownTexts(&alone).contains(t("hg.alternatives")));

    // A click opens or closes the group and tells the owner.
    MtHaplogroupResultView closed(result, false);
    EXPECT_FALSE(closed.details()->content()->isVisibleTo(&closed));
    std::vector<bool> told;
    QObject::connect(&closed, &MtHaplogroupResultView::detailsToggled, [&](bool open) { told.push_back(open); });
    QTest::mouseClick(closed.details()->toggle(), Qt::LeftButton);
    EXPECT_TRUE(closed.showsDetails());
    EXPECT_TRUE(closed.details()->content()->isVisibleTo(&closed));
    QTest::mouseClick(closed.details()->toggle(), Qt::LeftButton);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_FALSE(closed.showsDetails());
}

TEST_F(EnglishTexts, CardIsIdleUntilShownThenShowsProgressUntilTheResult)
{
    const test::TempDir dir;
    const fs::path fasta = dir / "K1a.fasta";
    auto gate = std::make_shared<Gate>();
    MtHaplogroupCard card(fastaFile(fasta), false, gatedBy(gate, fasta));
    EXPECT_EQ(card.state(), MtHaplogroupCard::State::idle);
    EXPECT_TRUE(shownTexts(&card).contains(t("hg.mt.explain")));
    EXPECT_TRUE(shownTexts(&card).contains(t("hg.mt.source")));
    EXPECT_EQ(gate->started, 0);

    card.show();
    EXPECT_EQ(card.state(), MtHaplogroupCard::State::running);
    EXPECT_TRUE(shownTexts(&card).contains(t("hg.running")));
    EXPECT_NE(card.findChild<QProgressBar*>(), nullptr);

    gate->open = true;
    ASSERT_TRUE(test::waitUntil([&] { return card.state() == MtHaplogroupCard::State::result; }));
    ASSERT_NE(card.resultView(), nullptr);
    EXPECT_EQ(card.resultView()->result().best.name, QStringLiteral("K1a"));
    EXPECT_FALSE(shownTexts(&card).contains(t("hg.running")));
    EXPECT_TRUE(shownTexts(&card).contains(t("hg.mt.explain")));

    // Shown again with the same key, the card does not run again.
    card.hide();
    card.show();
    EXPECT_EQ(card.state(), MtHaplogroupCard::State::result);
    EXPECT_EQ(gate->started, 1);
}

TEST_F(EnglishTexts, CardShowsTheErrorThatEndedTheRun)
{
    const test::TempDir dir;
    MtHaplogroupCard card(fastaFile(dir / "short.fasta"), false, [](const fs::path&) -> MtHaplogroupResult {
        throw FileStreamingError::invalidFormat(QStringLiteral("Die Datei ist zu groß für eine mtDNA-Sequenz."));
    });
    card.show();
    ASSERT_TRUE(test::waitUntil([&] { return card.state() == MtHaplogroupCard::State::error; }));
    // The card keeps the engine's description and shows it in the window's language.
    EXPECT_EQ(card.error(), QStringLiteral("Ungültiges Dateiformat: Die Datei ist zu groß für eine mtDNA-Sequenz."));
    // The error line appears with the next layout pass of the card.
    EXPECT_TRUE(test::waitUntil([&] {
        return shownTexts(&card).contains(
            QStringLiteral("Invalid file format: The file is too large for an mtDNA sequence."));
    }));
    const QStringList texts = shownTexts(&card);
    EXPECT_TRUE(texts.contains(t("hg.mt.explain")));
    EXPECT_TRUE(texts.contains(t("hg.mt.source")));
    EXPECT_EQ(card.resultView(), nullptr);
}

TEST_F(EnglishTexts, ASupersededRunNeverWritesIntoTheCard)
{
    const test::TempDir dir;
    const fs::path first = dir / "Anna.fasta";
    const fs::path second = dir / "Berta.fasta";
    auto gate = std::make_shared<Gate>();
    MtHaplogroupCard card(fastaFile(first), false, gatedBy(gate, first));
    card.show();
    ASSERT_EQ(card.state(), MtHaplogroupCard::State::running);
    // Anna's analysis is under way (a run cancelled before it begins never calls it).
    ASSERT_TRUE(test::waitUntil([&] { return gate->started == 1; }));

    // The card moves to Berta while Anna's run is still under way; Berta's result arrives first.
    card.setFile(fastaFile(second));
    ASSERT_TRUE(test::waitUntil([&] { return card.state() == MtHaplogroupCard::State::result; }));
    EXPECT_EQ(card.result()->best.name, QStringLiteral("Berta"));

    // Anna's run ends afterwards with its own result, which must not replace Berta's.
    gate->open = true;
    waitForBackgroundJobs();
    QCoreApplication::processEvents();
    EXPECT_EQ(gate->started, 2);
    EXPECT_EQ(card.state(), MtHaplogroupCard::State::result);
    EXPECT_EQ(card.result()->best.name, QStringLiteral("Berta"));
    EXPECT_EQ(card.resultView()->result().best.name, QStringLiteral("Berta"));
}

TEST_F(EnglishTexts, DetailsStayOpenAcrossRunsOfTheCard)
{
    const test::TempDir dir;
    auto gate = std::make_shared<Gate>();
    MtHaplogroupCard card(fastaFile(dir / "Anna.fasta"), false, gatedBy(gate, {}));
    std::vector<bool> told;
    QObject::connect(&card, &MtHaplogroupCard::detailsToggled, [&](bool open) { told.push_back(open); });
    card.show();
    ASSERT_TRUE(test::waitUntil([&] { return card.state() == MtHaplogroupCard::State::result; }));
    EXPECT_FALSE(card.resultView()->details()->isExpanded());
    QTest::mouseClick(card.resultView()->details()->toggle(), Qt::LeftButton);
    EXPECT_TRUE(card.showsDetails());
    EXPECT_EQ(told, std::vector<bool>{true});

    card.setFile(fastaFile(dir / "Berta.fasta"));
    ASSERT_TRUE(test::waitUntil([&] {
        return card.state() == MtHaplogroupCard::State::result && card.result()->best.name == QLatin1String("Berta");
    }));
    EXPECT_TRUE(card.resultView()->details()->isExpanded());
}

TEST_F(EnglishTexts, CardPlacesASequenceFileAndRefusesOneThatCoversTooLittle)
{
    SORVID_REQUIRE_MT_DATA();
    const PhyloTreeMT& tree = PhyloTreeMT::shared();
    const int node = test::nodeNamed(tree, "K1a1b1a");
    ASSERT_GE(node, 0);
    const test::TempDir dir;
    const std::string sequence = test::sequenceOf(tree.rcrs, test::branchState(tree, node));
    const fs::path whole = dir / "Anna_mtDNA.fasta";
    test::writeFile(whole, ">Anna mtDNA\n" + sequence + "\n");
    // 90 bases align, fewer than the 100 covered positions a placement needs.
    const fs::path piece = dir / "piece.fasta";
    test::writeFile(piece, ">piece\n" + tree.rcrs.substr(1'000, 90) + "\n");

    MtHaplogroupCard card(fastaFile(whole));
    card.show();
    ASSERT_TRUE(test::waitUntil([&] { return card.state() == MtHaplogroupCard::State::result; }));
    EXPECT_EQ(tree.expectedTexts(tree.index.value(card.result()->best.name)), tree.expectedTexts(node))
        << card.result()->best.name.toStdString();
    EXPECT_TRUE(card.result()->best.missing.empty());
    EXPECT_EQ(chips(&card).front().first, QStringLiteral("complete sequence"));

    card.setFile(fastaFile(piece));
    ASSERT_TRUE(test::waitUntil([&] { return card.state() == MtHaplogroupCard::State::error; }));
    EXPECT_EQ(card.error(), QStringLiteral("Ungültiges Dateiformat: Die Sequenz ließ sich nicht an der "
                                           "mtDNA-Referenz (rCRS) ausrichten."));
}

TEST_F(EnglishTexts, ASequenceThatDiffersAlmostEverywhereIsShownRedWithABoundedNumberOfChips)
{
    SORVID_REQUIRE_MT_DATA();
    const PhyloTreeMT& tree = PhyloTreeMT::shared();
    // The rCRS with every base but a stretch of 24 in 400 replaced: it still aligns, and differs from the
    // reference at thousands of positions (before: a chip for each of them, twice; 463 MiB for the window
    // with a file of 9,000 such differences).
    std::string sequence = tree.rcrs;
    for (std::size_t i = 0; i < sequence.size(); ++i)
        if (i % 400 >= 24)
            sequence[i] = "CGTA"[std::string_view("ACGT").find(sequence[i]) % 4];
    const test::TempDir dir;
    const fs::path file = dir / "Anna_mtDNA.fasta";
    test::writeFile(file, ">Anna mtDNA\n" + sequence + "\n");

    MtHaplogroupCard card(fastaFile(file), true);
    card.show();
    ASSERT_TRUE(test::waitUntil([&] { return card.state() == MtHaplogroupCard::State::result; }));
    const MtHaplogroupResult& result = *card.result();
    ASSERT_GT(result.profile.mutations.size(), 5'000u);
    ASSERT_GT(result.best.extra.size(), 5'000u);
    // Never a confident placement: the classifier's own quality says that the differences are not explained.
    EXPECT_EQ(MtHaplogroupResultView::qualityTint(result.best.quality), kit::Tint::red) << result.best.quality;

    std::size_t privateChips = 0;
    std::size_t allChips = 0;
    for (const auto& [text, tint] : chips(&card)) {
        privateChips += tint == kit::Tint::purple;
        allChips += tint == kit::Tint::secondary;
    }
    EXPECT_EQ(privateChips, MtHaplogroupResultView::largestChipsShown);
    // With the lineage but its last step, which is drawn in the accent colour, and the coverage.
    EXPECT_EQ(allChips, MtHaplogroupResultView::largestChipsShown + result.lineage.size());
    ASSERT_NE(card.resultView(), nullptr);
    const QStringList texts = shownTexts(card.resultView());
    for (const std::size_t count : {result.best.extra.size(), result.profile.mutations.size()}) {
        const QString rest = formatText(
            t("hg.mt.more"), {static_cast<unsigned long>(count - MtHaplogroupResultView::largestChipsShown)});
        EXPECT_TRUE(texts.contains(rest)) << rest.toStdString();
    }
    // The heading still counts every difference.
    EXPECT_TRUE(texts.contains(
        formatText(t("hg.mt.allMutations"), {static_cast<unsigned long>(result.profile.mutations.size())})));
}

TEST_F(EnglishTexts, CardShowsAncientSamplesOfTheLineageAndRunsAgainWhenTheCatalogueGoes)
{
    SORVID_REQUIRE_MT_DATA();
    const test::TempDir dir;
    auto rows = test::numberedRows(120);
    rows.front().mt = QStringLiteral("K1a1");
    test::writeFile(dir / "catalogue.anno", test::annotationTable(rows).toStdString());
    ReferenceItem& catalogue = ReferenceItems::ancientDNA();
    catalogue.importFile(dir / "catalogue.anno");
    ASSERT_TRUE(test::waitUntil([&] { return !catalogue.isBusy(); }));
    ASSERT_TRUE(catalogue.isInstalled());

    const fs::path fasta = dir / "K1a.fasta";
    auto gate = std::make_shared<Gate>();
    gate->open = true;
    MtHaplogroupCard card(fastaFile(fasta), false, gatedBy(gate, fasta));
    card.show();
    ASSERT_TRUE(test::waitUntil([&] { return card.state() == MtHaplogroupCard::State::result; }));
    ASSERT_TRUE(card.ancientMatches());
    // Only the K1a1 sample shares a branch below K; the H1a1 samples meet this lineage far above it.
    ASSERT_EQ(card.ancientMatches()->size(), 1u);
    EXPECT_EQ(card.ancientMatches()->front().sample.mtHaplogroup, QStringLiteral("K1a1"));
    EXPECT_NE(card.findChild<AncientMatchesView*>(), nullptr);
    EXPECT_FALSE(card.secondOpinion());

    catalogue.remove();
    ASSERT_TRUE(test::waitUntil([&] { return gate->started == 2 && card.state() == MtHaplogroupCard::State::result; }));
    EXPECT_FALSE(card.ancientMatches());
    EXPECT_EQ(card.findChild<AncientMatchesView*>(), nullptr);
}
