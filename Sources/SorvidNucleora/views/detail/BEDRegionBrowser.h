#pragma once
// The browser of a loaded BED file: regions filtered by chromosome and search text, 100 to a page, in a
// six-column table, with the details of the one region selected. The selection is kept by region id, so
// its details stay while a filter hides the row or another page is shown. Search, chromosome, page and
// selection are the pane's (DetailViewState), shared with the summary card's chips.

#include "engine/foundation/DataFolderModel.h"
#include "engine/foundation/LoadedContent.h"
#include "state/detail/DetailViewState.h"

#include <QWidget>

#include <optional>

namespace sorvid::kit {
class Label;
class PageSwitcher;
class SearchBox;
class SortableTable;
} // namespace sorvid::kit

namespace sorvid {

class BedPageModel;

class BEDRegionBrowser : public QWidget {
    Q_OBJECT
public:
    /// content is shared with the loaded file, never copied: a BED may hold millions of regions. state: the
    /// pane's, read and written as the user filters, pages and selects; it outlives the browser.
    BEDRegionBrowser(std::shared_ptr<const BedContent> content, DetailViewState& state, QWidget* parent = nullptr);

    /// A chromosome chip of the summary was pressed: filter by key ("ALL" lifts it) from page 1.
    void chooseChromosome(const QString& key);
    void setSearchText(const QString& text);
    void setCurrentPage(std::int64_t page);

    std::int64_t currentPage() const { return m_state.currentPage; }
    const std::optional<QString>& selectedBedId() const { return m_state.selectedBedId; }
    kit::SortableTable* table() const { return m_table; }
    /// The number of regions that pass the filter, as the title row counts them.
    std::size_t filteredCount() const { return m_filteredCount; }

private:
    void refresh();
    void showDetails();

    std::shared_ptr<const BedContent> m_content;
    DetailViewState& m_state;
    std::int64_t m_shownPage = 1;
    std::size_t m_filteredCount = 0;

    kit::Label* m_count;
    kit::SearchBox* m_search;
    kit::PageSwitcher* m_pages;
    kit::SortableTable* m_table;
    BedPageModel* m_model;
    QWidget* m_details;
    kit::Label* m_locus;
    kit::Label* m_length;
    kit::Label* m_line;
    QWidget* m_hint;
};

} // namespace sorvid
