#include "views/detail/BEDRegionBrowser.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "state/detail/RecordBrowsing.h"
#include "views/detail/DetailPieces.h"
#include "views/kit/Browsing.h"
#include "views/kit/Cards.h"
#include "views/kit/Layout.h"
#include "views/kit/Table.h"
#include "views/kit/Text.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollArea>

#include <algorithm>
#include <limits>

namespace sorvid {

/// The rows of the page shown; pointers into the regions the browser shares with the loaded file.
class BedPageModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<const BEDRegionRecord*> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const BEDRegionRecord* region(int row) const
    {
        return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)] : nullptr;
    }
    int rowFor(const QString& id) const
    {
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i]->id == id)
                return int(i);
        return -1;
    }
    void retranslate() { Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 6; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static constexpr const char* keys[] = {"chromosome",   "regionStart", "regionEnd",
                                               "regionLength", "regionName",  "strand"};
        if (orientation != Qt::Horizontal || section < 0 || section >= 6)
            return {};
        if (role == Qt::TextAlignmentRole)
            return int(alignment(section));
        if (role != Qt::DisplayRole)
            return {};
        return t(keys[section]);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const BEDRegionRecord* r = region(index.row());
        if (!r)
            return {};
        const int column = index.column();
        if (role == Qt::DisplayRole) {
            switch (column) {
            case 0: return r->chromosome;
            case 1: return QString::number(r->chromStart);
            case 2: return QString::number(r->chromEnd);
            case 3: return QString::number(browsing::regionLength(*r)) + QStringLiteral(" bp");
            case 4: return r->name.value_or(QStringLiteral("—"));
            case 5: return r->strand.value_or(QStringLiteral("—"));
            }
        }
        if (role == Qt::FontRole) {
            auto& theme = kit::Theme::current();
            QFont font =
                column == 0 || column == 4 ? theme.font(kit::TextStyle::body) : theme.monospaced(kit::TextStyle::body);
            font.setBold(column == 0 || column == 3 || column == 5);
            return font;
        }
        if (role == Qt::TextAlignmentRole)
            return int(alignment(column));
        return {};
    }

private:
    /// Coordinates and lengths to the right, so their digits line up; names and strands to the left.
    static Qt::Alignment alignment(int column)
    {
        return (column >= 1 && column <= 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }

    std::vector<const BEDRegionRecord*> m_rows;
};

BEDRegionBrowser::BEDRegionBrowser(std::shared_ptr<const BedContent> content, DetailViewState& state, QWidget* parent)
    : QWidget(parent)
    , m_content(std::move(content))
    , m_state(state)
{
    using namespace kit;
    m_count = (new Label({}, TextStyle::footnote))->secondary()->monospaced();
    m_search = new SearchBox("search");
    m_search->setText(m_state.searchText);
    m_pages = new PageSwitcher(false, 6);
    m_model = new BedPageModel(this);
    m_table = new SortableTable;
    m_table->setSourceModel(m_model);
    m_table->setSortingEnabled(false);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setMinimumHeight(280);
    m_table->setMaximumHeight(380);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    detail::padCells(m_table);

    m_locus = (new Label({}, TextStyle::title3))->bold()->monospaced()->selectable();
    m_length = (new Label({}, TextStyle::body))->bold();
    m_line = new Label({}, TextStyle::body);
    QWidget* lineBox = detail::rawTextBox(m_line);
    auto* detailsPanel = new RoundedPanel;
    detailsPanel->setFill([] { return Theme::current().controlBackground(); });
    detailsPanel->setStroke([] { return Theme::current().separator(); });
    detailsPanel->setLayout(
        vbox({translated("details", TextStyle::headline), m_locus, m_length, lineBox}, 10, margins(14)));
    m_details = detailsPanel;
    m_hint = noSelectionHint();

    setLayout(vbox({row({translated("dataViewer", TextStyle::title3)->bold(), stretch(), m_count}),
                    row({grow(m_search), m_pages}, 12), m_table, m_details, m_hint},
                   16));

    connect(m_search, &SearchBox::textEdited, this, &BEDRegionBrowser::setSearchText);
    connect(m_pages, &PageSwitcher::previous, this, [this] { setCurrentPage(m_shownPage - 1); });
    connect(m_pages, &PageSwitcher::next, this, [this] { setCurrentPage(m_shownPage + 1); });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = m_table->selectionModel()->selectedRows();
        // A model reset (new page, new filter) clears the view's selection without a signal, so an empty
        // selection here is the user's own: the chosen region is let go.
        if (rows.isEmpty()) {
            m_state.selectedBedId.reset();
            showDetails();
            return;
        }
        if (const BEDRegionRecord* r = m_model->region(m_table->sourceRow(rows.front())))
            m_state.selectedBedId = r->id;
        showDetails();
    });
    onLanguageChanged(this, [this] {
        m_model->retranslate();
        refresh();
        showDetails();
    });
}

void BEDRegionBrowser::chooseChromosome(const QString& key)
{
    m_state.chooseChromosome(key);
    refresh();
}

void BEDRegionBrowser::setSearchText(const QString& text)
{
    m_state.searchText = text;
    if (m_search->text() != text)
        m_search->setText(text);
    refresh();
}

void BEDRegionBrowser::setCurrentPage(std::int64_t page)
{
    m_state.currentPage = int(std::clamp<std::int64_t>(page, 1, std::numeric_limits<int>::max()));
    refresh();
}

void BEDRegionBrowser::refresh()
{
    const auto kept = browsing::filterBed(m_content->regions, m_state.selectedChromosome, m_state.searchText);
    const auto page = browsing::page(std::int64_t(kept.size()), m_state.currentPage, browsing::bedPageSize);
    m_shownPage = page.shown;
    m_filteredCount = kept.size();
    m_count->setText(formatText(tCounted("recordsFound", double(kept.size())), {std::int64_t(kept.size())}));
    m_pages->setPage(page.shown, page.count);
    m_model->setRows({kept.begin() + page.first, kept.begin() + page.end});
    if (m_state.selectedBedId) {
        const int row = m_model->rowFor(*m_state.selectedBedId);
        if (row >= 0) {
            const QSignalBlocker block(m_table->selectionModel());
            m_table->selectRow(m_table->proxy()->mapFromSource(m_model->index(row, 0)).row());
        }
    }
    showDetails();
}

void BEDRegionBrowser::showDetails()
{
    const BEDRegionRecord* selected = nullptr;
    if (m_state.selectedBedId)
        for (const auto& region : m_content->regions)
            if (region.id == *m_state.selectedBedId) {
                selected = &region;
                break;
            }
    m_details->setVisible(selected != nullptr);
    m_hint->setVisible(selected == nullptr);
    if (!selected)
        return;
    m_locus->setText(selected->chromosome + QStringLiteral(" : ") + QString::number(selected->chromStart)
                     + QStringLiteral(" – ") + QString::number(selected->chromEnd));
    m_length->setText(
        labelled(t("regionLength"), QString::number(browsing::regionLength(*selected)) + QStringLiteral(" bp")));
    m_line->setText(browsing::bedLine(*selected));
}

} // namespace sorvid
