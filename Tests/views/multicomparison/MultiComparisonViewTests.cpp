// The multi-person comparison and phasing windows clicked offscreen with stand-in engines: the ticking
// rules and the start condition, the footer during a run, the result tabs and exports, the clearing of a
// result that no longer fits the selection; the phasing pickers, figures, the followed match and the
// transfer to a chromosome map.

#include "engine/content/Localization.h"
#include "engine/painter/PainterStore.h"
#include "platform/tasks/Cancellation.h"
#include "platform/text/Format.h"
#include "state/multicomparison/ChromosomeMapTransfer.h"
#include "state/painter/ChromosomeMapSink.h"
#include "support/TestSupport.h"
#include "support/Wheel.h"
#include "views/comparison/AutosomalComparisonView.h"
#include "views/comparison/ExportMenu.h"
#include "views/comparison/XComparisonCard.h"
#include "views/kit/Text.h"
#include "views/multicomparison/MultiComparisonView.h"
#include "views/multicomparison/MultiResultsPane.h"
#include "views/multicomparison/PhasingResultsPane.h"
#include "views/multicomparison/PhasingView.h"
#include "views/multicomparison/SideBrowser.h"
#include "views/painter/ChromosomePainterView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace sorvid;
using namespace std::chrono_literals;

namespace {

DNAFileSummary file(const QString& owner, const QString& name, const char* build = "GRCh37");

DNAFileSummary file(const char* owner, const char* name, const char* build = "GRCh37")
{
    return file(QString::fromUtf8(owner), QString::fromUtf8(name), build);
}

DNAFileSummary file(const QString& owner, const QString& name, const char* build)
{
    DNAFileSummary f;
    f.owner = owner;
    f.name = name;
    f.url = f.id = std::filesystem::path("/data") / owner.trimmed().toStdString() / name.toStdString();
    f.kind = DNAFileKind::autosomal;
    if (build)
        f.provenance.referenceBuild = QString::fromUtf8(build);
    return f;
}

IBDSegment segment(int chromosome, std::int64_t start, std::int64_t end, double cM)
{
    IBDSegment s;
    s.id = QUuid::createUuid();
    s.chromosome = chromosome;
    s.start = start;
    s.end = end;
    s.snps = 300;
    s.centiMorgan = cM;
    return s;
}

/// Every pair of the given people, pair (0,2) with two segments; one triangulated segment for three.
MultiComparisonResult madeResult(const std::vector<MultiParticipant>& people)
{
    MultiComparisonResult result;
    result.participants = people;
    result.retainedMarkers.assign(people.size(), 610000);
    for (std::size_t a = 0; a < people.size(); ++a)
        for (std::size_t b = a + 1; b < people.size(); ++b) {
            MultiPair pair{std::int64_t(a), std::int64_t(b), {}};
            pair.comparison.overlap = 600000;
            if (a == 0 && b == 2)
                pair.comparison.halfIdentical = {segment(1, 1000, 2000000, 12.25), segment(7, 5, 90, 30.5)};
            result.pairs.push_back(pair);
        }
    if (people.size() >= 3)
        result.triangulations.push_back({0, 1, 2, segment(7, 12000000, 19500000, 9.5)});
    return result;
}

std::optional<QString> rowText(QTableView* table, int row, int column)
{
    if (row >= table->model()->rowCount())
        return std::nullopt;
    return table->model()->index(row, column).data().toString();
}

class MultiWindow : public ::testing::Test {
protected:
    void SetUp() override { Localization::shared().setLanguage(AppLanguage::en); }
};

/// Whether the focused widget shows as such: not a frameless scrolling area, and not a control scrolled out
/// of its area's sight; what does not show is named.
std::optional<QString> unseen(QWidget* focused)
{
    if (qobject_cast<QScrollArea*>(focused))
        return QStringLiteral("the frame of ") + focused->objectName();
    for (QWidget* up = focused->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            const QRect onViewport(focused->mapTo(area->viewport(), QPoint()), focused->size());
            if (!area->viewport()->rect().intersects(onViewport))
                return focused->accessibleName() + QStringLiteral(" out of sight in ") + area->objectName();
            return std::nullopt;
        }
    return std::nullopt;
}

/// The widgets that Tab visits from the focused one on, once round the window; those that do not show
/// their focus when they have it are listed in unseenStops.
std::vector<QWidget*> tabStops(QWidget* window, QStringList& unseenStops)
{
    std::vector<QWidget*> stops;
    QWidget* first = QApplication::focusWidget();
    for (int i = 0; i < 200; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        if (!focused || focused == first || !window->isAncestorOf(focused))
            break;
        stops.push_back(focused);
        if (const auto name = unseen(focused))
            unseenStops << *name;
    }
    return stops;
}

} // namespace

TEST_F(MultiWindow, TickingKeepsOneFilePerPersonAndTheStartWaitsForEveryBuild)
{
    const std::vector<DNAFileSummary> files = {
        file("b", "b.csv"),     file("Anna", "one.csv"),         file(" anna ", "two.csv"),
        file("", "loose1.csv"), file("", "loose2.csv", nullptr), file("A", "z.csv", "GRCh38"),
        file("A", "y.bed")};
    MultiComparisonView view(files, [](const auto& people, const auto&) { return madeResult(people); });
    view.show();
    // y.bed is no autosomal file; owners sort by code point: " anna " before "A" before "Anna".
    EXPECT_EQ(view.checkBox(files[6].id), nullptr);
    EXPECT_EQ(view.statusLine(), QStringLiteral("0 / 12 \u00B7 GRCh37"));

    view.setTicked(files[1].id, true);
    view.setTicked(files[2].id, true); // the same person: Anna and " anna "
    EXPECT_EQ(view.selected(), SelectionRules::FileSet{files[2].id});
    EXPECT_FALSE(view.startButton()->isEnabled());

    view.setTicked(files[3].id, true);
    view.setTicked(files[4].id, true); // no owner: both stay ticked, but loose2 has no build
    EXPECT_EQ(view.selected().size(), 3u);
    EXPECT_EQ(view.statusLine(), QStringLiteral("3 / 12 \u00B7 GRCh37"));
    EXPECT_FALSE(view.startButton()->isEnabled());
    EXPECT_EQ(view.buildPicker(files[4].id)->currentText(), t("multi.chooseBuild"));
    view.chooseBuild(files[4].id, GenomeBuild::grch38);
    EXPECT_TRUE(view.startButton()->isEnabled());
    view.chooseBuild(files[4].id, std::nullopt);
    EXPECT_FALSE(view.startButton()->isEnabled());

    // "Please select" on a file whose provenance names a build shows that build again.
    view.setTicked(files[5].id, true);
    view.chooseBuild(files[5].id, GenomeBuild::grch37);
    view.chooseBuild(files[5].id, std::nullopt);
    EXPECT_EQ(view.buildPicker(files[5].id)->currentText(), QStringLiteral("GRCh38 (hg38)"));
}

// A file that ends in a record cut short says so in its row, in the window's language; the others do not.
TEST_F(MultiWindow, AFileCutShortSaysSoInItsRow)
{
    std::vector<DNAFileSummary> files = {file("Anna", "anna.csv"), file("Bert", "bert.csv")};
    files[1].seemsCutOff = true;
    MultiComparisonView view(files, [](const auto& people, const auto&) { return madeResult(people); });
    view.show();
    const QList<QWidget*> warnings = view.findChildren<QWidget*>(QStringLiteral("fileCutOff"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front()->isVisible());
    Localization::shared().setLanguage(AppLanguage::nl);
    EXPECT_EQ(warnings.front()->findChild<kit::Label*>()->text(),
              Localization::t("warning.fileCutOff", AppLanguage::nl));
}

TEST_F(MultiWindow, TwelveTickedFilesDisableTheOtherBoxes)
{
    std::vector<DNAFileSummary> files;
    for (int i = 0; i < 13; ++i)
        files.push_back(file(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("k.csv")));
    MultiComparisonView view(files, [](const auto& people, const auto&) { return madeResult(people); });
    for (int i = 0; i < 12; ++i)
        view.setTicked(files[std::size_t(i)].id, true);
    EXPECT_FALSE(view.checkBox(files[12].id)->isEnabled());
    EXPECT_TRUE(view.checkBox(files[0].id)->isEnabled());
    view.setTicked(files[0].id, false);
    EXPECT_TRUE(view.checkBox(files[12].id)->isEnabled());
}

TEST_F(MultiWindow, TickingAPersonLeavesTheCardsBelowWhereTheyAre)
{
    std::vector<DNAFileSummary> files;
    for (int i = 0; i < 4; ++i)
        files.push_back(file(QStringLiteral("P%1").arg(i), QStringLiteral("k.csv")));
    MultiComparisonView view(files, [](const auto& people, const auto&) { return madeResult(people); });
    view.resize(1100, 760);
    view.show();
    QCheckBox* last = view.checkBox(files[3].id);
    const auto placeOfLast = [&] { return last->mapTo(&view, QPoint(0, 0)); };
    const QPoint before = placeOfLast();
    for (int i = 0; i < 3; ++i) {
        QCheckBox* box = view.checkBox(files[std::size_t(i)].id);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QApplication::processEvents();
        ASSERT_TRUE(box->isChecked());
        EXPECT_EQ(placeOfLast(), before) << "after ticking P" << i;
    }
}

TEST_F(MultiWindow, TheWheelScrollsTheListPastBuildPickersAndChangesOnlyAFocusedOne)
{
    std::vector<DNAFileSummary> files;
    for (int i = 0; i < 12; ++i)
        files.push_back(file(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("k.csv")));
    MultiComparisonView view(files, [](const auto& people, const auto&) { return madeResult(people); });
    view.resize(1100, 760);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    for (const DNAFileSummary& f : files)
        view.setTicked(f.id, true);
    QApplication::processEvents();
    auto* list = view.findChild<QScrollArea*>(QStringLiteral("multiFileList"));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->verticalScrollBar()->maximum(), 0) << "the list must scroll for this test";

    // The pointer rests on the first visible picker while the list scrolls under it.
    QComboBox* picker = view.buildPicker(files[0].id);
    ASSERT_EQ(picker->currentIndex(), 1); // GRCh37 from the provenance
    test::turnWheel(picker, -1);
    EXPECT_EQ(picker->currentIndex(), 1);
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
    for (const DNAFileSummary& f : files)
        EXPECT_EQ(view.buildPicker(f.id)->currentIndex(), 1);

    // A picker that has the focus takes the wheel, as a person who clicked it expects.
    list->verticalScrollBar()->setValue(0);
    picker->setFocus(Qt::TabFocusReason);
    test::turnWheel(picker, -1);
    EXPECT_EQ(picker->currentIndex(), 2);
}

TEST_F(MultiWindow, APairsDetailShowsNoXCardForTheXThatTheRunNeverCompared)
{
    // A father and his son with the same genotypes on chromosome 1 and 800 markers of the X each: their
    // comparison of two files compares the X, the run of several people compares chromosomes 1 to 22 only.
    test::TempDir dir;
    std::string calls = "# rsid\tchromosome\tposition\tgenotype\n";
    for (int i = 0; i < 6000; ++i)
        calls += "rs" + std::to_string(i) + "\t1\t" + std::to_string(1'000'000 + i * 30'000) + "\tAG\n";
    for (int i = 0; i < 800; ++i)
        calls += "rsx" + std::to_string(i) + "\tX\t" + std::to_string(3'000'000 + i * 50'000) + "\tAA\n";
    std::vector<DNAFileSummary> files;
    for (const char* person : {"Father", "Son"}) {
        DNAFileSummary f = file(person, "genome.txt");
        f.url = f.id = dir / person / "genome.txt";
        test::writeFile(f.url, calls);
        files.push_back(f);
    }
    MultiComparisonView view(files);
    view.resize(1200, 820);
    view.show();
    for (const DNAFileSummary& f : files)
        QTest::mouseClick(view.checkBox(f.id), Qt::LeftButton, {}, QPoint(8, view.checkBox(f.id)->height() / 2));
    ASSERT_TRUE(view.startButton()->isEnabled());
    QTest::mouseClick(view.startButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !view.model().progress(); }));
    ASSERT_TRUE(view.model().result().has_value()) << view.model().error().value_or(QString()).toStdString();

    QTableView* pairs = view.results()->pairTable();
    const QRect name = pairs->visualRect(pairs->model()->index(0, 0));
    QTest::mouseClick(pairs->viewport(), Qt::LeftButton, {}, name.center());
    auto* detail = view.results()->findChild<AutosomalComparisonView*>();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->isVisibleTo(&view));
    EXPECT_EQ(detail->findChild<XComparisonCard*>(), nullptr);
    for (const QLabel* label : detail->findChildren<QLabel*>())
        EXPECT_NE(label->text(), t("x.tooFew")) << "the pair's detail speaks of X markers it never compared";
}

TEST_F(MultiWindow, ARunShowsItsProgressThenItsTabsAndAChangedTickClearsIt)
{
    std::atomic<bool> release{false};
    const std::vector<DNAFileSummary> files = {file("Anna", "a.csv"), file("Ben", "b.csv"), file("", "c.csv")};
    MultiComparisonView view(files, [&](const auto& people, const auto& progress) {
        progress(MultiProgress{0.425, "multi.comparing", QStringLiteral("3 / 10")});
        while (!release)
            std::this_thread::sleep_for(1ms);
        return madeResult(people);
    });
    view.show();
    for (const auto& f : files)
        view.setTicked(f.id, true);
    view.results()->setTab(1);
    view.start();
    ASSERT_TRUE(test::waitUntil([&] { return view.model().progress() && view.model().progress()->fraction > 0.4; }));
    EXPECT_EQ(view.statusLine(), QStringLiteral("42 % \u00B7 ") + t("multi.comparing") + QStringLiteral(" 3 / 10"));
    EXPECT_FALSE(view.checkBox(files[0].id)->isEnabled());
    EXPECT_EQ(view.exportMenu(), nullptr);
    release = true;
    ASSERT_TRUE(test::waitUntil([&] { return view.model().result().has_value(); }));

    // Names by owner, else by file name; the tab chosen before the run is kept, on the first pair.
    EXPECT_EQ(view.results()->tab(), 1);
    EXPECT_EQ(view.results()->pairPicker()->currentText(), QStringLiteral("c.csv \u2194 Anna"));
    QTableView* pairs = view.results()->pairTable();
    EXPECT_EQ(rowText(pairs, 1, 0), QStringLiteral("c.csv \u2194 Ben"));
    EXPECT_EQ(rowText(pairs, 1, 2), QStringLiteral("2"));
    EXPECT_EQ(rowText(pairs, 0, 2), QStringLiteral("0"));
    EXPECT_EQ(rowText(pairs, 1, 4), QStringLiteral("600,000"));
    EXPECT_EQ(rowText(view.results()->triangulationTable(), 0, 2), QStringLiteral("12,000,000 \u2013 19,500,000"));

    // A click on a pair's name follows it in tab 1.
    view.results()->setTab(0);
    QApplication::processEvents();
    const QRect cell = pairs->visualRect(pairs->model()->index(1, 0));
    QTest::mouseClick(pairs->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(view.results()->tab(), 1);
    EXPECT_EQ(view.results()->selectedPair(), QStringLiteral("0-2"));
    EXPECT_EQ(view.results()->pairPicker()->currentText(), QStringLiteral("c.csv \u2194 Ben"));

    // Exports: the three tables of the result, under their names.
    ASSERT_NE(view.exportMenu(), nullptr);
    const auto& tables = view.exportMenu()->tables();
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[0].name, QStringLiteral("Sorvid-Multi-Comparisons"));
    EXPECT_EQ(tables[1].name, QStringLiteral("Sorvid-Multi-Segments"));
    EXPECT_EQ(tables[2].name, QStringLiteral("Sorvid-Triangulation"));
    EXPECT_EQ(tables[0].table.rows.size(), 3u);
    EXPECT_EQ(tables[2].table.rows.size(), 1u);

    // A new start goes back to the first pair; a changed tick removes the result.
    view.start();
    ASSERT_TRUE(test::waitUntil([&] { return view.model().result().has_value(); }));
    EXPECT_EQ(view.results()->selectedPair(), std::nullopt);
    view.setTicked(files[2].id, false);
    EXPECT_FALSE(view.model().result());
    EXPECT_EQ(view.exportMenu(), nullptr);
}

TEST_F(MultiWindow, CancelAndCloseEndTheRunAndAFailureShowsItsText)
{
    const std::vector<DNAFileSummary> files = {file("Anna", "a.csv"), file("Ben", "b.csv")};
    std::atomic<bool> fail{false};
    MultiComparisonView view(files, [&](const auto& people, const auto&) -> MultiComparisonResult {
        if (fail)
            throw MultiComparisonError("multi.countError");
        while (!jobCancelled())
            std::this_thread::sleep_for(1ms);
        throwIfCancelled();
        return madeResult(people);
    });
    view.show();
    for (const auto& f : files)
        view.setTicked(f.id, true);
    view.start();
    ASSERT_TRUE(view.cancelButton()->isVisible());
    QTest::mouseClick(view.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(view.model().progress());
    EXPECT_FALSE(view.model().error());
    EXPECT_TRUE(view.startButton()->isVisible());

    fail = true;
    view.start();
    ASSERT_TRUE(test::waitUntil([&] { return !view.model().progress(); }));
    EXPECT_EQ(view.model().error(), t("multi.countError")); // no detail, no line break
    EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("multiPlaceholder"))->isVisible());

    // Hiding the window (however it closes) cancels a run under way.
    fail = false;
    view.start();
    view.hide();
    EXPECT_FALSE(view.model().progress());
}

namespace {

PhasingResult phasingResult(const MultiParticipant& child, const MultiParticipant& parent,
                            const std::vector<MultiParticipant>& matches, std::int64_t errors, std::int64_t shared)
{
    PhasingResult result;
    result.child = child;
    result.parent = parent;
    result.phased.shared = shared;
    result.phased.mendelianErrors = errors;
    result.phased.ambiguous = 1234;
    result.parentCheck.halfIdentical = {segment(1, 1, 200000000, 3400.4)};
    for (const MultiParticipant& match : matches) {
        SideComparison side;
        side.match = match;
        side.testedSide = {segment(2, 100, 50000000, 40.0), segment(3, 100, 9000000, 10.0)};
        result.sides.push_back(side);
    }
    return result;
}

/// A chromosome map store that records what it is given, or fails.
class RecordingSink : public PhasedSegmentSink {
public:
    void append(const QString& owner, const PhasingResult&, TestedParent side) override
    {
        if (failure)
            throw Error(*failure);
        calls.push_back({owner, side});
    }
    std::vector<std::pair<QString, TestedParent>> calls;
    std::optional<QString> failure;
};

} // namespace

TEST_F(MultiWindow, PhasingPickersFollowTheChildAndTheResultShowsItsFigures)
{
    const std::vector<DNAFileSummary> files = {file("Kid", "kid.csv"), file("Kid", "kid2.csv"), file("Dad", "dad.csv"),
                                               file("Cousin", "c.csv"), file("Aunt", "a.csv")};
    std::atomic<std::int64_t> errors{5};
    PhasingView view(files, [&](const auto& child, const auto& parent, const auto& matches, const auto&) {
        return phasingResult(child, parent, matches, errors, errors ? 10000 : 0);
    });
    view.show();
    EXPECT_FALSE(view.startButton()->isEnabled());
    view.setChild(files[0].id);
    // The parent list leaves out every file of the child's person; the match list only the child's file.
    EXPECT_EQ(view.parentPicker()->count(), 1 + 3);
    EXPECT_EQ(view.parentPicker()->findText(QStringLiteral("Kid \u00B7 kid2.csv")), -1);
    view.setParent(files[2].id);
    EXPECT_EQ(view.matchBoxes().size(), 3u);
    view.setMatch(files[4].id, true);
    view.setMatch(files[3].id, true);
    EXPECT_TRUE(view.matchBoxes()[0]->isChecked()); // Aunt, first of the list
    view.start();
    ASSERT_TRUE(test::waitUntil([&] { return view.model().result().has_value(); }));

    // Matches sorted by person name: Aunt, Cousin.
    PhasingResultsPane* pane = view.results();
    ASSERT_EQ(pane->matchTable()->model()->rowCount(), 2);
    EXPECT_EQ(pane->matchTable()->model()->index(0, 0).data().toString(), QStringLiteral("Aunt"));
    EXPECT_EQ(pane->matchTable()->model()->index(0, 1).data().toString(), QStringLiteral("50 cM \u00B7 2"));
    EXPECT_EQ(pane->matchTable()->model()->index(0, 2).data().toString(), QStringLiteral("0 cM \u00B7 0"));
    EXPECT_TRUE(pane->figures().at(3).startsWith(QStringLiteral("0")));
    EXPECT_TRUE(pane->figures().at(3).endsWith(QStringLiteral("050 %")));
    ASSERT_NE(view.exportMenu(), nullptr);
    EXPECT_EQ(view.exportMenu()->tables().at(0).name, QStringLiteral("Sorvid-Parental-Sides"));

    // The followed match survives a new run; a run without a shared marker shows 0.000 %.
    EXPECT_FALSE(pane->browser()->isVisibleTo(pane));
    pane->selectMatch(files[3].id);
    EXPECT_TRUE(pane->browser()->isVisibleTo(pane));
    errors = 0;
    view.start();
    ASSERT_TRUE(test::waitUntil([&] { return !view.model().progress(); }));
    EXPECT_TRUE(pane->browser()->isVisibleTo(pane));
    EXPECT_EQ(pane->matchTable()->selectionModel()->currentIndex().row(), 1);
    EXPECT_TRUE(pane->figures().at(3).endsWith(QStringLiteral("000 %")));
}

TEST_F(MultiWindow, TabGoesFromControlToControlAndEachOneItReachesIsInSight)
{
    std::vector<DNAFileSummary> files;
    for (int i = 0; i < 12; ++i)
        files.push_back(file(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("k.csv")));
    {
        MultiComparisonView view(files, [](const auto& people, const auto&) { return madeResult(people); });
        view.resize(1100, 760);
        view.show();
        QApplication::setActiveWindow(&view);
        for (int i = 0; i < 3; ++i)
            view.setTicked(files[std::size_t(i)].id, true);
        view.start();
        ASSERT_TRUE(test::waitUntil([&] { return view.model().result().has_value(); }));
        view.results()->setTab(1);
        view.startButton()->setFocus(Qt::TabFocusReason);
        QStringList unseenStops;
        const auto stops = tabStops(&view, unseenStops);
        EXPECT_TRUE(std::find(stops.begin(), stops.end(), view.checkBox(files[11].id)) != stops.end());
        EXPECT_EQ(unseenStops, QStringList());
    }
    PhasingView view(files, [](const auto& child, const auto& parent, const auto& matches, const auto&) {
        return phasingResult(child, parent, matches, 0, 1000);
    });
    view.resize(980, 620);
    view.show();
    QApplication::setActiveWindow(&view);
    view.setChild(files[0].id);
    view.setParent(files[1].id);
    view.setMatch(files[2].id, true);
    view.start();
    ASSERT_TRUE(test::waitUntil([&] { return view.model().result().has_value(); }));
    view.startButton()->setFocus(Qt::TabFocusReason);
    QStringList unseenStops;
    const auto stops = tabStops(&view, unseenStops);
    EXPECT_TRUE(std::find(stops.begin(), stops.end(), view.matchBoxes().back()) != stops.end());
    EXPECT_EQ(unseenStops, QStringList());
}

TEST_F(MultiWindow, ThePainterOpensOnThePersonJustSentToIt)
{
    test::TempDir maps;
    ChromosomePainter::setFolderOverride(maps.path());
    const std::vector<DNAFileSummary> files = {file("Kid", "kid.csv"), file("Dad", "dad.csv"), file("Aunt", "a.csv")};
    PhasingView phasing(files, [](const auto& child, const auto& parent, const auto& matches, const auto&) {
        return phasingResult(child, parent, matches, 0, 1);
    });
    phasing.show();
    phasing.setChild(files[0].id);
    phasing.setParent(files[1].id);
    phasing.setMatch(files[2].id, true);
    QTest::mouseClick(phasing.startButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return phasing.model().result().has_value(); }));
    ChromosomeMapSink sink;
    PhasedSegmentSink::install(&sink);
    // A painter already open on another person turns to the one sent, and so does one opened afterwards.
    ChromosomePainterView open({QStringLiteral("Aunt"), QStringLiteral("Dad"), QStringLiteral("Kid")});
    open.show();
    ASSERT_TRUE(test::waitUntil([&] { return !open.model().isLoading(); }));
    EXPECT_EQ(open.personPicker()->currentText(), QStringLiteral("Aunt"));
    QTest::mouseClick(phasing.results()->transferButton(), Qt::LeftButton);
    PhasedSegmentSink::install(nullptr);
    EXPECT_EQ(open.personPicker()->currentText(), QStringLiteral("Kid"));
    ASSERT_TRUE(test::waitUntil([&] { return !open.model().isLoading(); }));
    EXPECT_EQ(open.model().doc().segments.size(), 2u);

    ChromosomePainterView later({QStringLiteral("Aunt"), QStringLiteral("Dad"), QStringLiteral("Kid")});
    later.show();
    EXPECT_EQ(later.personPicker()->currentText(), QStringLiteral("Kid"));
    EXPECT_EQ(later.model().owner(), QStringLiteral("Kid"));
    ASSERT_TRUE(test::waitUntil([&] { return !later.model().isLoading(); }));
    EXPECT_EQ(later.table()->model()->rowCount(), 2);
    ChromosomePainter::setFolderOverride(std::nullopt);
}

TEST_F(MultiWindow, TheTransferNamesTheChildsPersonAndANewRunClearsItsLine)
{
    const std::vector<DNAFileSummary> files = {file("", "kid.csv"), file("Dad", "dad.csv"), file("Aunt", "a.csv")};
    PhasingView view(files, [](const auto& child, const auto& parent, const auto& matches, const auto&) {
        return phasingResult(child, parent, matches, 0, 1);
    });
    view.show();
    view.setChild(files[0].id);
    view.setParent(files[1].id);
    view.start();
    ASSERT_TRUE(test::waitUntil([&] { return view.model().result().has_value(); }));
    PhasingResultsPane* pane = view.results();
    // Without matches there is nothing to transfer.
    EXPECT_FALSE(pane->transferButton()->isVisibleTo(pane));

    view.setMatch(files[2].id, true);
    view.start();
    ASSERT_TRUE(test::waitUntil([&] { return view.model().result().has_value(); }));
    ASSERT_TRUE(pane->transferButton()->isVisibleTo(pane));

    PhasedSegmentSink::install(nullptr);
    pane->transfer();
    EXPECT_EQ(pane->savedMessage(), t("phase.toPainter.unavailable"));

    RecordingSink sink;
    PhasedSegmentSink::install(&sink);
    pane->setParentSide(TestedParent::maternal);
    QTest::mouseClick(pane->transferButton(), Qt::LeftButton);
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(sink.calls[0].first, QStringLiteral("kid.csv")); // no owner: the file's name
    EXPECT_EQ(sink.calls[0].second, TestedParent::maternal);
    EXPECT_EQ(pane->savedMessage(), formatText(t("phase.savedToPainter"), {QStringLiteral("kid.csv")}));

    sink.failure = QStringLiteral("The chromosome map of kid.csv cannot be read");
    pane->transfer();
    EXPECT_EQ(pane->savedMessage(), *sink.failure);

    // The line speaks of the result before; a new run starts without it.
    view.start();
    EXPECT_EQ(pane->savedMessage(), std::nullopt);
    ASSERT_TRUE(test::waitUntil([&] { return !view.model().progress(); }));
    EXPECT_EQ(pane->savedMessage(), std::nullopt);
    EXPECT_EQ(pane->parentSide(), TestedParent::maternal);
    PhasedSegmentSink::install(nullptr);
}

TEST_F(MultiWindow, AtTheSmallestSizeNoColumnTitleIsCutAndTheFileListsTakeTheirPanesHeight)
{
    // German has the longest titles ("Seite des anderen Elternteils", "Größtes ≈ cM").
    Localization::shared().setLanguage(AppLanguage::de);
    const auto titlesFit = [](QTableView* table) {
        QHeaderView* header = table->horizontalHeader();
        for (int column = 0; column < header->count(); ++column) {
            const QString title = table->model()->headerData(column, Qt::Horizontal).toString();
            if (header->sectionSize(column) < header->fontMetrics().horizontalAdvance(title))
                return false;
        }
        return true;
    };
    const auto height = [](QWidget* view, const char* name) {
        return view->findChild<QWidget*>(QString::fromLatin1(name))->height();
    };
    std::vector<DNAFileSummary> files;
    for (const char* person : {"Kind", "Vater", "Tante", "Onkel", "Cousine", "Oma", "Opa", "Nichte", "Neffe", "Bruder"})
        files.push_back(file(person, "kit.csv"));

    PhasingView phasing(files, [](const auto& child, const auto& parent, const auto& matches, const auto&) {
        return phasingResult(child, parent, matches, 0, 1);
    });
    phasing.resize(phasing.minimumSize());
    phasing.show();
    phasing.setChild(files[0].id);
    phasing.setParent(files[1].id);
    phasing.setMatch(files[2].id, true);
    phasing.start();
    ASSERT_TRUE(test::waitUntil([&] { return phasing.model().result().has_value(); }));
    QApplication::processEvents();
    EXPECT_TRUE(titlesFit(phasing.results()->matchTable()));
    // The list of matches is not held to a few rows while the column has room below it.
    EXPECT_GT(height(&phasing, "phaseMatchList"), phasing.height() / 3);

    MultiComparisonView multi(files, [](const auto& people, const auto&) { return madeResult(people); });
    multi.resize(multi.minimumSize());
    multi.show();
    multi.setTicked(files[0].id, true);
    multi.setTicked(files[1].id, true);
    multi.start();
    ASSERT_TRUE(test::waitUntil([&] { return multi.model().result().has_value(); }));
    QApplication::processEvents();
    EXPECT_TRUE(titlesFit(multi.results()->pairTable()));
    EXPECT_GT(height(&multi, "multiFileList"), multi.height() / 2);
    Localization::shared().setLanguage(AppLanguage::en);
}

TEST(SideBrowser, SegmentsStartInProportionAndAreNeverNarrowerThanTwoPoints)
{
    const double length = 100'000'000;
    const QRectF wide = SideBrowser::segmentRect(segment(5, 25'000'000, 75'000'000, 50), 400, length);
    EXPECT_DOUBLE_EQ(wide.left(), 100);
    EXPECT_DOUBLE_EQ(wide.width(), 200);
    const QRectF narrow = SideBrowser::segmentRect(segment(5, 50'000'000, 50'010'000, 1), 400, length);
    EXPECT_DOUBLE_EQ(narrow.left(), 200);
    EXPECT_DOUBLE_EQ(narrow.width(), 2);
}
