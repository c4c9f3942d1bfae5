#include "engine/content/Localization.h"
#include "platform/folders/AppFolders.h"
#include "platform/settings/Settings.h"
#include "support/TestSupport.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Browsing.h"
#include "views/kit/Buttons.h"
#include "views/kit/Cards.h"
#include "views/kit/Controls.h"
#include "views/kit/FileChooser.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/FoldingGrid.h"
#include "views/kit/Form.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/LineageView.h"
#include "views/kit/SortKeys.h"
#include "views/kit/Table.h"
#include "views/kit/Text.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace sorvid;
using namespace sorvid::kit;

namespace {

/// A widget with a fixed ideal size, to lay out.
class Block : public QWidget {
public:
    Block(int w, int h)
        : m_size(w, h)
    {
    }
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

} // namespace

TEST(FlowLayout, RowsBreakWhereTheNextWidgetNoLongerFits)
{
    QWidget host;
    auto* flow = new FlowLayout(8, 6, &host);
    for (int i = 0; i < 3; ++i)
        flow->addWidget(new Block(40, 20));
    EXPECT_EQ(flow->arrange(136).size(), 1); // 40 + 8 + 40 + 8 + 40 ends exactly at the edge
    EXPECT_EQ(flow->arrange(135).size(), 2);
    EXPECT_EQ(flow->sizeHint(), QSize(136, 20)); // without a width: one row

    flow->addWidget(new Block(300, 30)); // wider than the width: alone in its row, not squeezed
    flow->addWidget(new Block(10, 10));
    const auto rows = flow->arrange(100);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[2].indices, QList<int>{3});
    EXPECT_EQ(rows[2].width, 300);
    EXPECT_EQ(flow->heightForWidth(100), 20 + 20 + 30 + 10 + 3 * 6);

    host.resize(100, 200);
    flow->setGeometry(QRect(0, 0, 100, 200));
    EXPECT_EQ(flow->itemAt(4)->geometry().topLeft(), QPoint(0, 20 + 6 + 20 + 6 + 30 + 6));
}

TEST(FlowLayout, SmallerWidgetsSitCentredInTheirRow)
{
    QWidget host;
    auto* flow = new FlowLayout(8, 8, &host);
    flow->addWidget(new Block(20, 20));
    flow->addWidget(new Block(20, 30));
    flow->setGeometry(QRect(0, 0, 200, 100));
    EXPECT_EQ(flow->itemAt(0)->geometry().top(), 5);
}

TEST(LineageView, ChipsInPathOrderWithTheLastOneHighlighted)
{
    struct Case {
        QStringList steps;
        bool highlightLast;
        QList<kit::Tint> tints;
        int arrows;
    };
    const QList<Case> cases = {
        {{}, true, {}, 0},
        {{QStringLiteral("H")}, true, {kit::Tint::blue}, 0},
        {{QStringLiteral("H"), QStringLiteral("H2"), QStringLiteral("H2")},
         true,
         {kit::Tint::secondary, kit::Tint::secondary, kit::Tint::blue},
         2},
        {{QStringLiteral("H"), QStringLiteral("H2")}, false, {kit::Tint::secondary, kit::Tint::secondary}, 1},
    };
    for (const Case& c : cases) {
        kit::LineageView view(c.steps, c.highlightLast);
        QStringList texts;
        QList<kit::Tint> tints;
        for (const kit::TagChip* chip : view.findChildren<kit::TagChip*>()) {
            texts << chip->text();
            tints << chip->tint();
        }
        EXPECT_EQ(texts, c.steps);
        EXPECT_EQ(tints, c.tints);
        // The arrows between the chips; a chip's own text is a label inside it.
        qsizetype arrows = 0;
        for (const QLabel* label : view.findChildren<QLabel*>())
            arrows += qobject_cast<const kit::TagChip*>(label->parentWidget()) == nullptr;
        EXPECT_EQ(arrows, c.arrows);
    }
}

TEST(Kit, NamesFromFilesShowLiterally)
{
    const QString name = QStringLiteral("<b>x&y.csv");
    Label label(name);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.QLabel::text(), name);

    QWidget widget;
    setPlainToolTip(&widget, name);
    QTextDocument tip;
    tip.setHtml(widget.toolTip()); // tool tips are read as rich text; the name must come out whole
    EXPECT_EQ(tip.toPlainText(), name);

    QPushButton button;
    setLiteralText(&button, QStringLiteral("A&B"));
    EXPECT_EQ(button.text(), QStringLiteral("A&&B"));
}

TEST(Kit, AnElidedLabelFitsWhatItsMarginsLeaveOfItsWidth)
{
    const QString name = QStringLiteral("genome_Heinrich_Berger_v5_Full_20230109104207.txt");
    for (const int indent : {0, 24}) {
        Label label(name);
        label.elide(Qt::ElideMiddle);
        label.setContentsMargins(indent, 0, 0, 0);
        label.resize(label.fontMetrics().horizontalAdvance(name) / 2 + indent, 20);
        label.show();
        QCoreApplication::sendPostedEvents();
        const QString shown = label.QLabel::text();
        EXPECT_TRUE(shown.endsWith(QStringLiteral(".txt"))) << shown.toStdString();
        EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), label.width() - indent) << indent;
    }
}

TEST(Kit, BoldAndMonospacedLabelsStaySoAcrossThemeChanges)
{
    kit::Label plain(QStringLiteral("a"));
    kit::Label chosen(QStringLiteral("b"), kit::TextStyle::caption);
    chosen.bold()->monospaced();
    const QString monoFamily = chosen.font().family();
    kit::Theme::current().apply(kit::Theme::Mode::dark);
    kit::Theme::current().apply(kit::Theme::Mode::light);
    EXPECT_TRUE(chosen.font().bold());
    EXPECT_EQ(chosen.font().family(), monoFamily);
    EXPECT_FALSE(plain.font().bold());
}

TEST(Kit, CardsTakeTheirTextsAndTilesTheirHelp)
{
    CardBox card(QStringLiteral("Title"), QStringLiteral("person.3"), Tint::blue);
    card.setContent(new Label(QStringLiteral("content")));
    card.resize(400, 200);
    EXPECT_NE(card.content(), nullptr);

    StatTile withHelp(QStringLiteral("Shared"), QStringLiteral("3,412 cM"), QStringLiteral("help"));
    StatTile withoutHelp(QStringLiteral("Shared"), QStringLiteral("3,412 cM"));
    EXPECT_FALSE(withHelp.toolTip().isEmpty());
    EXPECT_TRUE(withoutHelp.toolTip().isEmpty());

    // A chip never wraps: its minimum is its ideal size.
    TagChip chip(QStringLiteral("R-M269"), Tint::purple);
    EXPECT_EQ(chip.minimumSizeHint(), chip.sizeHint());
    EXPECT_GT(chip.sizeHint().width(), QFontMetrics(chip.font()).horizontalAdvance(QStringLiteral("R-M269")));
}

TEST(Kit, AChipsTextCanBeSelectedWithTheMouseAndCopied)
{
    QWidget window;
    auto* chip = new TagChip(QStringLiteral("R-M269"), Tint::purple, &window);
    window.resize(200, 60);
    chip->move(20, 20);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* text = chip->childAt(chip->rect().center());
    ASSERT_NE(text, nullptr);
    const QPoint start = text->mapFrom(chip, QPoint(1, chip->height() / 2));
    const QPoint end = text->mapFrom(chip, QPoint(chip->width() - 1, chip->height() / 2));
    QTest::mousePress(text, Qt::LeftButton, {}, start);
    QTest::mouseMove(text, end);
    QTest::mouseRelease(text, Qt::LeftButton, {}, end);
    ASSERT_NE(qobject_cast<QLabel*>(text), nullptr);
    EXPECT_EQ(static_cast<QLabel*>(text)->selectedText(), QStringLiteral("R-M269"));
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("R-M269"));
}

TEST(Kit, EverySymbolOfTheTableHasItsIcon)
{
    for (const char* symbol : {"lightbulb.fill", "person.3", "gearshape", "magnifyingglass", "folder"}) {
        EXPECT_TRUE(hasSymbol(QString::fromLatin1(symbol))) << symbol;
        EXPECT_FALSE(iconPixmap(QString::fromLatin1(symbol), Qt::red, 16).isNull()) << symbol;
    }
    EXPECT_TRUE(iconPixmap(QStringLiteral("no.such.symbol"), Qt::red, 16).isNull());
}

TEST(Kit, ATooltipNamesOnlyKeysThatExist)
{
    EXPECT_EQ(withShortcut(QStringLiteral("Quit"), QKeySequence()), QStringLiteral("Quit"));
    EXPECT_EQ(withShortcut(QStringLiteral("Settings"), QKeySequence(Qt::CTRL | Qt::Key_Comma)),
              QStringLiteral("Settings (") + QKeySequence(Qt::CTRL | Qt::Key_Comma).toString(QKeySequence::NativeText)
                  + QLatin1Char(')'));
    // A platform that binds nothing to Quit still quits on a key.
    EXPECT_FALSE(quitKeys().isEmpty());
    EXPECT_EQ(standardKeys(QKeySequence::UnknownKey, QKeySequence(Qt::Key_F9)), QKeySequence(Qt::Key_F9));
}

TEST(Kit, TranslatedLabelsFollowTheLanguage)
{
    Localization& loc = Localization::shared();
    Label* label = translated("no.such.key");
    EXPECT_EQ(label->text(), QStringLiteral("no.such.key"));
    int applied = 0;
    onLanguageChanged(label, [&] { ++applied; });
    loc.setLanguage(AppLanguage::fr);
    loc.setLanguage(AppLanguage::de);
    EXPECT_EQ(applied, 3); // once at once, then after each change
    delete label;

    // A translated card's title is its accessible name too, in the language of the moment.
    const std::unique_ptr<CardBox> card(
        translatedCard("privacy.data.title", QStringLiteral("externaldrive"), Tint::blue, nullptr));
    EXPECT_EQ(card->title(), t("privacy.data.title"));
    loc.setLanguage(AppLanguage::en);
    EXPECT_EQ(card->title(), t("privacy.data.title"));
    EXPECT_EQ(card->accessibleName(), card->title());
}

TEST(AppWindows, OneWindowPerIdTitledAndClosedOnce)
{
    int built = 0;
    int closed = 0;
    auto open = [&](const QString& suffix) {
        kit::AppWindows::show(
            QStringLiteral("about"), "no.title.key", suffix, QSize(300, 200), [&] { ++closed; },
            [&] {
                ++built;
                return new Label(QStringLiteral("content"));
            });
    };
    open(QStringLiteral("Anna"));
    open(QStringLiteral("Other"));
    EXPECT_EQ(built, 1);
    QWidget* window = kit::AppWindows::window(QStringLiteral("about"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("no.title.key \u2013 Anna"));

    kit::closeWindow(window->findChild<Label*>());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(kit::AppWindows::window(QStringLiteral("about")), nullptr);
    kit::AppWindows::close(QStringLiteral("about")); // not open: nothing happens
    EXPECT_EQ(closed, 1);

    // Reopened, the window comes back with the frame it had when it closed.
    open({});
    window = kit::AppWindows::window(QStringLiteral("about"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("no.title.key"));
    kit::AppWindows::close(QStringLiteral("about"));
    EXPECT_EQ(closed, 2);
    EXPECT_TRUE(Settings::shared().contains(QStringLiteral("SorvidWindow.about")));

    Label outside(QStringLiteral("main"));
    kit::closeWindow(&outside); // not a secondary window: does nothing
}

TEST(AppWindows, AMinimisedWindowStaysOpenAndComesBackWhenAskedForAgain)
{
    int built = 0;
    int closed = 0;
    auto open = [&] {
        kit::AppWindows::show(
            QStringLiteral("help"), "no.title.key", {}, QSize(300, 200), [&] { ++closed; },
            [&] {
                ++built;
                return new Label(QStringLiteral("content"));
            });
    };
    open();
    QWidget* window = kit::AppWindows::window(QStringLiteral("help"));
    ASSERT_NE(window, nullptr);
    window->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(kit::AppWindows::window(QStringLiteral("help")), window);
    EXPECT_EQ(closed, 0);

    open();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(kit::AppWindows::window(QStringLiteral("help")), window);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    kit::AppWindows::close(QStringLiteral("help"));
    EXPECT_EQ(closed, 1);
}

TEST(Kit, AHeaderAlignsAsItsColumnUnlessItSaysOtherwise)
{
    QStandardItemModel model(0, 3);
    const auto headerAlignment = [&](const SortableTable& table, int column) {
        return table.model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt()
             & Qt::AlignHorizontal_Mask;
    };
    SortableTable table;
    table.setSourceModel(&model);
    EXPECT_EQ(headerAlignment(table, 1), Qt::AlignLeft); // no rows yet
    auto* name = new QStandardItem(QStringLiteral("Anna"));
    auto* size = new QStandardItem(QStringLiteral("12 KB"));
    size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* own = new QStandardItem(QStringLiteral("x"));
    own->setTextAlignment(Qt::AlignRight);
    model.appendRow({name, size, own});
    model.setHeaderData(2, Qt::Horizontal, int(Qt::AlignHCenter), Qt::TextAlignmentRole);
    EXPECT_EQ(headerAlignment(table, 0), Qt::AlignLeft);
    EXPECT_EQ(headerAlignment(table, 1), Qt::AlignRight);
    EXPECT_EQ(headerAlignment(table, 2), Qt::AlignHCenter);
}

TEST(Kit, TablesSortNaturallyAndKeepTiesInOrder)
{
    QStandardItemModel model;
    const char* names[] = {"kit10", "Kit2", "kit1", "kit2"};
    for (const char* name : names)
        model.appendRow(new QStandardItem(QString::fromLatin1(name)));
    SortableTable table;
    table.setSourceModel(&model);
    table.sortByColumn(0, Qt::AscendingOrder);
    QStringList order;
    for (int r = 0; r < 4; ++r)
        order << table.model()->index(r, 0).data().toString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("kit1"), QStringLiteral("Kit2"), QStringLiteral("kit2"),
                                  QStringLiteral("kit10")}));

    // Numbers sort by value when the model gives them as the sort role.
    QStandardItemModel sizes;
    for (qint64 size : {900LL, 10LL, 12000LL}) {
        auto* item = new QStandardItem(QString::number(size));
        item->setData(size, Qt::UserRole);
        sizes.appendRow(item);
    }
    table.setSourceModel(&sizes);
    table.sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(table.model()->index(0, 0).data().toString(), QStringLiteral("12000"));
    EXPECT_EQ(table.sourceRow(table.model()->index(0, 0)), 2);
}

TEST(Kit, GridAndSegments)
{
    AdaptiveGrid grid(150, 10);
    std::vector<QWidget*> tiles;
    for (int i = 0; i < 5; ++i)
        tiles.push_back(new StatTile(QStringLiteral("L"), QString::number(i)));
    grid.setWidgets(tiles);
    grid.show();
    grid.resize(640, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.columns(), 4);
    grid.resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.columns(), 1);

    // Inside a layout the columns it has must not hold the grid wide: a narrowed pane gets fewer columns.
    QWidget pane;
    auto* inPane = new AdaptiveGrid(150, 10);
    std::vector<QWidget*> wide;
    for (int i = 0; i < 4; ++i)
        wide.push_back(new StatTile(QStringLiteral("Gemeinsame Marker"), QStringLiteral("612.004 Marker")));
    inPane->setWidgets(wide);
    auto* paneLayout = new QVBoxLayout(&pane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->addWidget(inPane);
    pane.resize(700, 200);
    pane.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(inPane->columns(), 4);
    const int oneTile = wide.front()->minimumSizeHint().width();
    ASSERT_LT(oneTile * 2, 700);
    pane.resize(oneTile + 20, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(pane.width(), oneTile + 20);
    EXPECT_EQ(inPane->columns(), 1);

    SegmentedControl segments;
    int changedTo = -1;
    QObject::connect(&segments, &SegmentedControl::changed, [&](int i) { changedTo = i; });
    segments.setSegments({QStringLiteral("A"), QStringLiteral("B&C")});
    EXPECT_EQ(segments.current(), 0);
    segments.setCurrent(1);
    EXPECT_EQ(changedTo, 1);
    segments.setSegments({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    EXPECT_EQ(segments.current(), 1);
}

TEST(FormSection, AHiddenRowTakesItsHairlineAndPaddingWithIt)
{
    kit::FormSection section;
    auto* first = new QLabel(QStringLiteral("first"));
    auto* middle = new QLabel(QStringLiteral("middle"));
    auto* last = new QLabel(QStringLiteral("last"));
    middle->hide();
    for (QWidget* row : {static_cast<QWidget*>(first), static_cast<QWidget*>(middle), static_cast<QWidget*>(last)})
        section.addRow(row);
    section.show();
    const auto shownLines = [&] {
        int lines = 0;
        for (QWidget* child : section.findChildren<QWidget*>())
            lines += child->height() == 1 && child->isVisible() && !qobject_cast<QLabel*>(child);
        return lines;
    };
    const int closed = section.sizeHint().height();
    EXPECT_EQ(shownLines(), 1);
    middle->show();
    QApplication::processEvents();
    EXPECT_EQ(shownLines(), 2);
    EXPECT_GT(section.sizeHint().height(), closed + middle->sizeHint().height());
    first->hide();
    last->hide();
    QApplication::processEvents();
    EXPECT_EQ(shownLines(), 0);
}

TEST(SortKeys, AClickReversesTheDecidingColumnOrPutsAnotherFirstInAscendingOrder)
{
    struct Key {
        char column;
        bool ascending;
        bool operator==(const Key&) const = default;
    };
    const auto same = [](const Key& a, const Key& b) { return a.column == b.column; };
    const auto reversed = [](const Key& k) { return Key{k.column, !k.ascending}; };
    const auto click = [&](std::vector<Key> order, char column) {
        return withFirst(order, clickedKey(order, Key{column, true}, same, reversed), same);
    };
    const std::vector<Key> order{{'a', true}, {'b', false}, {'c', true}};
    EXPECT_EQ(click(order, 'a'), (std::vector<Key>{{'a', false}, {'b', false}, {'c', true}}));
    EXPECT_EQ(click(click(order, 'a'), 'a'), order);
    EXPECT_EQ(click(order, 'b'), (std::vector<Key>{{'b', true}, {'a', true}, {'c', true}}));
    EXPECT_EQ(click(order, 'd'), (std::vector<Key>{{'d', true}, {'a', true}, {'b', false}, {'c', true}}));
    EXPECT_EQ(click({}, 'a'), (std::vector<Key>{{'a', true}}));
}

namespace {
/// A pane holding a grid of four tiles (four to a row at 700 px, two at 340) above a stretch.
AdaptiveGrid* paneOfFourTiles(QWidget& pane, std::vector<QWidget*>& tiles)
{
    auto* grid = new AdaptiveGrid(150, 10);
    for (int i = 0; i < 4; ++i)
        tiles.push_back(new StatTile(QStringLiteral("Gemeinsame Marker"), QStringLiteral("612.004")));
    grid->setWidgets(tiles);
    auto* layout = new QVBoxLayout(&pane);
    layout->addWidget(grid);
    layout->addStretch();
    return grid;
}
} // namespace

TEST(Kit, NarrowedPaneGivesTheGridsExtraRowsTheirHeight)
{
    // Four tiles in one row at 700 px, in two rows at 340: the pane's layout must give the grid the height
    // of its rows at the new width, or the tiles' texts are squeezed to slivers.
    QWidget pane;
    std::vector<QWidget*> tiles;
    AdaptiveGrid* grid = paneOfFourTiles(pane, tiles);
    pane.show();
    // The pane takes the height its layout asks at each width, as a window or a scroll area does.
    for (const int width : {700, 340}) {
        pane.resize(width, pane.heightForWidth(width));
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        pane.resize(width, pane.heightForWidth(width));
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->columns(), width == 700 ? 4 : 2);
        for (QWidget* tile : tiles)
            EXPECT_GE(tile->height(), tile->heightForWidth(tile->width())) << "a tile is squeezed at " << width;
    }
}

TEST(Kit, TableShowsTheWholeTextOfAShortenedCellAsItsTip)
{
    QStandardItemModel names;
    for (const QString& name : {QStringLiteral("Jo"), QStringLiteral("Heinrich & Anna Brandt, Hamburg-Altona 1881")})
        names.appendRow(new QStandardItem(name));
    SortableTable table;
    table.setSourceModel(&names);
    names.setHorizontalHeaderLabels({QStringLiteral("Vorfahren")});
    table.horizontalHeader()->setStretchLastSection(false);
    table.setColumnWidth(0, 90);
    table.resize(200, 200);
    table.show();
    QCoreApplication::processEvents();
    const auto tipAt = [&](QWidget* over, QPoint point) {
        // A hidden tip keeps its text a moment longer; a mark shown first tells a new tip from none.
        const QString mark = QStringLiteral("no tip");
        QToolTip::showText(over->mapToGlobal(point), mark, over);
        QHelpEvent help(QEvent::ToolTip, point, over->mapToGlobal(point));
        QApplication::sendEvent(over, &help);
        const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return tip == mark ? QString() : QTextDocumentFragment::fromHtml(tip).toPlainText();
    };
    const QString longName = QStringLiteral("Heinrich & Anna Brandt, Hamburg-Altona 1881");
    const int longRow = table.model()->index(0, 0).data().toString() == longName ? 0 : 1;
    EXPECT_EQ(tipAt(table.viewport(), table.visualRect(table.model()->index(longRow, 0)).center()), longName);
    EXPECT_EQ(tipAt(table.viewport(), table.visualRect(table.model()->index(1 - longRow, 0)).center()), QString())
        << "a cell that fits shows no tip";
    table.setColumnWidth(0, 40);
    EXPECT_EQ(tipAt(table.horizontalHeader()->viewport(), QPoint(20, table.horizontalHeader()->height() / 2)),
              QStringLiteral("Vorfahren"));
}

TEST(Kit, AFoldingGridFoldsItsTrailingColumnsBelowTheLeadingOnesRatherThanStickOut)
{
    // A header and three rows of five columns, the last one long: side by side when there is room, the
    // trailing columns on a second line of each row when not, and never a cell outside the grid.
    QWidget pane;
    auto* grid = new FoldingGrid(12, 4);
    const auto cell = [](const QString& text) { return FoldingGrid::Cell{new QLabel(text)}; };
    std::vector<QLabel*> labels;
    std::vector<std::vector<FoldingGrid::Cell>> rows;
    for (int r = 0; r < 4; ++r) {
        std::vector<FoldingGrid::Cell> cells{cell(QStringLiteral("Chromosome")), cell(QStringLiteral("249.209.106")),
                                             cell(QStringLiteral("6.454")), cell(QStringLiteral("285,9")),
                                             cell(QStringLiteral("p36.33 \u2013 q44 near the centromere"))};
        for (const auto& c : cells)
            labels.push_back(static_cast<QLabel*>(c.widget));
        rows.push_back(std::move(cells));
    }
    grid->setRows(std::move(rows));
    auto* layout = new QVBoxLayout(&pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    layout->addStretch();
    const int wide = grid->sizeHint().width(); // all side by side before a width is given
    pane.show();
    const int narrowest = grid->minimumSizeHint().width();
    EXPECT_EQ(narrowest, labels.back()->sizeHint().width()); // the widest single cell
    for (const int width : {wide + 100, wide - 40, narrowest + 30, narrowest}) {
        // The pane takes the height its layout asks at the width, as a scroll area does.
        pane.resize(width, pane.heightForWidth(width));
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->columnsPerLine(), grid->columnsFor(width));
        EXPECT_GE(grid->height(), grid->heightForWidth(width)) << "at " << width;
        EXPECT_EQ(grid->columnsPerLine() == 5, width > wide) << "at " << width;
        for (const QLabel* label : labels) {
            EXPECT_TRUE(grid->rect().contains(label->geometry())) << label->text().toStdString() << " at " << width;
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString() << " at " << width;
        }
    }
    // Folded, a row's first cell still leads its row and the header's stands above it.
    EXPECT_LT(labels[0]->y(), labels[5]->y());
    EXPECT_EQ(labels[0]->x(), labels[5]->x());
}

TEST(PageSwitcher, CountsPagesInTheWindowsLanguage)
{
    const AppLanguage before = Localization::shared().language();
    kit::PageSwitcher pages(true);
    pages.setPage(1234, 56789);
    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(pages.text(), QStringLiteral("Seite 1.234 von 56.789"));
    EXPECT_EQ(pages.nextButton()->accessibleName(), QStringLiteral("Seite 1.235"));
    Localization::shared().setLanguage(AppLanguage::fr);
    EXPECT_EQ(pages.text(), QStringLiteral("Page 1\u202f234 sur 56\u202f789"));
    Localization::shared().setLanguage(before);
}

TEST(Kit, AGridAnswersTheHeightOfAWidthWithTheColumnsOfThatWidth)
{
    // A pane asks for its height at a narrower width before the grid in it has dropped columns: the
    // answer must already count the rows that width gives, or the height a pane gets depends on the order
    // in which the layouts run.
    QWidget pane;
    std::vector<QWidget*> tiles;
    AdaptiveGrid* grid = paneOfFourTiles(pane, tiles);
    pane.resize(700, 400);
    pane.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(grid->columns(), 4);
    const int asked = pane.heightForWidth(340);
    pane.resize(340, asked);
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    EXPECT_EQ(grid->columns(), 2);
    EXPECT_EQ(pane.heightForWidth(340), asked);
}

TEST(FileChooser, OpensWhereTheLastFileWasChosenAndNeverInTheWorkingDirectory)
{
    test::TempDir dir;
    test::writeFile(dir / "a.txt", "x");
    QWidget owner;
    owner.show();
    ASSERT_NE(QDir::currentPath(), QDir::homePath());
    // The first start is the home folder, unless a file was chosen earlier in the process; never the
    // working directory, which a person did not choose.
    QFileDialog* first = chooseExistingFile(&owner, QStringLiteral("Import"), {}, [](const std::filesystem::path&) {});
    EXPECT_NE(first->directory().absolutePath(), QDir::currentPath());
    first->reject();

    std::filesystem::path chosen;
    QFileDialog* open = chooseExistingFile(&owner, QStringLiteral("Import"), {},
                                           [&](const std::filesystem::path& file) { chosen = file; });
    Q_EMIT open->fileSelected(toQString(dir / "a.txt"));
    EXPECT_EQ(chosen, dir / "a.txt");
    open->reject();
    // The save chooser follows, its suggested name in that folder.
    QFileDialog* save = chooseSaveFile(&owner, QStringLiteral("b.pdf"), {}, [](const std::filesystem::path&) {});
    EXPECT_EQ(save->directory().absolutePath(), toQString(dir.path()));
    EXPECT_EQ(save->selectedFiles().value(0), toQString(dir / "b.pdf"));
    save->reject();
}
