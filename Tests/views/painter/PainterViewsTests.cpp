// The painter window as a person uses it: choosing a person, importing lists, naming ancestors,
// assigning, searching, zooming and what the status line says when a document cannot be read or saved;
// and the geometry of the painted map and the zoom view.

#include "engine/content/Localization.h"
#include "engine/foundation/DataFolderModel.h"
#include "engine/painter/PainterStore.h"
#include "support/PaintedSegments.h"
#include "support/TestSupport.h"
#include "views/content/HelpView.h"
#include "views/kit/Browsing.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"
#include "views/painter/ChromosomeMapCanvas.h"
#include "views/painter/ChromosomeMapPainting.h"
#include "views/painter/ChromosomePainterView.h"
#include "views/painter/ChromosomeSpotPanel.h"
#include "views/painter/ChromosomeZoomView.h"
#include "views/shell/ShellWindows.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace sorvid;
using namespace sorvid::test;

namespace {

class PainterFolder {
public:
    PainterFolder()
    {
        ChromosomePainter::setFolderOverride(m_dir / "maps");
        Localization::shared().setLanguage(AppLanguage::en);
    }
    ~PainterFolder() { ChromosomePainter::setFolderOverride(std::nullopt); }
    std::filesystem::path file(const char* name) const { return m_dir / name; }

private:
    TempDir m_dir;
};

const char* const list = "Match Name,Chromosome,Start Location,End Location,Centimorgans,Matching SNPs\n"
                         "Jane Doe,1,1000000,9000000,12.5,2100\n"
                         "Jane Doe,2,5000000,25000000,20,3100\n"
                         "Hans Müller,X,1000000,3000000,7,900\n";

PaintedSegment segment(std::int64_t chromosome, std::int64_t start, std::int64_t end, const char* name = "M")
{
    return test::paintedSegment(chromosome, start, end,
                                {.matchName = name, .centiMorgans = 5, .source = QStringLiteral("t.csv")});
}

/// Waits for the document that the window reads in the background.
bool loaded(ChromosomePainterView& view)
{
    return waitUntil([&] { return !view.model().isLoading(); });
}

/// The window shown, before the first person's document has arrived.
std::unique_ptr<ChromosomePainterView> openingView(QStringList owners)
{
    auto view = std::make_unique<ChromosomePainterView>(std::move(owners));
    view->resize(1500, 1000);
    view->show();
    return view;
}

/// The window shown with the first person's document.
std::unique_ptr<ChromosomePainterView> shownView(QStringList owners)
{
    auto view = openingView(std::move(owners));
    EXPECT_TRUE(loaded(*view));
    return view;
}

} // namespace

TEST(PainterWindow, OpensOnTheFirstPersonAndWithoutPeopleOffersNoImport)
{
    const PainterFolder folder;
    ChromosomeMapDocument stored;
    stored.segments.push_back(segment(3, 100, 200));
    ChromosomePainter::save(stored, QStringLiteral("Anna"));

    auto view = shownView({QStringLiteral("Anna"), QStringLiteral("Ben")});
    EXPECT_EQ(view->model().owner(), QStringLiteral("Anna"));
    EXPECT_EQ(view->model().doc(), stored);
    EXPECT_EQ(view->personPicker()->count(), 2);
    EXPECT_TRUE(view->importButton()->isEnabled());

    auto empty = shownView({});
    EXPECT_TRUE(empty->model().owner().isEmpty());
    EXPECT_FALSE(empty->importButton()->isEnabled());
    EXPECT_EQ(empty->painting()->paternalFigure(), QStringLiteral("0 cM"));
    EXPECT_FALSE(empty->loadingRow()->isVisibleTo(empty.get()));
}

TEST(PainterWindow, ShowsItIsLoadingWithoutEditsAndOnlyTheLastChosenPersonArrives)
{
    const PainterFolder folder;
    writeFile(ChromosomePainter::url(QStringLiteral("Anna")), "{\"ancestors\": [");
    ChromosomeMapDocument ben;
    ben.segments.push_back(segment(3, 100, 200));
    ChromosomePainter::save(ben, QStringLiteral("Ben"));

    auto view = openingView({QStringLiteral("Anna"), QStringLiteral("Ben")});
    EXPECT_TRUE(view->loadingRow()->isVisibleTo(view.get()));
    EXPECT_EQ(kit::rowLabel(view->loadingRow())->text(), QStringLiteral("Loading the chromosome map of Anna…"));
    EXPECT_FALSE(view->importButton()->isEnabled());
    view->ancestorField()->setText(QStringLiteral("Grandpa"));
    EXPECT_FALSE(view->addButton()->isEnabled());
    view->addAncestor();
    EXPECT_TRUE(view->model().doc().ancestors.empty());

    // Anna's damaged map is still being read when Ben is chosen: its error never shows.
    view->personPicker()->setCurrentIndex(1);
    ASSERT_TRUE(loaded(*view));
    QTest::qWait(100);
    EXPECT_EQ(view->model().doc(), ben);
    EXPECT_FALSE(view->statusIsError());
    EXPECT_FALSE(view->loadingRow()->isVisibleTo(view.get()));
    EXPECT_TRUE(view->painting()->isVisibleTo(view.get()));
    EXPECT_TRUE(view->addButton()->isEnabled());
    EXPECT_EQ(view->countText(), QStringLiteral("Segments (1)"));
}

TEST(PainterWindow, TheRowsThatArriveFollowTheSortChosenWhileTheMapWasRead)
{
    const PainterFolder folder;
    ChromosomeMapDocument stored;
    stored.segments = {segment(2, 1'000'000, 30'000'000, "A"), segment(1, 5'000'000, 30'000'000, "B"),
                       segment(1, 1'000'000, 30'000'000, "C")};
    stored.segments[0].side = ParentalSide::paternal;
    ChromosomePainter::save(stored, QStringLiteral("Anna"));
    auto names = [](const ChromosomePainterView& view) {
        QString text;
        for (const PaintedSegmentRow& row : view.rows())
            text += row.segment.matchName;
        return text;
    };

    auto view = shownView({QStringLiteral("Anna")});
    EXPECT_EQ(names(*view), QStringLiteral("CBA")); // chromosome, then start
    EXPECT_NE(view->painting()->paternalFigure(), QStringLiteral("0 cM"));

    auto sorted = openingView({QStringLiteral("Anna")});
    sorted->sortBy({SegmentColumn::start, Qt::DescendingOrder});
    ASSERT_TRUE(loaded(*sorted));
    EXPECT_EQ(names(*sorted), QStringLiteral("BCA")); // start descending, then chromosome
    EXPECT_EQ(sorted->painting()->paternalFigure(), view->painting()->paternalFigure());
}

TEST(PainterWindow, ImportsListsOnceAndReportsTheFileThatFailed)
{
    const PainterFolder folder;
    writeFile(folder.file("segments.csv"), list);
    writeFile(folder.file("other.csv"), "Kit,Relative,Length\n1,2,3\n");
    auto view = shownView({QStringLiteral("Anna")});

    view->importFiles({folder.file("segments.csv")});
    EXPECT_EQ(view->statusText(), QStringLiteral("3 segments added, 0 were already there."));
    EXPECT_FALSE(view->statusIsError());
    EXPECT_EQ(ChromosomePainter::load(QStringLiteral("Anna"))->segments.size(), 3u);

    view->importFiles({folder.file("other.csv"), folder.file("segments.csv")});
    EXPECT_TRUE(view->statusIsError());
    EXPECT_EQ(view->statusText(),
              QStringLiteral("other.csv: Unknown segment list. Columns found: Kit, Relative, Length"));
    EXPECT_EQ(view->importMessage(), QStringLiteral("0 segments added, 3 were already there."));
    EXPECT_EQ(view->countText(), QStringLiteral("Segments (3)"));
    EXPECT_EQ(view->rows()[2].segment.chromosome, 23); // sorted by chromosome, then start
    EXPECT_EQ(view->table()->model()->index(2, 1).data().toString(), QStringLiteral("X"));
}

TEST(PainterWindow, AncestorsAreAddedTrimmedAndTheirRemovalLeavesTheSegments)
{
    const PainterFolder folder;
    writeFile(folder.file("segments.csv"), list);
    auto view = shownView({QStringLiteral("Anna"), QStringLiteral("Ben")});
    view->importFiles({folder.file("segments.csv")});

    QTest::keyClicks(view->ancestorField(), QStringLiteral("   "));
    EXPECT_FALSE(view->addButton()->isEnabled());
    QTest::keyClick(view->ancestorField(), Qt::Key_Return);
    EXPECT_TRUE(view->model().doc().ancestors.empty());
    EXPECT_EQ(view->ancestorField()->text(), QStringLiteral("   "));

    view->ancestorField()->setText(QStringLiteral("  Grandma Doe \t"));
    view->sidePicker()->setCurrentIndex(1); // maternal
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    ASSERT_EQ(view->model().doc().ancestors.size(), 1u);
    const PaintedAncestor grandma = view->model().doc().ancestors[0];
    EXPECT_EQ(grandma.name, QStringLiteral("Grandma Doe"));
    EXPECT_EQ(grandma.side, ParentalSide::maternal);
    EXPECT_TRUE(view->ancestorField()->text().isEmpty());
    EXPECT_EQ(view->sidePicker()->currentIndex(), 1);

    // Select Jane's two segments in the table, then hide one of them by a search: both get assigned.
    view->table()->selectRow(0);
    view->table()->selectionModel()->select(view->table()->model()->index(1, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(view->selection().size(), 2u);
    view->setSearch(QStringLiteral("zzz"));
    EXPECT_EQ(view->countText(), QStringLiteral("Segments (0 of 3)"));
    EXPECT_EQ(view->selection().size(), 2u);
    view->assignSelection(grandma.id);
    int assigned = 0;
    const auto stored = *ChromosomePainter::load(QStringLiteral("Anna"));
    for (const auto& s : stored.segments)
        assigned += s.ancestorID == grandma.id;
    EXPECT_EQ(assigned, 2);

    view->setSearch(QStringLiteral("grandma"));
    EXPECT_EQ(view->rows().size(), 2u);
    view->removeAncestor(grandma.id);
    EXPECT_EQ(view->model().doc().segments.size(), 3u);
    EXPECT_EQ(view->rows().size(), 0u); // their assignment reads "Side open" again

    view->setSearch({});
    view->removeSelectedSegments();
    EXPECT_TRUE(view->selection().isEmpty());
    EXPECT_EQ(view->countText(), QStringLiteral("Segments (1)"));

    // Another person: selection, search and zoom go, the typed name stays.
    view->ancestorField()->setText(QStringLiteral("Opa"));
    view->setSearch(QStringLiteral("x"));
    view->zoom(5);
    view->personPicker()->setCurrentIndex(1);
    EXPECT_EQ(view->model().owner(), QStringLiteral("Ben"));
    EXPECT_FALSE(view->zoomed());
    EXPECT_TRUE(view->searchBox()->text().isEmpty());
    EXPECT_EQ(view->ancestorField()->text(), QStringLiteral("Opa"));
    EXPECT_FALSE(view->importMessage());
}

TEST(PainterWindow, HighlightsFollowTheSelectionElseTheSearch)
{
    const PainterFolder folder;
    writeFile(folder.file("segments.csv"), list);
    auto view = shownView({QStringLiteral("Anna")});
    view->importFiles({folder.file("segments.csv")});
    EXPECT_TRUE(view->highlighted().isEmpty());
    view->setSearch(QStringLiteral("   "));
    EXPECT_TRUE(view->highlighted().isEmpty());
    EXPECT_EQ(view->countText(), QStringLiteral("Segments (3 of 3)"));
    view->setSearch(QStringLiteral("muller"));
    EXPECT_EQ(view->highlighted().size(), 1);

    const QUuid jane = view->model().doc().segments[0].id;
    view->zoom(1);
    view->toggleSelection(jane);
    EXPECT_EQ(view->highlighted(), QSet<QUuid>{jane});
    view->toggleSelection(jane);
    EXPECT_TRUE(view->selection().isEmpty());
    view->setSelection({jane, view->model().doc().segments[1].id});
    view->toggleSelection(jane);
    EXPECT_EQ(view->selection(), QSet<QUuid>{jane});
}

TEST(PainterWindow, AFailedSaveStaysInTheStatusLineUntilASaveWorks)
{
    const PainterFolder folder;
    auto view = shownView({QStringLiteral("Anna")});
    view->ancestorField()->setText(QStringLiteral("First"));
    view->addAncestor();
    const auto file = ChromosomePainter::url(QStringLiteral("Anna"));
    std::filesystem::remove(file);
    writeFile(file / "blocker", "x"); // a folder in the file's place: no save can replace it

    view->ancestorField()->setText(QStringLiteral("Second"));
    view->addAncestor();
    EXPECT_TRUE(view->statusIsError());
    writeFile(folder.file("segments.csv"), list);
    view->importFiles({folder.file("segments.csv")}); // the import reads fine, but cannot be saved either
    EXPECT_TRUE(view->statusIsError());
    EXPECT_TRUE(view->statusText().contains(QStringLiteral("could not be saved")));

    std::filesystem::remove_all(file);
    view->ancestorField()->setText(QStringLiteral("Third"));
    view->addAncestor();
    EXPECT_EQ(view->statusText(), QStringLiteral("3 segments added, 0 were already there."));
    const auto stored = *ChromosomePainter::load(QStringLiteral("Anna"));
    EXPECT_EQ(stored.ancestors.size(), 3u);
    EXPECT_EQ(stored.segments.size(), 3u);
}

TEST(PainterWindow, ShowsADamagedMapWithoutEverSavingOverIt)
{
    const PainterFolder folder;
    writeFile(ChromosomePainter::url(QStringLiteral("Anna")), "{\"ancestors\": [");
    auto view = shownView({QStringLiteral("Anna")});
    EXPECT_TRUE(view->statusIsError());
    EXPECT_TRUE(view->statusText().contains(QStringLiteral("cannot be read")));
    EXPECT_FALSE(view->importButton()->isEnabled());
    view->ancestorField()->setText(QStringLiteral("Grandpa"));
    EXPECT_FALSE(view->addButton()->isEnabled());
    view->addAncestor();
    EXPECT_EQ(readFile(ChromosomePainter::url(QStringLiteral("Anna"))), QByteArray("{\"ancestors\": ["));
}

TEST(PainterWindow, ShowsWhatThePhasingWindowTransfers)
{
    const PainterFolder folder;
    auto view = shownView({QStringLiteral("Anna")});
    view->ancestorField()->setText(QStringLiteral("Grandpa"));
    view->addAncestor();
    auto stored = *ChromosomePainter::load(QStringLiteral("Anna"));
    stored.segments.push_back(segment(4, 100, 200, "Cousin"));
    view->zoom(4);
    ChromosomePainter::save(stored, QStringLiteral("Anna"));
    // Reloading: nothing can be edited until the transferred document is there.
    EXPECT_TRUE(view->loadingRow()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->importButton()->isEnabled());
    ASSERT_TRUE(loaded(*view));
    EXPECT_TRUE(view->zoomView()->isVisibleTo(view.get()));
    EXPECT_EQ(view->countText(), QStringLiteral("Segments (1)"));
    view->ancestorField()->setText(QStringLiteral("Grandma"));
    view->addAncestor();
    EXPECT_EQ(ChromosomePainter::load(QStringLiteral("Anna"))->segments.size(), 1u);
}

TEST(PainterMap, ClicksMapToPositionsOnOneScale)
{
    ChromosomeMapDocument document;
    document.segments = {segment(1, 1, 2), segment(1, 1000, 2000)};
    ChromosomeMapCanvas canvas;
    canvas.resize(ChromosomeMapCanvas::numberWidth + ChromosomeMapCanvas::numberGap + 1000, 900);
    canvas.setDocument(&document);
    EXPECT_DOUBLE_EQ(canvas.lanesRect(1).width(), 1000);
    EXPECT_NEAR(canvas.lanesRect(23).width() / 1000, 155270560.0 / 249250621.0, 1e-9);
    const auto atEnd = canvas.spotAt(1, canvas.lanesRect(1).right() + 50);
    ASSERT_TRUE(atEnd);
    EXPECT_EQ(atEnd->position, 249'250'621);
    EXPECT_EQ(atEnd->tolerance, std::int64_t(4.0 / 1000 * 249'250'621));
    EXPECT_EQ(canvas.spotAt(1, 0)->position, 0);
    // The gap between lanes is part of the row.
    const QRectF lanes = canvas.lanesRect(2);
    EXPECT_EQ(canvas.hit(QPointF(lanes.left() + 5, lanes.top() + 11)), (std::pair{2, false}));
    EXPECT_EQ(canvas.hit(QPointF(5, lanes.center().y())), (std::pair{2, true}));
    EXPECT_FALSE(canvas.hit(QPointF(lanes.right() + 5, lanes.center().y())));

    // The keyboard reaches the zoom too.
    std::vector<int> zoomed;
    QObject::connect(&canvas, &ChromosomeMapCanvas::zoomRequested,
                     [&](int chromosome) { zoomed.push_back(chromosome); });
    QTest::keyClick(&canvas, Qt::Key_Down);
    QTest::keyClick(&canvas, Qt::Key_Return);
    QTest::keyClick(&canvas, Qt::Key_End);
    QTest::keyClick(&canvas, Qt::Key_Space);
    EXPECT_EQ(zoomed, (std::vector<int>{2, 23}));
}

TEST(PainterMap, TheSpotPanelDescribesEachSegment)
{
    const PainterFolder folder;
    ChromosomeMapDocument document;
    document.ancestors.push_back({QUuid::createUuid(), QStringLiteral("Ancestor A"), ParentalSide::maternal, 13});
    PaintedSegment s = segment(1, 1'234'567, 5'678'901);
    s.centiMorgans = 23.456;
    s.ancestorID = document.ancestors[0].id;
    EXPECT_EQ(ChromosomeSpotList::detailLine(document, s),
              QStringLiteral("23.5 cM · 1.2–5.7 Mb · Maternal · Ancestor A"));
    s.ancestorID = QUuid::createUuid();
    EXPECT_TRUE(ChromosomeSpotList::detailLine(document, s).endsWith(QStringLiteral("not assigned to an ancestor")));

    ChromosomeSpotPanel empty(document, 23, 12'345'678, {});
    EXPECT_EQ(empty.titleText(), QStringLiteral("Chromosome X at 12.3 Mb"));
    EXPECT_FALSE(empty.selectButton()->isEnabled());
    EXPECT_TRUE(empty.zoomButton()->isEnabled());
}

TEST(PainterZoom, ABarShortensItsLabelInsteadOfCuttingIt)
{
    const QFontMetricsF metrics(QFont(QStringLiteral("DejaVu Sans"), 10));
    const QString name = QStringLiteral("Marieke de Vries");
    const QString cM = QStringLiteral("32 cM");
    const QString full = name + QStringLiteral(" · ") + cM;
    const double wide = metrics.horizontalAdvance(full);
    EXPECT_EQ(ChromosomeZoomTracks::barLabel(name, cM, wide, metrics), full);
    // Without room for the cM the name stands alone, whole or shortened, and always fits.
    EXPECT_EQ(ChromosomeZoomTracks::barLabel(name, cM, metrics.horizontalAdvance(name) + 1, metrics), name);
    const QString shortened = ChromosomeZoomTracks::barLabel(name, cM, wide / 2, metrics);
    EXPECT_TRUE(shortened.endsWith(QChar(0x2026))) << shortened.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(shortened), wide / 2);
    EXPECT_EQ(ChromosomeZoomTracks::barLabel(name, cM, 8, metrics), QString());
}

TEST(PainterZoom, RulerStepsAndWidthsFollowTheScale)
{
    struct Case {
        int chromosome;
        double width;
        int step;
        int last;
    };
    const Case cases[] = {
        {1, 1000, 25, 225}, {1, 12000, 5, 245}, {1, 20000, 1, 249}, {21, 1000, 5, 45}, {23, 1000, 10, 150}};
    for (const Case& c : cases) {
        const double length = c.chromosome == 1 ? 249250621 : c.chromosome == 21 ? 48129895 : 155270560;
        EXPECT_EQ(ChromosomeZoomTracks::rulerStep(c.width, length), c.step) << c.chromosome << " " << c.width;
        EXPECT_EQ(ChromosomeZoomTracks::ticks(c.width, length).back(), c.last);
    }
    EXPECT_EQ(ChromosomeZoomView::drawingWidth(1090, 1), 1000);
    EXPECT_EQ(ChromosomeZoomView::drawingWidth(250, 1), 200);

    ChromosomeMapDocument document;
    document.ancestors.push_back({QUuid::createUuid(), QStringLiteral("Oma"), ParentalSide::maternal, 0});
    document.segments = {segment(1, 1'000'000, 10'000'000), segment(1, 5'000'000, 15'000'000),
                         segment(1, 12'000'000, 20'000'000), segment(1, 30'000'000, 30'010'000)};
    document.segments[0].side = ParentalSide::paternal;
    document.segments[0].ancestorID = document.ancestors[0].id; // drawn in the maternal row
    ChromosomeZoomTracks tracks;
    tracks.setDocument(&document, 1);
    tracks.setDrawingWidth(1000);
    EXPECT_TRUE(tracks.lanes()[0].empty());
    EXPECT_EQ(tracks.lanes()[1].size(), 1u);
    ASSERT_EQ(tracks.lanes()[2].size(), 2u);
    EXPECT_EQ(tracks.lanes()[2][0].size(), 2u); // 5–15 Mb and 30 Mb; 12–20 Mb in the next lane
    EXPECT_DOUBLE_EQ(tracks.barRect(document.segments[3].id).width(), 3);

    ChromosomeZoomView view;
    view.showChromosome(&document, 23);
    EXPECT_EQ(view.titleText(), QStringLiteral("Chromosome X"));
    EXPECT_EQ(view.factorText(), QStringLiteral("1×"));
    view.setZoom(12);
    EXPECT_EQ(view.factorText(), QStringLiteral("12×"));
}

TEST(PainterWindow, ListsEveryPersonOnceInTheOrderOfNamesAndHasItsOwnHelp)
{
    std::vector<DNAFileSummary> files(5);
    const char* const owners[] = {"anna", "Zoë", "", "Zoë", "Ärzte"};
    for (std::size_t i = 0; i < files.size(); ++i)
        files[i].owner = QString::fromUtf8(owners[i]);
    files[3].owner = QStringLiteral("Zo\u0065\u0308"); // the same name, decomposed
    // "Ärzte" beside "anna", not after "Zoë" as code points would put it.
    EXPECT_EQ(ShellWindows::painterOwners(files),
              (QStringList{QStringLiteral("anna"), QStringLiteral("Ärzte"), QStringLiteral("Zoë")}));
    EXPECT_TRUE(ShellWindows::painterOwners({}).isEmpty());

    Localization::shared().setLanguage(AppLanguage::en);
    ChromosomeMapHelpPanel help;
    EXPECT_FALSE(help.sectionTitles().isEmpty());
}
