#include "views/detail/VariantBrowser.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "views/detail/DetailPieces.h"
#include "views/detail/FieldExplanationsCard.h"
#include "views/detail/VariantInspector.h"
#include "views/detail/VariantTableModel.h"
#include "views/kit/Browsing.h"
#include "views/kit/Layout.h"
#include "views/kit/Table.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QToolButton>

namespace sorvid {

using namespace kit;

namespace {
constexpr int tableMinimumHeight = 280;
constexpr int tableMaximumHeight = 380;
constexpr int columnWidths[] = {150, 80, 120, 130, 80, 85};
constexpr int rowHeight = 28;
} // namespace

VariantBrowser::VariantBrowser(const VariantsContent& content, const DNAFileSummary& file,
                               const std::optional<QString>& buildLabel, DetailRules::Lifter lifter,
                               DetailViewState& state, QWidget* parent)
    : QWidget(parent)
    , m_records(content.records ? content.records : std::make_shared<const VariantList>())
    , m_file(file)
    , m_buildLabel(buildLabel)
    , m_lifter(std::move(lifter))
    , m_state(state)
    , m_count((new Label(QString(), TextStyle::caption))->secondary())
    , m_search(new SearchBox("search"))
    , m_pages(new PageSwitcher(false, 6))
    , m_table(new SortableTable)
    , m_model(new VariantTableModel(m_records, this))
    , m_inspectorSlot(vbox({}, 0))
{
    auto* title = translated("dataViewer", TextStyle::title3)->bold();
    m_count->setFont(Theme::current().monospaced(TextStyle::caption));

    m_search->setText(m_state.searchText);
    onLanguageChanged(m_count, [this] { m_count->setText(countText()); });
    connect(m_search, &SearchBox::textEdited, this, [this](const QString& text) {
        m_state.searchText = text;
        refilter();
    });
    connect(m_pages, &PageSwitcher::previous, this, [this] {
        m_state.currentPage = DetailRules::previousPage(m_window);
        showPage();
    });
    connect(m_pages, &PageSwitcher::next, this, [this] {
        m_state.currentPage = DetailRules::nextPage(m_window);
        showPage();
    });

    m_table->setSourceModel(m_model);
    m_table->setSortingEnabled(false);
    m_table->horizontalHeader()->setSortIndicatorShown(false);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    detail::padCells(m_table);
    m_table->setItemDelegateForColumn(VariantTableModel::genotype, new GenotypeBadgeDelegate(m_table));
    m_table->verticalHeader()->setDefaultSectionSize(rowHeight);
    onLanguageChanged(m_table, [this] {
        // Wide enough for the header text in every language.
        const QFontMetrics metrics(m_table->horizontalHeader()->font());
        for (int column = 0; column < VariantTableModel::columns; ++column) {
            const QString header = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            m_table->setColumnWidth(column, std::max(columnWidths[column], metrics.horizontalAdvance(header) + 28));
        }
    });
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Tables expand by default; here the stretch at the end of the pane takes the spare height.
    m_table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_table->setMinimumHeight(tableMinimumHeight);
    m_table->setMaximumHeight(tableMaximumHeight);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionChanged(); });

    m_hint = noSelectionHint();
    m_inspectorSlot->addWidget(m_hint);

    auto* controls = row({grow(m_search), m_pages}, 12);
    auto* slot = new QWidget;
    slot->setLayout(m_inspectorSlot);
    setLayout(vbox({row({title, stretch(), m_count}), controls, m_table, slot, new FieldExplanationsCard(file)}, 16));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    refilter();
}

std::size_t VariantBrowser::filteredCount() const
{
    return m_rows ? m_rows->size() : m_records->size();
}

QString VariantBrowser::countText() const
{
    return formatText(tCounted("recordsFound", double(filteredCount())), {qlonglong(filteredCount())});
}

QString VariantBrowser::pageText() const
{
    return m_pages->text();
}

QLineEdit* VariantBrowser::searchField() const
{
    return m_search->field();
}

QToolButton* VariantBrowser::previousButton() const
{
    return m_pages->previousButton();
}

QToolButton* VariantBrowser::nextButton() const
{
    return m_pages->nextButton();
}

void VariantBrowser::chooseChromosome(const QString& key)
{
    m_state.chooseChromosome(key);
    refilter();
}

void VariantBrowser::refilter()
{
    DetailRules::VariantQuery query{m_state.selectedChromosome, m_state.searchText};
    if (query.chromosome == DetailRules::allChromosomes && query.search.isEmpty()) {
        m_filterTask.cancel();
        applyFilter(nullptr);
        return;
    }
    if (m_records->size() <= backgroundFilterRecords) {
        m_filterTask.cancel();
        applyFilter(std::make_shared<const std::vector<std::uint32_t>>(DetailRules::filterVariants(*m_records, query)));
        return;
    }
    m_count->setText(QStringLiteral("\u2026"));
    m_filterTask.start(
        [records = m_records, query](const Progress&) -> Rows {
            auto rows = DetailRules::filterVariants(*records, query, [] { return jobCancelled(); });
            throwIfCancelled();
            return std::make_shared<const std::vector<std::uint32_t>>(std::move(rows));
        },
        [this](const Outcome<Rows>& outcome) {
            if (outcome.ok())
                applyFilter(outcome.value());
        });
}

void VariantBrowser::applyFilter(Rows rows)
{
    m_rows = std::move(rows);
    showPage();
}

void VariantBrowser::showPage()
{
    m_window = DetailRules::pageWindow(filteredCount(), m_state.currentPage);
    m_settingPage = true;
    m_model->setPage(m_rows, m_window.first, m_window.end);
    if (m_state.selectedVariantId) {
        const int row = m_model->rowOf(std::size_t(*m_state.selectedVariantId));
        if (row >= 0)
            m_table->selectRow(m_table->proxy()->mapFromSource(m_model->index(row, 0)).row());
    }
    m_settingPage = false;
    m_count->setText(countText());
    m_pages->setPage(m_window.pageShown, m_window.pageCount);
    showInspector();
    Q_EMIT pageShown();
}

void VariantBrowser::selectionChanged()
{
    if (m_settingPage)
        return;
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        m_state.selectedVariantId.reset();
    else
        m_state.selectedVariantId = std::int64_t(m_model->recordIndex(m_table->sourceRow(rows.first())));
    showInspector();
}

void VariantBrowser::showInspector()
{
    std::optional<std::int64_t> id = m_state.selectedVariantId;
    if (id && (*id < 0 || std::size_t(*id) >= m_records->size()))
        id.reset();
    if (id == m_inspectedId && (m_inspector != nullptr) == id.has_value())
        return;
    if (m_inspector) {
        m_inspectorSlot->removeWidget(m_inspector);
        m_inspector->deleteLater();
        m_inspector = nullptr;
    }
    m_inspectedId = id;
    m_hint->setVisible(!id);
    if (id) {
        m_inspector = new VariantInspector((*m_records)[std::size_t(*id)], m_file, m_buildLabel, m_lifter);
        m_inspectorSlot->addWidget(m_inspector);
    }
}

} // namespace sorvid
