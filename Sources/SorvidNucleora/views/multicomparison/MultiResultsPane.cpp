#include "views/multicomparison/MultiResultsPane.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "views/comparison/AutosomalComparisonView.h"
#include "views/kit/Controls.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Table.h"
#include "views/kit/Text.h"
#include "views/multicomparison/MultiTableModels.h"

#include <QComboBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>

namespace sorvid {

using namespace kit;

namespace {

constexpr int placeholderSymbolSize = 44;
constexpr int busyBarWidth = 220;
constexpr int tableMinimumHeight = 180;

/// A table of the results: no sorting, no selection, the number columns sized to their content.
SortableTable* resultTable(QAbstractItemModel* model, const QString& name)
{
    auto* table = new SortableTable;
    table->setObjectName(name);
    table->setSourceModel(model);
    table->setSortingEnabled(false);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setMinimumHeight(tableMinimumHeight);
    table->horizontalHeader()->setSectionsClickable(false);
    table->horizontalHeader()->setSortIndicatorShown(false);
    return table;
}

// The widths of the figure columns, at least: ≈ cM, segments, largest ≈ cM, SNPs; then Chr, position,
// ≈ cM, SNPs of the triangulation.
const std::vector<int> pairWidths = {65, 80, 75, 75};
const std::vector<int> triangulationWidths = {35, 185, 55, 60};
constexpr int namesMinimum = 180;

} // namespace

MultiResultsPane::MultiResultsPane(MultiComparisonModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    // The error line: copyable red text beside the triangle.
    m_errorText = (new Label({}, TextStyle::body))->tinted(Tint::red)->wrap()->selectable();
    m_errorText->setObjectName(QStringLiteral("multiError"));
    m_error = row(
        {aligned(symbolLabel(
                     QStringLiteral("exclamationmark.triangle"), [] { return Theme::current().tint(Tint::red); }, 16),
                 Qt::AlignTop),
         grow(m_errorText)},
        8);

    m_placeholder = placeholder();
    auto* bar = new QProgressBar;
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumWidth(busyBarWidth);
    m_busy = column({stretch(), aligned(bar, Qt::AlignHCenter), stretch()});
    m_result = resultContent();

    m_content = new QStackedWidget;
    m_content->addWidget(m_placeholder);
    m_content->addWidget(m_busy);
    m_content->addWidget(m_result);

    setLayout(vbox({m_error, grow(m_content)}, 12));
    connect(&m_model, &MultiComparisonModel::changed, this, &MultiResultsPane::refresh);
    onLanguageChanged(this, [this] { refresh(); });
}

QWidget* MultiResultsPane::placeholder()
{
    auto* symbol = symbolLabel(
        QStringLiteral("person.3.sequence"), [] { return Theme::current().tertiaryText(); }, placeholderSymbolSize);
    auto* title = translated("multi.readyTitle", TextStyle::title2);
    title->bold()->setAlignment(Qt::AlignHCenter);
    // Full width, so that the wrapped hint takes the height of its lines; the text is centred in it.
    auto* hint = translated("multi.readyHint", TextStyle::body);
    hint->secondary()->wrap()->setAlignment(Qt::AlignHCenter);
    auto* page =
        column({stretch(), aligned(symbol, Qt::AlignHCenter), aligned(title, Qt::AlignHCenter), hint, stretch(2)}, 8,
               QMargins(60, 0, 60, 0));
    page->setObjectName(QStringLiteral("multiPlaceholder"));
    return page;
}

QWidget* MultiResultsPane::resultContent()
{
    m_pairCount = new Label({}, TextStyle::headline);
    m_triangulationCount = new Label({}, TextStyle::callout);
    m_tabs = new SegmentedControl;
    m_tabs->setObjectName(QStringLiteral("multiTabs"));
    connect(m_tabs, &SegmentedControl::changed, this, [this](int index) { setTab(index); });

    // Tab 0: the pairs; a click on a name follows that pair.
    m_pairs = new ResultTableModel(pairColumns(), this);
    m_pairTable = resultTable(m_pairs, QStringLiteral("multiPairs"));
    m_pairTable->setMinimumWidth(namesMinimum + 4 * 80);
    m_pairTable->viewport()->setCursor(Qt::PointingHandCursor);
    const auto follow = [this](const QModelIndex& index) {
        if (!index.isValid() || index.column() != 0 || !m_model.result())
            return;
        const auto& pairs = m_model.result()->pairs;
        const auto row = std::size_t(static_cast<SortableTable*>(m_pairTable)->sourceRow(index));
        if (row < pairs.size()) {
            selectPair(pairs[row].identity());
            setTab(1);
        }
    };
    connect(m_pairTable, &QTableView::clicked, this, follow);
    connect(m_pairTable, &QTableView::activated, this, follow);

    // Tab 1: one pair.
    m_pairPicker = new QComboBox;
    m_pairPicker->setObjectName(QStringLiteral("multiPairPicker"));
    m_pairPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_pairPicker, &QComboBox::activated, this,
            [this](int index) { selectPair(m_pairPicker->itemData(index).toString()); });
    auto* pickerTitle = translated("multi.pairs", TextStyle::body);
    m_detailArea = new QScrollArea;
    m_detailArea->setObjectName(QStringLiteral("multiPairDetail"));
    m_detailArea->setWidgetResizable(true);
    m_detailArea->setFrameShape(QFrame::NoFrame);
    m_detailArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_detailArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_detailArea->setFocusPolicy(Qt::NoFocus); // Tab reaches the controls of the pair and scrolls to them
    auto* pairPage = column({row({pickerTitle, m_pairPicker, stretch()}, 8), grow(m_detailArea)}, 10);

    // Tab 2: triangulation candidates.
    auto* caution = translated("multi.caution", TextStyle::caption);
    caution->secondary()->wrap();
    m_noTriangulation = translated("multi.noTriangulation", TextStyle::body);
    m_noTriangulation->secondary()->wrap();
    m_triangulations = new ResultTableModel(triangulationColumns(), this);
    m_triangulationTable = resultTable(m_triangulations, QStringLiteral("multiTriangulations"));
    m_triangulationTable->setMinimumWidth(namesMinimum + 4 * 80);
    auto* triangulationPage = column({caution, m_noTriangulation, grow(m_triangulationTable)}, 10);

    m_tabPages = new QStackedWidget;
    m_tabPages->addWidget(m_pairTable);
    m_tabPages->addWidget(pairPage);
    m_tabPages->addWidget(triangulationPage);

    auto* note = translated("multi.coordinates", TextStyle::caption);
    note->secondary()->wrap();
    return column({row({m_pairCount, stretch(), m_triangulationCount}, 8), aligned(m_tabs, Qt::AlignLeft),
                   grow(m_tabPages), note},
                  12);
}

void MultiResultsPane::setTab(int tab)
{
    m_tab = tab;
    // Any value but 0 and 1 shows the triangulation.
    const int page = tab == 0 || tab == 1 ? tab : 2;
    m_tabPages->setCurrentIndex(page);
    if (m_tabs->current() != page)
        m_tabs->setCurrent(page);
}

void MultiResultsPane::selectPair(const std::optional<QString>& identity)
{
    m_selectedPair = identity;
    showPair();
}

void MultiResultsPane::refresh()
{
    const auto& error = m_model.error();
    m_error->setVisible(error.has_value());
    m_errorText->setText(localizedFailure(error.value_or(QString())));
    if (const auto& result = m_model.result()) {
        showResult(*result);
        m_content->setCurrentWidget(m_result);
    } else {
        m_content->setCurrentWidget(m_model.progress() ? m_busy : m_placeholder);
    }
}

void MultiResultsPane::showResult(const MultiComparisonResult& result)
{
    m_pairCount->setText(formatText(QStringLiteral("%lld "), {FormatArg(long(result.pairs.size()))})
                         + t("multi.pairs"));
    m_triangulationCount->setText(
        formatText(QStringLiteral("%lld \u00B7 "), {FormatArg(long(result.triangulations.size()))})
        + t("multi.triangulation"));
    m_tabs->setSegments({t("multi.pairs"), t("export.segments"), t("multi.triangulation")});
    setTab(m_tab);
    m_noTriangulation->setVisible(result.triangulations.empty());
    m_pairs->setRows(pairRows(result));
    m_triangulations->setRows(triangulationRows(result));
    fitColumns(m_pairTable, pairWidths);
    fitColumns(m_triangulationTable, triangulationWidths);
    m_pairPicker->clear();
    for (const ResultTableModel::Row& row : m_pairs->rows())
        m_pairPicker->addItem(row.cells.front(), row.key);
    showPair();
}

void MultiResultsPane::showPair()
{
    const auto& result = m_model.result();
    if (!result || result->pairs.empty()) {
        m_detailArea->setVisible(false);
        return;
    }
    // The followed pair, else the first one.
    const MultiPair* shown = &result->pairs.front();
    if (m_selectedPair)
        for (const MultiPair& pair : result->pairs)
            if (pair.identity() == *m_selectedPair) {
                shown = &pair;
                break;
            }
    m_pairPicker->setCurrentIndex(m_pairPicker->findData(shown->identity()));
    // The same view as the main window's comparison of two files; the old one goes with its pair.
    auto* current = qobject_cast<AutosomalComparisonView*>(m_detailArea->widget());
    if (!current || current->result() != shown->comparison) {
        auto* view = new AutosomalComparisonView(shown->comparison);
        view->setContentsMargins(0, 0, 10, 0);
        delete m_detailArea->takeWidget();
        m_detailArea->setWidget(view);
    }
    m_detailArea->setVisible(true);
}

} // namespace sorvid
