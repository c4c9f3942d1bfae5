#include "views/shell/FileListPane.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "views/kit/Buttons.h"
#include "views/kit/Cards.h"
#include "views/kit/Controls.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Table.h"
#include "views/kit/Text.h"
#include "views/kit/Windows.h"
#include "views/shell/FileTableModel.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace sorvid {

using namespace kit;

namespace {

// Column widths in points: minimum and ideal; the file column takes what is left.
struct ColumnWidth {
    int minimum;
    int ideal;
};
constexpr ColumnWidth columnWidths[FileTable::columnCount] = {{60, 90}, {44, 64}, {160, 260}, {60, 96},
                                                              {70, 86}, {40, 56}, {55, 76}};
/// Beyond this a person's name is shortened rather than taking the file column's room.
constexpr int personMaximumWidth = 180;

} // namespace

FileListPane::FileListPane(DNAFileAnalyzer& analyzer, QWidget* parent)
    : QWidget(parent)
    , m_analyzer(analyzer)
    , m_model(new FileTableModel(analyzer, this))
    , m_table(new SortableTable)
    , m_scanning(makeScanning())
    , m_empty(makeEmptyState())
{
    m_table->setSourceModel(m_model);
    m_table->setObjectName(QStringLiteral("fileTable"));
    m_table->setIconSize(QSize(16, 16));
    m_table->setItemDelegate(new FileTable::FileCellDelegate(m_table));
    auto* header = m_table->horizontalHeader();
    header->setStretchLastSection(false);
    for (int c = 0; c < FileTable::columnCount; ++c) {
        header->resizeSection(c, columnWidths[c].ideal);
        const bool figures = c == FileTable::date || c == FileTable::time || c == FileTable::size;
        header->setSectionResizeMode(c, c == FileTable::file ? QHeaderView::Stretch
                                        : figures            ? QHeaderView::ResizeToContents
                                                             : QHeaderView::Interactive);
    }
    header->setMinimumSectionSize(40);
    m_table->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionResized, this, [this] { fitColumns(); });
    // The model lists the files by person, then name; sorting by person keeps that order within a person.
    m_table->sortByColumn(FileTable::person, Qt::AscendingOrder);
    onLanguageChanged(m_table, [this] { m_table->setAccessibleName(t("files")); });

    auto* stack = new QWidget;
    auto* grid = new QGridLayout(stack);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_table, 0, 0);
    grid->addWidget(m_scanning, 0, 0, Qt::AlignCenter);
    grid->addWidget(m_empty, 0, 0, Qt::AlignCenter);

    m_banner = makeBanner();
    auto* layout = vbox({m_banner, grow(stack), footer()}, 0);
    setLayout(layout);
    setMinimumWidth(520);

    // Outside compare mode the row under the cursor is the selected file, whether a click or an arrow key
    // moved it there. In compare mode the arrows only move the cursor: a click or Enter picks file 2, so
    // that the keyboard can pass rows that cannot be compared without being sent back to the base.
    const auto handOn = [this](const QModelIndex& index) {
        const int row = m_table->sourceRow(index);
        if (row >= 0)
            rowClicked(m_model->file(row).url);
    };
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, handOn](const QModelIndex& current) {
                if (m_showingSelection || !current.isValid() || m_analyzer.isCompareMode())
                    return;
                handOn(current);
            });
    const auto pick = [this, handOn](const QModelIndex& index) {
        if (m_analyzer.isCompareMode() && index.isValid())
            handOn(index);
    };
    connect(m_table, &QAbstractItemView::pressed, this, pick);
    connect(m_table, &QAbstractItemView::activated, this, pick);
    connect(m_model, &QAbstractItemModel::modelReset, this, &FileListPane::showSelection);
    connect(&analyzer, &DNAFileAnalyzer::selectionChanged, this, &FileListPane::showSelection);
    connect(&analyzer, &DNAFileAnalyzer::compareChanged, this, [this] {
        showSelection();
        updateBanner();
        fitPersonColumn();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &FileListPane::fitPersonColumn);
    onLanguageChanged(header, [this] { fitPersonColumn(); });
    connect(&analyzer, &DNAFileAnalyzer::overviewChanged, this, &FileListPane::updateBanner);
    onLanguageChanged(m_banner, [this] { updateBanner(); });
    connect(&analyzer, &DNAFileAnalyzer::isLoadingChanged, this, &FileListPane::updateOverlay);
    connect(&analyzer, &DNAFileAnalyzer::overviewChanged, this, &FileListPane::updateOverlay);
    const auto showFolder = [this] {
        const auto& folder = m_analyzer.dataDirectory();
        m_folder->setText(folder ? QString::fromStdString(folder->string()) : QString());
        m_folder->setVisible(folder.has_value());
        setPlainToolTip(m_folder, m_folder->text());
    };
    connect(&analyzer, &DNAFileAnalyzer::dataDirectoryChanged, this, showFolder);
    showFolder();
    showSelection();
    updateOverlay();
}

bool FileListPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QWidget::eventFilter(watched, event);
}

void FileListPane::fitColumns()
{
    if (m_fittingColumns)
        return;
    m_fittingColumns = true;
    auto* header = m_table->horizontalHeader();
    if (m_shownWidths.empty())
        for (const ColumnWidth& width : columnWidths)
            m_shownWidths.push_back(width.ideal);
    // A hidden column counts with the width it had when it was last shown.
    const auto width = [this, header](int c) {
        if (!header->isSectionHidden(c))
            m_shownWidths[std::size_t(c)] = header->sectionSize(c);
        return m_shownWidths[std::size_t(c)];
    };
    std::array<int, FileTable::columnCount> widths{};
    for (int c = 0; c < FileTable::columnCount; ++c)
        widths[std::size_t(c)] = width(c);
    const auto hidden =
        FileTable::hiddenColumns(m_table->viewport()->width(), widths, columnWidths[FileTable::file].minimum);
    for (const int c : {int(FileTable::time), int(FileTable::provider)})
        if (header->isSectionHidden(c) != hidden[std::size_t(c)])
            header->setSectionHidden(c, hidden[std::size_t(c)]);
    m_fittingColumns = false;
}

void FileListPane::fitPersonColumn()
{
    auto* header = m_table->horizontalHeader();
    const QAbstractItemView* view = m_table; // public there, protected in the table view
    const int content =
        std::max(view->sizeHintForColumn(FileTable::person), header->sectionSizeHint(FileTable::person));
    const int width = std::clamp(content, columnWidths[FileTable::person].ideal, personMaximumWidth);
    // Only a change of what the column must hold moves it, so that a width the user dragged survives the
    // choice of file 2.
    if (width == m_fittedPersonWidth)
        return;
    m_fittedPersonWidth = width;
    header->resizeSection(FileTable::person, width);
}

std::optional<std::filesystem::path> FileListPane::highlightedURL(const DNAFileAnalyzer& analyzer)
{
    if (!analyzer.isCompareMode())
        return analyzer.selectedURL();
    if (analyzer.compareTarget())
        return analyzer.compareTarget()->url;
    if (analyzer.compareBase())
        return analyzer.compareBase()->url;
    return std::nullopt;
}

FileListPane::Click FileListPane::clickOutcome(const DNAFileAnalyzer& analyzer, const std::filesystem::path& url)
{
    if (!analyzer.isCompareMode())
        return Click::select;
    const auto& files = analyzer.overview().files;
    const auto file = std::find_if(files.begin(), files.end(), [&](const DNAFileSummary& f) { return f.url == url; });
    if (file == files.end())
        return Click::ignore;
    if (analyzer.isCompatibleForComparison(*file))
        return Click::chooseTarget;
    if (analyzer.compareBase() && analyzer.compareBase()->url == url)
        return Click::ignore;
    return Click::refuse;
}

void FileListPane::rowClicked(const std::filesystem::path& url)
{
    switch (clickOutcome(m_analyzer, url)) {
    case Click::select: m_analyzer.select(url); return;
    case Click::chooseTarget:
        for (const DNAFileSummary& file : m_analyzer.overview().files)
            if (file.url == url) {
                m_analyzer.chooseComparisonTarget(file);
                break;
            }
        return;
    case Click::refuse: QApplication::beep(); break;
    case Click::ignore: break;
    }
    // The highlight goes back to the row the analyzer names, once the click has been handled.
    QMetaObject::invokeMethod(this, &FileListPane::showSelection, Qt::QueuedConnection);
}

QWidget* FileListPane::makeBanner()
{
    auto* symbol = symbolLabel(
        QStringLiteral("arrow.left.arrow.right.circle.fill"), [] { return Theme::current().accent(); }, 22);
    // The base's file name is one long word as often as not: it is shortened in the middle, whole in the tool
    // tip, rather than running under the end button of a narrow pane.
    m_bannerBase = (new Label({}, TextStyle::callout))->bold()->elide(Qt::ElideMiddle);
    m_bannerBase->setObjectName(QStringLiteral("bannerBase"));
    m_bannerHint = (new Label({}, TextStyle::caption))->secondary()->wrap();
    m_bannerHint->setObjectName(QStringLiteral("bannerHint"));
    auto* end = translatedButton("compare.end");
    smallControl(end);
    end->setObjectName(QStringLiteral("bannerEndComparison"));
    connect(end, &QPushButton::clicked, this, [this] { m_analyzer.endComparison(); });
    auto* banner = new RoundedPanel;
    banner->setRadius(0);
    banner->setFill([] {
        QColor fill = Theme::current().accent();
        fill.setAlphaF(0.12);
        return fill;
    });
    banner->setLayout(
        hbox({aligned(symbol, Qt::AlignTop), grow(column({m_bannerBase, m_bannerHint}, 3)), aligned(end, Qt::AlignTop)},
             10, margins(10)));
    banner->setObjectName(QStringLiteral("compareBanner"));
    banner->hide();
    return banner;
}

void FileListPane::updateBanner()
{
    const auto& base = m_analyzer.compareBase();
    const bool shown = m_analyzer.isCompareMode() && base;
    m_banner->setVisible(shown);
    if (!shown)
        return;
    const QString label = base->owner.isEmpty() ? base->name : base->owner + QStringLiteral(" / ") + base->name;
    m_bannerBase->setText(formatText(t("compare.banner.base"), {label}));
    const int count = m_analyzer.compatibleCount();
    m_bannerHint->setText(count >= 1 ? formatText(tCounted("compare.banner.hint", double(count)), {count})
                                     : t("compare.noneCompatible"));
}

void FileListPane::showSelection()
{
    const auto url = highlightedURL(m_analyzer);
    const int row = url ? m_model->rowOf(*url) : -1;
    m_showingSelection = true;
    if (row < 0) {
        m_table->selectionModel()->clear();
    } else {
        const QModelIndex index = m_table->proxy()->mapFromSource(m_model->index(row, FileTable::file));
        m_table->selectionModel()->setCurrentIndex(index,
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_table->scrollTo(index);
    }
    m_showingSelection = false;
}

void FileListPane::updateOverlay()
{
    const bool scanning = m_analyzer.isLoading();
    m_scanning->setVisible(scanning);
    m_empty->setVisible(!scanning && m_analyzer.overview().files.empty());
}

QWidget* FileListPane::makeScanning()
{
    auto* spinner = new QProgressBar;
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(160);
    auto* label = translated("scanning", TextStyle::callout);
    onLanguageChanged(spinner, [spinner] { spinner->setAccessibleName(t("scanning")); });
    auto* panel = new RoundedPanel;
    panel->setLayout(vbox({aligned(spinner, Qt::AlignHCenter), aligned(label, Qt::AlignHCenter)}, 10, margins(20)));
    panel->setObjectName(QStringLiteral("scanningOverlay"));
    return panel;
}

QWidget* FileListPane::makeEmptyState()
{
    auto* symbol = new QLabel;
    symbol->setPixmap(iconPixmap(QStringLiteral("folder.badge.questionmark"), Theme::current().secondaryText(), 40,
                                 devicePixelRatioF()));
    auto* title = translated("empty.title", TextStyle::headline);
    auto* detail = translated("empty.detail", TextStyle::callout)->secondary()->wrap();
    detail->setAlignment(Qt::AlignCenter);
    auto* choose = translatedButton("chooseFolder", QStringLiteral("folder"), ButtonKind::prominent);
    choose->setObjectName(QStringLiteral("chooseFolder"));
    connect(choose, &QPushButton::clicked, this, &FileListPane::chooseFolderRequested);
    auto* help = translatedButton("help.title", QStringLiteral("questionmark.circle"), ButtonKind::link);
    connect(help, &QPushButton::clicked, this, [] { Windows::shared().help(); });
    auto* panel = new RoundedPanel;
    panel->setLayout(vbox({aligned(symbol, Qt::AlignHCenter), aligned(title, Qt::AlignHCenter), detail,
                           aligned(choose, Qt::AlignHCenter), aligned(help, Qt::AlignHCenter)},
                          12, margins(24)));
    panel->setMaximumWidth(380);
    panel->setObjectName(QStringLiteral("emptyState"));
    return panel;
}

QWidget* FileListPane::footer()
{
    auto* lock = new QLabel;
    lock->setPixmap(
        iconPixmap(QStringLiteral("lock.fill"), Theme::current().tint(Tint::green), 12, devicePixelRatioF()));
    auto* local = translated("localOnly", TextStyle::caption)->bold()->tinted(Tint::green);
    auto* quit = translatedButton("app.quit", QStringLiteral("power"));
    quit->setObjectName(QStringLiteral("quit-sorvid-nucleora"));
    onLanguageChanged(quit, [quit] { setPlainToolTip(quit, withShortcut(t("app.quit"), quitKeys())); });
    connect(quit, &QPushButton::clicked, qApp, &QApplication::quit, Qt::QueuedConnection);
    auto* detail = translated("localOnlyDetail", TextStyle::caption)->secondary()->wrap();
    m_folder = (new Label({}, TextStyle::caption))->secondary()->monospaced()->elide(Qt::ElideMiddle);
    m_folder->setObjectName(QStringLiteral("dataFolder"));
    auto* panel = column({row({lock, local, stretch(), quit}, 6), detail, m_folder}, 5, margins(12));
    panel->setObjectName(QStringLiteral("fileFooter"));
    return panel;
}

} // namespace sorvid
