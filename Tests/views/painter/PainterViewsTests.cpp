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
#include "views/kit/Theme.h"
#include "views/painter/ChromosomeMapCanvas.h"
#include "views/painter/ChromosomeMapPainting.h"
#include "views/painter/ChromosomePainterView.h"
#include "views/painter/ChromosomeSpotPanel.h"
#include "views/painter/ChromosomeZoomView.h"
#include "views/shell/ShellWindows.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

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

/// Waits for the outcome of every save the window has started.
bool saved(ChromosomePainterView& view)
{
    return waitUntil([&] { return !view.model().isSaving(); });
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

/// The names of the ancestor rows that a person sees whole in the list, top to bottom.
QStringList ancestorsInSight(const ChromosomePainterView& view)
{
    QApplication::processEvents(); // what the window does before anyone can look
    QWidget* ancestors = view.ancestorList();
    QWidget* viewport = ancestors->parentWidget();
    std::vector<std::pair<int, QString>> lines;
    for (QWidget* line : ancestors->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect onViewport(line->mapTo(viewport, QPoint()), line->size());
        if (line->isVisible() && viewport->isVisible() && viewport->rect().contains(onViewport))
            lines.emplace_back(onViewport.top(), line->accessibleName());
    }
    std::sort(lines.begin(), lines.end());
    QStringList names;
    for (const auto& [top, name] : lines)
        names << name;
    return names;
}

/// The button of the ancestor row named name.
template <class Button>
Button* ancestorButton(const ChromosomePainterView& view, const QString& name, const char* objectName)
{
    for (QWidget* line : view.ancestorList()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (line->accessibleName() == name)
            return line->findChild<Button*>(QString::fromLatin1(objectName));
    return nullptr;
}

void clickRow(QTableView* table, int row, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers,
                      table->visualRect(table->model()->index(row, 0)).center());
}

/// The assignment column of the table's rows, as shown.
QStringList assignments(const ChromosomePainterView& view)
{
    QStringList shown;
    const auto* model = view.table()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, int(SegmentColumn::assignment)).data().toString();
    return shown;
}

} // namespace

TEST(PainterWindow, AfterEveryEditTheAncestorsAndTheTableShowTheDocumentAsItIs)
{
    const PainterFolder folder;
    Localization::shared().setLanguage(AppLanguage::de);
    writeFile(folder.file("segments.csv"), list);
    auto view = shownView({QStringLiteral("Anna")});
    view->importFiles({folder.file("segments.csv")});

    QTest::keyClicks(view->ancestorField(), QStringLiteral("Oma Doe"));
    QTest::keyClick(view->ancestorField(), Qt::Key_Return);
    EXPECT_EQ(ancestorsInSight(*view), QStringList{QStringLiteral("Oma Doe")});

    // Filter, select both of Jane's segments and assign them to Oma.
    QTest::keyClicks(view->searchBox()->field(), QStringLiteral("jane"));
    ASSERT_EQ(view->table()->model()->rowCount(), 2);
    clickRow(view->table(), 0);
    clickRow(view->table(), 1, Qt::ControlModifier);
    ASSERT_EQ(view->selection().size(), 2);
    auto* assign = ancestorButton<QPushButton>(*view, QStringLiteral("Oma Doe"), "assign");
    ASSERT_TRUE(assign);
    QTest::mouseClick(assign, Qt::LeftButton);
    EXPECT_EQ(ancestorsInSight(*view), QStringList{QStringLiteral("Oma Doe")});
    EXPECT_EQ(assignments(*view), QStringList(2, QStringLiteral("Oma Doe")));

    // The next ancestor shows at once, and is there once.
    QTest::keyClicks(view->ancestorField(), QStringLiteral("Opa Doe"));
    QTest::keyClick(view->ancestorField(), Qt::Key_Return);
    EXPECT_EQ(ancestorsInSight(*view), (QStringList{QStringLiteral("Oma Doe"), QStringLiteral("Opa Doe")}));
    EXPECT_EQ(view->model().doc().ancestors.size(), 2u);

    auto* remove = ancestorButton<QToolButton>(*view, QStringLiteral("Oma Doe"), "removeAncestor");
    ASSERT_TRUE(remove);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(ancestorsInSight(*view), QStringList{QStringLiteral("Opa Doe")});
    EXPECT_FALSE(assignments(*view).contains(QStringLiteral("Oma Doe")));
    Localization::shared().setLanguage(AppLanguage::en);
}

TEST(PainterWindow, TheKeyboardLeavesTheTableWithTabAndStaysOnTheButtonItPressed)
{
    const PainterFolder folder;
    writeFile(folder.file("segments.csv"), list);
    auto view = shownView({QStringLiteral("Anna")});
    QApplication::setActiveWindow(view.get());
    view->importFiles({folder.file("segments.csv")});
    view->ancestorField()->setFocus();
    for (const char* name : {"Oma", "Opa"}) {
        QTest::keyClicks(view->ancestorField(), QString::fromLatin1(name));
        QTest::keyClick(view->ancestorField(), Qt::Key_Return);
    }
    // Down the table with the arrows, selecting two rows; Tab then goes on to the map.
    view->table()->setFocus();
    QTest::keyClick(view->table(), Qt::Key_Down);
    QTest::keyClick(view->table(), Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(view->selection().size(), 2);
    QTest::keyClick(view->table(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), view->table());

    // Back from the name field: Opa's remove button, then his assign button, pressed with the space bar.
    view->ancestorField()->setFocus();
    QTest::keyClick(view->ancestorField(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    auto* assign = ancestorButton<QPushButton>(*view, QStringLiteral("Opa"), "assign");
    ASSERT_EQ(QApplication::focusWidget(), assign);
    QTest::keyClick(assign, Qt::Key_Space);
    EXPECT_EQ(assignments(*view).count(QStringLiteral("Opa")), 2);
    EXPECT_EQ(QApplication::focusWidget(), ancestorButton<QPushButton>(*view, QStringLiteral("Opa"), "assign"));
    // Removing him leaves the keyboard in the field that adds an ancestor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto* remove = ancestorButton<QToolButton>(*view, QStringLiteral("Opa"), "removeAncestor");
    ASSERT_EQ(QApplication::focusWidget(), remove);
    QTest::keyClick(remove, Qt::Key_Space);
    EXPECT_EQ(ancestorsInSight(*view), QStringList{QStringLiteral("Oma")});
    EXPECT_EQ(QApplication::focusWidget(), view->ancestorField());
}

TEST(PainterMap, TheKeyboardReachesTheMapInOneStepAndTheChosenChromosomeStaysInSight)
{
    const PainterFolder folder;
    // A map stored before the window opens, with an ancestor, as a person finds it the next day.
    ChromosomeMapDocument stored;
    stored.ancestors.push_back({QUuid::createUuid(), QStringLiteral("Oma"), ParentalSide::maternal, 0});
    for (int chromosome = 1; chromosome <= 23; ++chromosome)
        stored.segments.push_back(segment(chromosome, 1'000'000, 30'000'000));
    ChromosomePainter::save(stored, QStringLiteral("Bert"));
    auto view = shownView({QStringLiteral("Anna"), QStringLiteral("Bert")});
    view->setOwner(QStringLiteral("Bert"));
    ASSERT_TRUE(loaded(*view));
    view->resize(1280, 800);
    QApplication::setActiveWindow(view.get());
    QApplication::processEvents();
    auto* canvas = view->painting()->canvas();
    QAbstractScrollArea* scroll = nullptr;
    for (QWidget* up = canvas->parentWidget(); up && !scroll; up = up->parentWidget())
        scroll = qobject_cast<QAbstractScrollArea*>(up);
    ASSERT_TRUE(scroll);
    const auto inSight = [&](int chromosome) {
        const QRectF row = canvas->lanesRect(chromosome);
        const QRect onViewport(canvas->mapTo(scroll->viewport(), row.topLeft().toPoint()), row.size().toSize());
        return scroll->viewport()->rect().contains(onViewport);
    };

    // The map is the next stop after the table, and no stop round the window is a frame that shows no focus.
    view->table()->setFocus();
    QTest::keyClick(view->table(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), canvas);
    QStringList frames;
    for (int i = 0; i < 40 && QApplication::focusWidget() != view->table(); ++i) {
        if (qobject_cast<QAbstractScrollArea*>(QApplication::focusWidget())
            && QApplication::focusWidget() != view->table())
            frames << QString::fromLatin1(QApplication::focusWidget()->metaObject()->className());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(frames, QStringList());

    // X lies below the fold at this size; choosing it brings it into sight, as does going back to 1.
    canvas->setFocus();
    ASSERT_FALSE(inSight(23));
    QTest::keyClick(canvas, Qt::Key_End);
    EXPECT_TRUE(inSight(23));
    QTest::keyClick(canvas, Qt::Key_Home);
    EXPECT_TRUE(inSight(1));
    for (int i = 0; i < 22; ++i)
        QTest::keyClick(canvas, Qt::Key_Down);
    EXPECT_TRUE(inSight(23));
    QTest::keyClick(canvas, Qt::Key_Return);
    EXPECT_EQ(view->zoomed(), 23);
}

TEST(PainterWindow, ALargeMapShowsAnEditWholeOnceItIsLaidOut)
{
    const PainterFolder folder;
    ChromosomeMapDocument stored;
    stored.ancestors.push_back({QUuid::createUuid(), QStringLiteral("Oma"), ParentalSide::maternal, 0});
    for (int i = 0; i < 6000; ++i)
        stored.segments.push_back(segment(1 + i % 22, 1'000'000 + i * 100, 2'000'000 + i * 100));
    ChromosomePainter::save(stored, QStringLiteral("Anna"));
    auto view = shownView({QStringLiteral("Anna")});
    ASSERT_EQ(view->table()->model()->rowCount(), 6000);
    clickRow(view->table(), 0);
    clickRow(view->table(), 1, Qt::ControlModifier);
    const QSet<QUuid> chosen = view->selection();
    ASSERT_EQ(chosen.size(), 2);

    QTest::mouseClick(ancestorButton<QPushButton>(*view, QStringLiteral("Oma"), "assign"), Qt::LeftButton);
    // Until the new rows arrive, the table and the map show the document before the edit, whole.
    const auto before = view->shownDocument();
    EXPECT_NE(before, view->model().document());
    EXPECT_EQ(assignments(*view).count(QStringLiteral("Oma")), 0);
    ASSERT_TRUE(waitUntil([&] { return view->shownDocument() == view->model().document(); }));
    EXPECT_EQ(assignments(*view).count(QStringLiteral("Oma")), 2);
    EXPECT_EQ(view->selection(), chosen);

    QTest::mouseClick(view->removeButton(), Qt::LeftButton);
    EXPECT_EQ(view->model().doc().segments.size(), 5998u);
    EXPECT_EQ(view->table()->model()->rowCount(), 6000); // the rows before, consistent with the map
    view->setSearch(QStringLiteral("m")); // highlights the shown rows on the shown map
    ASSERT_TRUE(waitUntil([&] { return view->shownDocument() == view->model().document(); }));
    EXPECT_EQ(view->table()->model()->rowCount(), 5998);
    EXPECT_EQ(view->countText(), QStringLiteral("Segments (5998 of 5998)"));
    EXPECT_EQ(ChromosomePainter::load(QStringLiteral("Anna"))->segments.size(), 5998u);
}

namespace {

/// CIE lightness (0 to 100) of an sRGB colour: equal steps look equally different.
double lightness(QRgb pixel)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double y = 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) + 0.0722 * linear(qBlue(pixel));
    return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0 / 27;
}

} // namespace

TEST(PainterMap, EmptyLanesStandOutFromTheWindowInBothThemes)
{
    // The lightness step between an empty lane and the window below which a person hardly sees the lane.
    constexpr double visibleStep = 6;
    const PainterFolder folder;
    std::map<kit::Theme::Mode, std::array<double, 3>> steps;
    const kit::Theme::Mode before = kit::Theme::current().mode();
    for (const kit::Theme::Mode mode : {kit::Theme::Mode::light, kit::Theme::Mode::dark}) {
        kit::Theme::current().apply(mode);
        auto view = shownView({QStringLiteral("Anna")});
        ChromosomeMapCanvas* canvas = view->painting()->canvas();
        const QImage picture = canvas->grab().toImage();
        const QRectF lanes = canvas->lanesRect(1);
        const double window = lightness(picture.pixel(2, int(lanes.top()) + 2)); // left of the number
        for (int lane = 0; lane < 3; ++lane) {
            const QPoint middle(int(lanes.center().x()),
                                int(lanes.top())
                                    + lane * (ChromosomeMapCanvas::laneHeight + ChromosomeMapCanvas::laneGap)
                                    + ChromosomeMapCanvas::laneHeight / 2);
            steps[mode][std::size_t(lane)] = std::abs(lightness(picture.pixel(middle)) - window);
            EXPECT_GE(steps[mode][std::size_t(lane)], visibleStep)
                << (mode == kit::Theme::Mode::dark ? "dark" : "light") << " lane " << lane;
        }
    }
    kit::Theme::current().apply(before);
    for (std::size_t lane = 0; lane < 3; ++lane)
        EXPECT_GE(steps[kit::Theme::Mode::dark][lane], steps[kit::Theme::Mode::light][lane]) << "lane " << lane;
}

TEST(PainterZoom, TheMinusAndPlusButtonsStepTheFactor)
{
    const PainterFolder folder;
    ChromosomeMapDocument stored;
    stored.segments.push_back(segment(2, 1'000'000, 30'000'000));
    ChromosomePainter::save(stored, QStringLiteral("Anna"));
    auto view = shownView({QStringLiteral("Anna")});
    auto* canvas = view->painting()->canvas();
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Down);
    QTest::keyClick(canvas, Qt::Key_Return);
    ASSERT_EQ(view->zoomed(), 2);
    ChromosomeZoomView* zoom = view->zoomView();
    ASSERT_TRUE(zoom->isVisible());
    const double atOne = zoom->tracks()->drawingWidth();
    EXPECT_FALSE(zoom->zoomOutButton()->isEnabled());

    QTest::mouseClick(zoom->zoomInButton(), Qt::LeftButton);
    EXPECT_EQ(zoom->factorText(), QStringLiteral("2×"));
    EXPECT_GT(zoom->tracks()->drawingWidth(), atOne * 1.9);
    QTest::mouseClick(zoom->zoomOutButton(), Qt::LeftButton);
    EXPECT_EQ(zoom->factorText(), QStringLiteral("1×"));
    EXPECT_DOUBLE_EQ(zoom->tracks()->drawingWidth(), atOne);

    // From a factor the slider left between two, a step lands on the next whole one.
    zoom->slider()->setFocus();
    QTest::keyClick(zoom->slider(), Qt::Key_Right);
    ASSERT_GT(zoom->zoom(), 1);
    QTest::mouseClick(zoom->zoomInButton(), Qt::LeftButton);
    EXPECT_EQ(zoom->zoom(), 2);
    for (int i = 0; i < 12; ++i)
        QTest::mouseClick(zoom->zoomInButton(), Qt::LeftButton);
    EXPECT_EQ(zoom->factorText(), QStringLiteral("12×"));
    EXPECT_FALSE(zoom->zoomInButton()->isEnabled());
    EXPECT_TRUE(zoom->zoomOutButton()->isEnabled());
}

TEST(PainterZoom, TheKeyboardScrollsTheTracksAndTheirAreaShowsThatItHasTheFocus)
{
    const PainterFolder folder;
    ChromosomeMapDocument stored;
    stored.segments.push_back(segment(1, 1'000'000, 30'000'000));
    ChromosomePainter::save(stored, QStringLiteral("Anna"));
    auto view = shownView({QStringLiteral("Anna")});
    QApplication::setActiveWindow(view.get());
    view->zoom(1);
    ChromosomeZoomView* zoom = view->zoomView();
    zoom->setZoom(6);
    QApplication::processEvents();
    auto* area = zoom->findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    // The pixels of the accent colour along the area's edge, where a ring of focus would be drawn.
    const auto accentOnEdge = [&] {
        const QImage image = zoom->grab().toImage();
        const QRect edge = area->geometry();
        const QColor accent = kit::Theme::current().accent();
        int count = 0;
        for (int x = edge.left(); x <= edge.right(); ++x)
            for (int y : {edge.top() + 1, edge.bottom() - 1})
                if (QColor(image.pixel(x, y)) == accent)
                    ++count;
        return count;
    };
    const int unfocused = accentOnEdge();

    // Tab goes from the zoom buttons to the tracks, whose area then scrolls with the arrows and shows the focus.
    zoom->zoomInButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(zoom->zoomInButton(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), area);
    QTest::keyClick(area, Qt::Key_Right);
    EXPECT_GT(area->horizontalScrollBar()->value(), 0);
    EXPECT_GT(accentOnEdge(), unfocused + area->width());
    QTest::keyClick(area, Qt::Key_Tab);
    EXPECT_EQ(accentOnEdge(), unfocused);
}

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
    ASSERT_TRUE(saved(*view));
    EXPECT_TRUE(view->statusIsError());
    writeFile(folder.file("segments.csv"), list);
    view->importFiles({folder.file("segments.csv")}); // the import reads fine, but cannot be saved either
    ASSERT_TRUE(saved(*view));
    EXPECT_TRUE(view->statusIsError());
    EXPECT_TRUE(view->statusText().contains(QStringLiteral("could not be saved")));

    std::filesystem::remove_all(file);
    view->ancestorField()->setText(QStringLiteral("Third"));
    view->addAncestor();
    ASSERT_TRUE(saved(*view));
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

TEST(PainterZoom, TheHeaderShowsItsTextsWholeInTheNarrowestWindow)
{
    const PainterFolder folder;
    for (const AppLanguage language : {AppLanguage::de, AppLanguage::fr, AppLanguage::nl, AppLanguage::en}) {
        Localization::shared().setLanguage(language);
        auto view = shownView({QStringLiteral("Anna")});
        view->resize(view->minimumSize());
        view->zoom(1);
        QApplication::processEvents();
        ChromosomeZoomView* zoom = view->zoomView();
        QWidget* title = zoom->titleLabel();
        for (QWidget* text : {static_cast<QWidget*>(zoom->backButton()), static_cast<QWidget*>(title)})
            EXPECT_GE(text->width(), text->sizeHint().width()) << text->metaObject()->className() << int(language);
        const QWidget* row[] = {zoom->backButton(), title, zoom->zoomOutButton(), zoom->slider(), zoom->zoomInButton()};
        for (std::size_t i = 1; i < std::size(row); ++i)
            EXPECT_LE(row[i - 1]->geometry().right(), row[i]->geometry().left()) << i;
        EXPECT_LE(zoom->zoomInButton()->geometry().right(), zoom->width());
    }
    Localization::shared().setLanguage(AppLanguage::en);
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
