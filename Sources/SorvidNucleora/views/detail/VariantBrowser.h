#pragma once
// The browser of variant records (chip raw data and VCF): a chromosome filter set by the summary card's
// chips, a search over names, genotypes and positions, pages of 100 rows in a table, the inspector of the
// selected record and the field explanations of the file.
//
// The table is an item model over the shared VariantList. Filtering is one pass over all records; for a
// list above backgroundFilterRecords it runs off the main thread, and only the latest search is shown.

#include "engine/foundation/DataFolderModel.h"
#include "engine/foundation/LoadedContent.h"
#include "platform/tasks/LatestTask.h"
#include "state/detail/DetailRules.h"
#include "state/detail/DetailViewState.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace sorvid {

namespace kit {
class Label;
class PageSwitcher;
class SearchBox;
class SortableTable;
} // namespace kit

class VariantInspector;
class VariantTableModel;

class VariantBrowser : public QWidget {
    Q_OBJECT
public:
    /// Lists longer than this are filtered in the background.
    static constexpr std::size_t backgroundFilterRecords = 1'000'000;

    VariantBrowser(const VariantsContent& content, const DNAFileSummary& file, const std::optional<QString>& buildLabel,
                   DetailRules::Lifter lifter, DetailViewState& state, QWidget* parent = nullptr);

    /// The chromosome chip was pressed: filter by key and go to page 1.
    void chooseChromosome(const QString& key);

    // For the tests and the gallery.
    QLineEdit* searchField() const;
    kit::SortableTable* table() const { return m_table; }
    VariantTableModel* model() const { return m_model; }
    QToolButton* previousButton() const;
    QToolButton* nextButton() const;
    QString pageText() const;
    QString countText() const;
    VariantInspector* inspector() const { return m_inspector; }
    bool isFiltering() const { return m_filterTask.running(); }
    std::size_t filteredCount() const;

Q_SIGNALS:
    /// The rows shown changed (after a filter, a page step or a chromosome).
    void pageShown();

private:
    using Rows = std::shared_ptr<const std::vector<std::uint32_t>>;
    void refilter();
    void applyFilter(Rows rows);
    void showPage();
    void showInspector();
    void selectionChanged();

    std::shared_ptr<const VariantList> m_records;
    DNAFileSummary m_file;
    std::optional<QString> m_buildLabel;
    DetailRules::Lifter m_lifter;
    DetailViewState& m_state;
    Rows m_rows; ///< null: every record
    DetailRules::PageWindow m_window;

    kit::Label* m_count;
    kit::SearchBox* m_search;
    kit::PageSwitcher* m_pages;
    kit::SortableTable* m_table;
    VariantTableModel* m_model;
    QVBoxLayout* m_inspectorSlot;
    QWidget* m_hint;
    VariantInspector* m_inspector = nullptr;
    std::optional<std::int64_t> m_inspectedId;
    bool m_settingPage = false;
    LatestTask<Rows> m_filterTask;
};

} // namespace sorvid
