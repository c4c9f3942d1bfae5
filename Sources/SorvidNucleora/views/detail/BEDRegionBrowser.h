#pragma once
// The browser of a loaded BED file: regions filtered by chromosome and search text, 100 to a page, in a
// six-column table, with the details of the one region selected. The selection is kept by region id, so
// its details stay while a filter hides the row or another page is shown.

#include "engine/foundation/DataFolderModel.h"
#include "engine/foundation/LoadedContent.h"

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
    BEDRegionBrowser(const BedContent& content, const DNAFileSummary& file, QWidget* parent = nullptr);

    /// The chromosome chips of the summary set the filter and go back to page 1; "ALL" lifts it.
    void setSelectedChromosome(const QString& chromosome);
    void setSearchText(const QString& text);
    void setCurrentPage(std::int64_t page);

    std::int64_t currentPage() const { return m_currentPage; }
    const std::optional<QString>& selectedBedId() const { return m_selectedBedId; }
    kit::SortableTable* table() const { return m_table; }

private:
    void refresh();
    void showDetails();

    BedContent m_content;
    QString m_searchText;
    QString m_selectedChromosome;
    std::int64_t m_currentPage = 1;
    std::int64_t m_shownPage = 1;
    std::optional<QString> m_selectedBedId;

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
