#pragma once
// SearchAllView: the search window. One field finds an rs number, SNP name, DYS marker, mtDNA mutation or
// position in every file of the data folder at once; a hit opens its file in the main window. Above the
// hits stand the index's figures, or its progress with a cancel button while it is updated, and its
// update and delete buttons. The window's model lives as long as the window; the index is kept up to date
// by the application's SearchIndexKeeper also while the window is closed.

#include "engine/privacy/SearchIndexer.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace sorvid {

class DNAFileAnalyzer;
class SearchIndexKeeper;
class SearchModel;
class SearchHitTable;

namespace kit {
class Label;
class SearchBox;
class SortableTable;
} // namespace kit

class SearchAllView : public QWidget {
    Q_OBJECT
public:
    /// The window over the application's keeper of the index.
    explicit SearchAllView(SearchIndexKeeper& keeper, QWidget* parent = nullptr);
    /// The window with a keeper of its own, which lives as long as the window.
    explicit SearchAllView(DNAFileAnalyzer& analyzer, SearchIndexStore& store = SearchIndexStore::shared(),
                           SearchEntryReader reader = readSearchEntries, QWidget* parent = nullptr);
    ~SearchAllView() override;

    SearchModel& model() const { return *m_model; }
    kit::SearchBox* searchBox() const { return m_field; }
    kit::SortableTable* table() const { return m_table; }

    QSize sizeHint() const override { return {900, 680}; }

private:
    SearchAllView(SearchIndexKeeper* keeper, std::unique_ptr<SearchIndexKeeper> own, QWidget* parent);
    void refresh();
    void openSelected();

    std::unique_ptr<SearchIndexKeeper> m_ownKeeper;
    std::unique_ptr<SearchModel> m_model;
    SearchHitTable* m_hitTable;
    kit::SearchBox* m_field;
    QPushButton* m_go;
    QPushButton* m_update;
    QPushButton* m_reset;
    QPushButton* m_cancel;
    QPushButton* m_open;
    QProgressBar* m_bar;
    kit::Label* m_stats;
    kit::Label* m_indexing;
    QWidget* m_progressRow;
    QWidget* m_rebuilt;
    QWidget* m_unreadable;
    QWidget* m_failure;
    kit::Label* m_hitCount;
    kit::Label* m_noHits;
    kit::SortableTable* m_table;
    QStackedWidget* m_pages;
    QWidget* m_emptyPage;
    QWidget* m_hitsPage;
    QWidget* m_noHitsPage;
    std::uint64_t m_shownHits = 0;
};

} // namespace sorvid
