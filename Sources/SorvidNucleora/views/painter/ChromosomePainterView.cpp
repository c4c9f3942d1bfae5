#include "views/painter/ChromosomePainterView.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "engine/coordinates/GeneticMapStore.h"
#include "engine/painter/PainterStore.h"
#include "engine/painter/SegmentImport.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"
#include "platform/text/Format.h"
#include "platform/text/TextUtil.h"
#include "views/content/HelpView.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Browsing.h"
#include "views/kit/Buttons.h"
#include "views/kit/Controls.h"
#include "views/kit/FileChooser.h"
#include "views/kit/Form.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/SortKeys.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Table.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"
#include "views/painter/ChromosomeMapPainting.h"
#include "views/painter/ChromosomeZoomView.h"
#include "views/painter/PainterColors.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>

namespace sorvid {

namespace {

constexpr int outerInset = 20;
constexpr int regionSpacing = 12;
constexpr int sidebarSpacing = 10;
constexpr int ancestorListHeight = 140;
/// Up to this many segments the rows and bars of an edited document are derived on the main thread, within
/// a few milliseconds, so that the window shows the edit at once; a larger map is laid out in the background.
constexpr std::size_t layoutInPlaceLimit = 5'000;
/// The property of an ancestor row that holds the ancestor's id.
constexpr const char* ancestorProperty = "ancestor";

// The pages of the main area.
constexpr int mapPage = 0;
constexpr int zoomPage = 1;
constexpr int loadingPage = 2;

/// A filled circle in an ancestor's colour, repainted when the theme changes.
class ColorDot : public QWidget {
public:
    ColorDot(std::int64_t colorIndex, int size)
        : m_index(colorIndex)
    {
        setFixedSize(size, size);
        connect(&kit::Theme::current(), &kit::Theme::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(PainterColors::palette(m_index));
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    std::int64_t m_index;
};

QString trimmedName(const QString& text)
{
    return trimBlanks(text); // blanks and tabs only: a line break is part of what was typed
}

ChromosomePainter::SideLabels sideLabels()
{
    return {PainterColors::sideLabel(ParentalSide::paternal), PainterColors::sideLabel(ParentalSide::maternal),
            PainterColors::sideLabel(ParentalSide::unknown)};
}

bool sameColumn(const SegmentSortKey& a, const SegmentSortKey& b)
{
    return a.column == b.column;
}

/// A search of nothing but white space lists every row and marks none on the map.
bool marksSearchHits(const QString& search)
{
    return !trimBlanks(search).trimmed().isEmpty();
}

} // namespace

ChromosomePainterView::ChromosomePainterView(QStringList owners, QWidget* parent)
    : QWidget(parent)
    , m_owners(std::move(owners))
    , m_person(new QComboBox)
    , m_import(kit::translatedButton("painter.import", QStringLiteral("square.and.arrow.down")))
    , m_help(new QToolButton)
    , m_close(kit::translatedButton("close"))
    , m_ancestorRows(kit::vbox({}, 4))
    , m_ancestorList(new QWidget)
    , m_ancestorScroll(new QScrollArea)
    , m_ancestorName(new QLineEdit)
    , m_side(new QComboBox)
    , m_add(kit::translatedButton("painter.add"))
    , m_search(new kit::SearchBox("painter.search"))
    , m_count(new kit::Label({}, kit::TextStyle::headline))
    , m_unassign(kit::translatedButton("painter.unassign"))
    , m_remove(kit::translatedButton("painter.remove"))
    , m_table(new PainterSegmentTableModel(this))
    , m_tableView(new QTableView)
    , m_main(new QStackedWidget)
    , m_painting(new ChromosomeMapPainting)
    , m_zoomView(new ChromosomeZoomView)
    , m_loading(kit::busyRow({}))
    , m_status(new kit::Label({}, kit::TextStyle::caption))
{
    setMinimumSize(1100, 760);
    auto* explain = kit::translated("painter.explain", kit::TextStyle::callout);
    explain->secondary()->wrap();

    auto* paintingScroll = new QScrollArea;
    paintingScroll->setWidgetResizable(true);
    paintingScroll->setFrameShape(QFrame::NoFrame);
    paintingScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    paintingScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The frameless area would be a stop of Tab that shows no focus; the keyboard scrolls it through the map,
    // whose chosen chromosome it keeps in sight.
    paintingScroll->setFocusPolicy(Qt::NoFocus);
    auto* paintingInset = kit::column({m_painting, kit::stretch()}, 0, kit::margins(12));
    paintingScroll->setWidget(paintingInset);
    paintingScroll->viewport()->setAutoFillBackground(false);
    paintingInset->setAutoFillBackground(false);
    m_main->addWidget(paintingScroll);
    m_main->addWidget(kit::column({kit::grow(m_zoomView)}, 0, kit::margins(12)));
    m_loading->setObjectName(QStringLiteral("painterLoading"));
    m_main->addWidget(kit::column(
        {kit::stretch(), kit::row({kit::stretch(), m_loading, kit::stretch()}), kit::stretch()}, 0, kit::margins(12)));
    // The map needs this much; the zoom page asks for what its header needs in the language shown.
    paintingScroll->setMinimumWidth(520);

    auto* left = sidebar();
    left->setMinimumWidth(400);
    left->setMaximumWidth(620);
    auto* split = new QSplitter(Qt::Horizontal);
    split->setChildrenCollapsible(false);
    split->addWidget(left);
    split->addWidget(m_main);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({540, 920});

    m_status->setObjectName(QStringLiteral("painterStatus"));
    m_status->wrap();
    setLayout(kit::vbox({header(), explain, kit::grow(split), m_status}, regionSpacing, kit::margins(outerInset)));

    connect(&m_model, &ChromosomeMapModel::changed, this, &ChromosomePainterView::documentChanged);
    // An open window turns to the person whom the phasing window has just sent segments to.
    connect(&PainterStoreEvents::shared(), &PainterStoreEvents::segmentsTransferred, this,
            [this](const QString& person) {
                if (const auto listed = listedOwner(person); listed && m_shown)
                    setOwner(*listed);
            });
    connect(m_painting, &ChromosomeMapPainting::zoomRequested, this, [this](int chromosome) { zoom(chromosome); });
    connect(m_painting, &ChromosomeMapPainting::selectRequested, this,
            [this](const QList<QUuid>& ids) { setSelection(QSet<QUuid>(ids.begin(), ids.end())); });
    connect(m_zoomView, &ChromosomeZoomView::backRequested, this, [this] { zoom(std::nullopt); });
    connect(m_zoomView, &ChromosomeZoomView::selectRequested, this, &ChromosomePainterView::toggleSelection);
    kit::onLanguageChanged(this, [this] {
        updatePreparation();
        refreshRows();
        refreshAncestors();
        m_table->retranslate();
        for (int i = 0; i < m_side->count(); ++i)
            m_side->setItemText(i, PainterColors::sideLabel(allParentalSides[std::size_t(i)]));
        m_ancestorName->setPlaceholderText(t("painter.ancestorName"));
        m_help->setToolTip(kit::plainToolTipText(t("help.title")));
        m_help->setAccessibleName(t("help.title"));
        m_person->setAccessibleName(t("person"));
        m_painting->setDocument(m_shownDocument.get());
        refreshLoading();
        refreshStatus();
    });
    m_painting->setDocument(m_shownDocument.get());
    updatePreparation();
    refreshControls();
}

QWidget* ChromosomePainterView::header()
{
    auto* title = kit::translated("painter.title", kit::TextStyle::title2);
    title->bold();
    auto* symbol = kit::symbolLabel(
        QStringLiteral("paintpalette"), [] { return kit::Theme::current().accent(); }, 22);
    auto* personLabel = kit::translated("person", kit::TextStyle::body);
    personLabel->secondary();
    m_person->setObjectName(QStringLiteral("personPicker"));
    m_person->setFixedWidth(220);
    for (const QString& owner : m_owners)
        m_person->addItem(owner, owner);
    connect(m_person, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && m_shown)
            setOwner(m_person->itemData(index).toString());
    });
    m_import->setObjectName(QStringLiteral("painterImport"));
    connect(m_import, &QPushButton::clicked, this, &ChromosomePainterView::chooseFiles);
    m_help->setIcon(kit::icon(QStringLiteral("questionmark.circle")));
    m_help->setAutoRaise(true);
    m_help->setIconSize(QSize(20, 20));
    connect(&kit::Theme::current(), &kit::Theme::changed, m_help,
            [this] { m_help->setIcon(kit::icon(QStringLiteral("questionmark.circle"))); });
    connect(m_help, &QToolButton::clicked, this, &ChromosomePainterView::showHelp);
    kit::setCancelAction(m_close);
    connect(m_close, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    return kit::row({symbol, title, kit::space(16), personLabel, m_person, kit::stretch(), m_import, m_help, m_close},
                    8);
}

QWidget* ChromosomePainterView::sidebar()
{
    auto* heading = kit::translated("painter.ancestors", kit::TextStyle::headline);
    m_ancestorList->setLayout(m_ancestorRows);
    m_ancestorScroll->setWidgetResizable(true);
    m_ancestorScroll->setFrameShape(QFrame::NoFrame);
    m_ancestorScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ancestorScroll->setWidget(m_ancestorList);
    m_ancestorScroll->viewport()->setAutoFillBackground(false);
    m_ancestorList->setAutoFillBackground(false);
    m_ancestorScroll->setMaximumHeight(ancestorListHeight);
    m_ancestorScroll->setFocusPolicy(Qt::NoFocus); // Tab goes to the rows' buttons, which the list scrolls to

    m_ancestorName->setObjectName(QStringLiteral("ancestorName"));
    m_ancestorName->setClearButtonEnabled(true);
    connect(m_ancestorName, &QLineEdit::textChanged, this, &ChromosomePainterView::refreshControls);
    connect(m_ancestorName, &QLineEdit::returnPressed, this, &ChromosomePainterView::addAncestor);
    for (const ParentalSide side : allParentalSides)
        m_side->addItem(PainterColors::sideLabel(side));
    m_side->setFixedWidth(130);
    m_side->setAccessibleName(t("painter.ancestor"));
    connect(m_add, &QPushButton::clicked, this, &ChromosomePainterView::addAncestor);

    connect(m_search, &kit::SearchBox::textEdited, this, &ChromosomePainterView::setSearch);
    kit::smallControl(m_unassign);
    kit::smallControl(m_remove);
    connect(m_unassign, &QPushButton::clicked, this, &ChromosomePainterView::unassignSelection);
    connect(m_remove, &QPushButton::clicked, this, &ChromosomePainterView::removeSelectedSegments);

    m_tableView->setObjectName(QStringLiteral("segmentTable"));
    kit::tipShortenedTexts(m_tableView);
    m_tableView->setTabKeyNavigation(false); // Tab goes on to the next control; the arrows move in the table
    m_tableView->setModel(m_table);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tableView->setSortingEnabled(false); // the model sorts; the header only asks
    m_tableView->setAlternatingRowColors(true);
    m_tableView->setShowGrid(false);
    m_tableView->setWordWrap(false);
    m_tableView->setTextElideMode(Qt::ElideRight);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->verticalHeader()->hide();
    m_tableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_tableView->verticalHeader()->setDefaultSectionSize(m_tableView->fontMetrics().height() + 10);
    auto* columns = m_tableView->horizontalHeader();
    columns->setHighlightSections(false);
    columns->setSectionsClickable(true);
    columns->setSortIndicatorShown(true);
    columns->setStretchLastSection(false);
    columns->setMinimumSectionSize(40);
    // Names take what the figures leave; the figure columns keep widths that fit every GRCh37 position.
    const std::pair<SegmentColumn, int> fixed[] = {{SegmentColumn::chromosome, 50},
                                                   {SegmentColumn::start, 96},
                                                   {SegmentColumn::end, 96},
                                                   {SegmentColumn::centiMorgans, 48}};
    for (const auto& [column, width] : fixed) {
        columns->setSectionResizeMode(int(column), QHeaderView::Interactive);
        m_tableView->setColumnWidth(int(column), width);
    }
    columns->setSectionResizeMode(int(SegmentColumn::match), QHeaderView::Stretch);
    columns->setSectionResizeMode(int(SegmentColumn::assignment), QHeaderView::Stretch);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    columns->setSortIndicator(int(SegmentColumn::chromosome), Qt::AscendingOrder);
    connect(columns, &QHeaderView::sectionClicked, this, [this](int column) {
        sortBy(kit::clickedKey(m_sortOrder, SegmentSortKey{SegmentColumn(column), Qt::AscendingOrder}, sameColumn,
                               [](const SegmentSortKey& key) {
                                   return SegmentSortKey{key.column, key.order == Qt::AscendingOrder
                                                                         ? Qt::DescendingOrder
                                                                         : Qt::AscendingOrder};
                               }));
    });
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ChromosomePainterView::selectionFromTable);

    return kit::column({heading, m_ancestorScroll, kit::row({kit::grow(m_ancestorName), m_side, m_add}), kit::divider(),
                        m_search, kit::row({m_count, kit::stretch(), m_unassign, m_remove}), kit::grow(m_tableView)},
                       sidebarSpacing);
}

void ChromosomePainterView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    if (!m_model.owner().isEmpty())
        return;
    // The person the phasing window has just sent segments to, else the first of the list.
    const auto& sent = PainterStoreEvents::shared().latestTransfer();
    if (const auto listed = sent ? listedOwner(*sent) : std::nullopt)
        setOwner(*listed);
    else if (!m_owners.isEmpty())
        setOwner(m_owners.front());
}

std::optional<QString> ChromosomePainterView::listedOwner(const QString& person) const
{
    const QString composed = person.normalized(QString::NormalizationForm_C); // as the list holds names
    if (m_owners.contains(composed))
        return composed;
    return std::nullopt;
}

void ChromosomePainterView::setOwner(const QString& owner)
{
    if (owner == m_model.owner())
        return;
    const int index = m_person->findData(owner);
    if (index >= 0 && index != m_person->currentIndex()) {
        const QSignalBlocker blocker(m_person);
        m_person->setCurrentIndex(index);
    }
    m_selection.clear();
    m_importMessage.reset();
    m_importError.reset();
    m_searchText.clear();
    m_search->setText({});
    m_zoomed.reset();
    m_model.setOwner(owner); // its changed() redraws the window, once
}

void ChromosomePainterView::documentChanged()
{
    // The model also reports the outcome of a save, which leaves the document as it was.
    if (auto document = m_model.document(); document != m_document) {
        m_document = std::move(document);
        // The document may have been reloaded under us (a transfer, a removal): keep only selected ids that
        // still exist.
        QSet<QUuid> present;
        for (const PaintedSegment& segment : m_document->segments)
            if (m_selection.contains(segment.id))
                present.insert(segment.id);
        m_selection = present;
        // A document just read comes with its rows and bars, made in the background. After an edit they are
        // derived here for a small map; a large one is laid out in the background, and until it arrives the
        // table and the map show the document before the edit, whole.
        if (auto prepared = m_model.takePrepared())
            showLayout(m_document, std::move(*prepared));
        else if (m_document->segments.size() <= layoutInPlaceLimit)
            showInPlace(m_document);
        else
            startLayout();
        refreshAncestors();
        if (m_zoomed)
            m_zoomView->refresh(m_document.get());
    }
    refreshHighlight();
    refreshControls();
    refreshLoading();
    refreshStatus();
}

void ChromosomePainterView::showInPlace(std::shared_ptr<const ChromosomeMapDocument> document)
{
    m_layout.cancel();
    m_shownDocument = std::move(document);
    refreshRows();
    m_painting->setDocument(m_shownDocument.get());
}

void ChromosomePainterView::showLayout(std::shared_ptr<const ChromosomeMapDocument> document,
                                       ChromosomePainter::PainterLayout layout)
{
    m_layout.cancel();
    m_shownDocument = std::move(document);
    // Rows made for a sort order or language that has changed since are made again.
    if (layout.order == m_sortOrder && layout.sideLabels == sideLabels()) {
        m_table->setAllRows(std::move(layout.rows));
        refreshFilter();
    } else {
        refreshRows();
    }
    m_painting->setDocument(m_shownDocument.get(), std::move(layout.lanes), layout.paternalCM, layout.maternalCM);
}

void ChromosomePainterView::startLayout()
{
    m_layout.start(
        [document = m_document, prepare = preparation()](const Progress&) {
            return std::make_shared<ChromosomePainter::PainterLayout>(prepare(*document));
        },
        [this, document = m_document](const Outcome<Laid>& outcome) {
            if (outcome.ok())
                showLayout(document, std::move(*outcome.value()));
            else
                showInPlace(document); // not expected; the window must show the document all the same
            refreshHighlight();
        });
}

void ChromosomePainterView::refreshLoading()
{
    kit::rowLabel(m_loading)->setText(formatText(t("painter.loading"), {m_model.owner()}));
    m_loading->findChild<QProgressBar*>()->setAccessibleName(kit::rowLabel(m_loading)->text());
    showPage();
}

void ChromosomePainterView::showPage()
{
    m_main->setCurrentIndex(m_model.isLoading() ? loadingPage : m_zoomed ? zoomPage : mapPage);
}

ChromosomeMapModel::Preparation ChromosomePainterView::preparation() const
{
    return [order = m_sortOrder, labels = sideLabels()](const ChromosomeMapDocument& document) {
        const auto map = GeneticMapStore::shared().map();
        return ChromosomePainter::layout(document, order, labels, map.get());
    };
}

void ChromosomePainterView::updatePreparation()
{
    m_model.setPreparation(preparation());
    if (m_layout.running())
        startLayout(); // the one running was for the sort order or language before
}

void ChromosomePainterView::refreshRows()
{
    auto rows = ChromosomePainter::rows(*m_shownDocument, PainterColors::sideLabel);
    ChromosomePainter::sortRows(rows, m_sortOrder);
    m_table->setAllRows(std::move(rows));
    refreshFilter();
}

void ChromosomePainterView::refreshFilter()
{
    m_syncingSelection = true;
    m_table->setVisible(ChromosomePainter::filterIndices(m_table->allRows(), m_searchText));
    m_syncingSelection = false;
    selectionToTable();
    m_count->setText(m_searchText.isEmpty()
                         ? formatText(t("painter.segments"), {int(m_shownDocument->segments.size())})
                         : formatText(t("painter.segmentsFiltered"),
                                      {m_table->visibleCount(), int(m_shownDocument->segments.size())}));
}

void ChromosomePainterView::sortBy(SegmentSortKey key)
{
    m_sortOrder = kit::withFirst(std::move(m_sortOrder), key, sameColumn);
    m_tableView->horizontalHeader()->setSortIndicator(int(key.column), key.order);
    updatePreparation();
    refreshRows();
}

void ChromosomePainterView::refreshAncestors()
{
    // A keyboard user who pressed a row's button stays on the same button of the same ancestor.
    std::optional<std::pair<QUuid, QString>> focused;
    if (QWidget* focus = QApplication::focusWidget(); focus && m_ancestorList->isAncestorOf(focus))
        for (QWidget* line = focus; line && line != m_ancestorList; line = line->parentWidget())
            if (line->parentWidget() == m_ancestorList)
                focused = {line->property(ancestorProperty).toUuid(), focus->objectName()};
    // The rows go later, not at once: the click that edits the document comes from a button of one of
    // them, and that button is still inside its own signal when the document has changed.
    while (QLayoutItem* item = m_ancestorRows->takeAt(0)) {
        if (QWidget* line = item->widget()) {
            line->hide();
            line->setParent(nullptr);
            line->deleteLater();
        }
        delete item;
    }
    const QIcon removeIcon = kit::icon(QStringLiteral("minus.circle")); // drawn once: it takes milliseconds
    // The last control before the name field in the tab order (Qt orders only controls that take focus).
    QWidget* tabBefore = m_ancestorName->previousInFocusChain();
    while (tabBefore != m_ancestorName && tabBefore->focusPolicy() == Qt::NoFocus)
        tabBefore = tabBefore->previousInFocusChain();
    for (const PaintedAncestor& ancestor : m_model.doc().ancestors) {
        auto* name = new kit::Label(ancestor.name);
        name->bold()->elide(Qt::ElideRight);
        // The name takes the room it needs before the space does, and is shortened only when the row is
        // too narrow for it.
        name->setMaximumWidth(name->fontMetrics().horizontalAdvance(ancestor.name) + 2);
        auto* side = new kit::Label(PainterColors::sideLabel(ancestor.side), kit::TextStyle::caption);
        side->secondary();
        auto* assign = kit::button(t("painter.assign"));
        kit::smallControl(assign);
        assign->setEnabled(!m_selection.isEmpty() && m_model.canEdit());
        assign->setObjectName(QStringLiteral("assign"));
        auto* remove = new QToolButton;
        remove->setObjectName(QStringLiteral("removeAncestor"));
        remove->setIcon(removeIcon);
        remove->setAutoRaise(true);
        remove->setEnabled(m_model.canEdit());
        remove->setToolTip(kit::plainToolTipText(labelled(t("painter.remove"), ancestor.name)));
        remove->setAccessibleName(t("painter.remove") + QStringLiteral(" ") + ancestor.name);
        const QUuid id = ancestor.id;
        connect(assign, &QPushButton::clicked, this, [this, id] { assignSelection(id); });
        connect(remove, &QToolButton::clicked, this, [this, id] { removeAncestor(id); });
        auto* line = kit::row(
            {new ColorDot(ancestor.colorIndex, 10), kit::grow(name, 100), side, kit::stretch(), assign, remove}, 8);
        line->setAccessibleName(ancestor.name);
        line->setObjectName(QStringLiteral("ancestorRow"));
        line->setProperty(ancestorProperty, id);
        m_ancestorRows->addWidget(line);
        // A row added to a list on screen would only be shown by a later event, and until then its layout
        // counts it as empty: the list would be measured, and fixed, without it.
        line->setVisible(true);
        // New widgets join the end of the window's tab order; the row's buttons belong before the name field.
        for (QWidget* button : {static_cast<QWidget*>(assign), static_cast<QWidget*>(remove)}) {
            QWidget::setTabOrder(tabBefore, button);
            tabBefore = button;
        }
        if (focused && focused->first == id) {
            auto* button = line->findChild<QAbstractButton*>(focused->second);
            if (button && button->isEnabled())
                button->setFocus(Qt::OtherFocusReason);
        }
    }
    if (focused && !m_ancestorList->isAncestorOf(QApplication::focusWidget()))
        m_ancestorName->setFocus(Qt::OtherFocusReason); // the ancestor is gone: the field that adds one
    m_ancestorRows->addStretch();
    m_ancestorScroll->setVisible(!m_model.doc().ancestors.empty());
    m_ancestorScroll->setFixedHeight(std::min(m_ancestorList->sizeHint().height(), ancestorListHeight));
}

std::vector<PaintedSegmentRow> ChromosomePainterView::rows() const
{
    std::vector<PaintedSegmentRow> result;
    for (int row = 0; row < m_table->visibleCount(); ++row)
        result.push_back(m_table->row(row));
    return result;
}

QSet<QUuid> ChromosomePainterView::highlighted() const
{
    if (!m_selection.isEmpty())
        return m_selection;
    if (!marksSearchHits(m_searchText))
        return {};
    QSet<QUuid> ids;
    ids.reserve(m_table->visibleCount());
    for (int row = 0; row < m_table->visibleCount(); ++row)
        ids.insert(m_table->row(row).segment.id);
    return ids;
}

void ChromosomePainterView::refreshHighlight()
{
    // The map takes a flag per segment of the document, built straight from the shown rows; only the zoom
    // view, which draws one chromosome, takes the set of ids.
    const auto& segments = m_shownDocument->segments; // the rows' document indices are the shown document's
    std::vector<std::uint8_t> mask;
    bool active = false;
    if (!m_selection.isEmpty()) {
        active = true;
        mask.resize(segments.size());
        for (std::size_t i = 0; i < segments.size(); ++i)
            mask[i] = m_selection.contains(segments[i].id) ? 1 : 0;
    } else if (marksSearchHits(m_searchText)) {
        active = true;
        mask.assign(segments.size(), 0);
        for (int row = 0; row < m_table->visibleCount(); ++row)
            mask[m_table->row(row).documentIndex] = 1;
    }
    m_painting->setHighlightMask(std::move(mask), active);
    if (m_zoomed)
        m_zoomView->setHighlighted(highlighted());
}

void ChromosomePainterView::refreshControls()
{
    const bool editable = m_model.canEdit();
    m_import->setEnabled(editable);
    m_add->setEnabled(editable && !trimmedName(m_ancestorName->text()).isEmpty());
    m_unassign->setEnabled(editable && !m_selection.isEmpty());
    m_remove->setEnabled(editable && !m_selection.isEmpty());
    for (auto* assign : m_ancestorList->findChildren<QPushButton*>(QStringLiteral("assign")))
        assign->setEnabled(editable && !m_selection.isEmpty());
}

QString ChromosomePainterView::statusText() const
{
    if (const auto error = m_model.error())
        return *error;
    if (m_importError)
        return labelled(m_importError->first, localizedFailure(m_importError->second));
    return importMessage().value_or(QString());
}

bool ChromosomePainterView::statusIsError() const
{
    return m_model.error().has_value() || m_importError.has_value();
}

QString ChromosomePainterView::countText() const
{
    return m_count->text();
}

void ChromosomePainterView::refreshStatus()
{
    m_status->setText(statusText());
    if (statusIsError())
        m_status->tinted(kit::Tint::orange);
    else
        m_status->secondary();
    m_status->setVisible(!statusText().isEmpty());
}

void ChromosomePainterView::selectionFromTable()
{
    if (m_syncingSelection)
        return;
    // The table shows only the rows of the search; selected segments it hides stay selected.
    QSet<QUuid> selection;
    for (const QUuid& id : std::as_const(m_selection))
        if (m_table->rowOf(id) < 0)
            selection.insert(id);
    for (const QModelIndex& index : m_tableView->selectionModel()->selectedRows())
        selection.insert(m_table->row(index.row()).segment.id);
    m_selection = selection;
    refreshHighlight();
    refreshControls();
}

void ChromosomePainterView::selectionToTable()
{
    QItemSelection rows;
    for (const QUuid& id : std::as_const(m_selection)) {
        const int row = m_table->rowOf(id);
        if (row >= 0)
            rows.select(m_table->index(row, 0), m_table->index(row, m_table->columnCount() - 1));
    }
    m_syncingSelection = true;
    m_tableView->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    m_syncingSelection = false;
}

void ChromosomePainterView::setSelection(const QSet<QUuid>& selection)
{
    m_selection = selection;
    selectionToTable();
    if (m_selection.size() == 1)
        if (const int row = m_table->rowOf(*m_selection.begin()); row >= 0)
            m_tableView->scrollTo(m_table->index(row, 0));
    refreshHighlight();
    refreshControls();
}

void ChromosomePainterView::toggleSelection(const QUuid& id)
{
    if (m_selection.size() == 1 && m_selection.contains(id))
        setSelection({});
    else
        setSelection({id});
}

void ChromosomePainterView::setSearch(const QString& search)
{
    m_searchText = search;
    if (m_search->text() != search)
        m_search->setText(search);
    refreshFilter();
    refreshHighlight();
}

void ChromosomePainterView::zoom(std::optional<int> chromosome)
{
    m_zoomed = chromosome;
    if (chromosome) {
        m_zoomView->showChromosome(m_document.get(), *chromosome);
        m_zoomView->setHighlighted(highlighted());
    }
    showPage();
}

bool ChromosomePainterView::edit(const std::function<void(ChromosomeMapDocument&)>& change)
{
    return m_model.edit(change); // changed() redraws everything
}

void ChromosomePainterView::chooseFiles()
{
    kit::chooseExistingFiles(this, t("painter.import"),
                             {t("painter.filter.lists") + QStringLiteral(" (*.csv *.tsv *.txt)"),
                              t("painter.filter.all") + QStringLiteral(" (*)")},
                             [this](const std::vector<std::filesystem::path>& files) { importFiles(files); });
}

void ChromosomePainterView::importFiles(const std::vector<std::filesystem::path>& files)
{
    if (m_model.isLoading())
        return; // the button is disabled meanwhile; a panel opened before the reload began offers no document
    m_importError.reset();
    int read = 0;
    int added = 0;
    for (const std::filesystem::path& file : files) {
        std::vector<PaintedSegment> segments;
        try {
            segments = ChromosomePainter::importSegments(file);
        } catch (const Error& error) {
            m_importError = {toQString(file.filename()), error.description()};
            continue;
        }
        read += int(segments.size());
        if (m_model.owner().isEmpty())
            continue;
        int appended = 0;
        m_model.edit([&](ChromosomeMapDocument& document) { appended = ChromosomePainter::merge(segments, document); });
        added += appended;
    }
    m_importMessage = ShownText([added, kept = read - added] {
        return formatText(t("painter.imported"), {added, kept});
    });
    refreshStatus();
}

void ChromosomePainterView::addAncestor()
{
    const QString name = trimmedName(m_ancestorName->text());
    if (!m_model.canEdit() || name.isEmpty())
        return;
    const ParentalSide side = allParentalSides[std::size_t(std::clamp(m_side->currentIndex(), 0, 2))];
    edit([&](ChromosomeMapDocument& document) {
        const int color = ChromosomePainter::nextColorIndex(document.ancestors);
        document.ancestors.push_back({QUuid::createUuid(), name, side, color});
    });
    m_ancestorName->clear();
}

void ChromosomePainterView::assignSelection(const QUuid& ancestor)
{
    if (m_selection.isEmpty())
        return;
    edit([&](ChromosomeMapDocument& document) {
        for (PaintedSegment& segment : document.segments)
            if (m_selection.contains(segment.id))
                segment.ancestorID = ancestor;
    });
}

void ChromosomePainterView::removeAncestor(const QUuid& ancestor)
{
    edit([&](ChromosomeMapDocument& document) {
        std::erase_if(document.ancestors, [&](const PaintedAncestor& a) { return a.id == ancestor; });
        for (PaintedSegment& segment : document.segments)
            if (segment.ancestorID == ancestor)
                segment.ancestorID.reset();
    });
}

void ChromosomePainterView::unassignSelection()
{
    if (m_selection.isEmpty())
        return;
    edit([&](ChromosomeMapDocument& document) {
        for (PaintedSegment& segment : document.segments)
            if (m_selection.contains(segment.id))
                segment.ancestorID.reset();
    });
}

void ChromosomePainterView::removeSelectedSegments()
{
    if (!m_selection.isEmpty())
        edit([&](ChromosomeMapDocument& document) {
            std::erase_if(document.segments, [&](const PaintedSegment& s) { return m_selection.contains(s.id); });
        });
    setSelection({});
}

void ChromosomePainterView::showHelp()
{
    auto* popover = new kit::Popover(new ChromosomeMapHelpPanel, this);
    popover->showBeside(m_help);
}

} // namespace sorvid
