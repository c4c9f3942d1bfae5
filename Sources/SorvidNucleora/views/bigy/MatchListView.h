#pragma once
// MatchListView shows a Big Y match list in place of the plain table browser: the matches in a table that
// the user filters (name, place, note…) and sorts (Y-STR distances, differing SNPs, date, name), the tally of
// their haplogroups, and under the table the selected match's details: its non-empty columns, the rough
// age of the common paternal ancestor (the SNP clock at the rate of the man's own BED region when it lies
// beside the list), the common branch on the installed YFull tree, and the user's private note.
//
// Rows are built once from the loaded table. A long list is filtered off the main thread through a
// LatestTask, so typing never waits for it and only the latest filter reaches the table. The age context
// (BED length, YFull tree, the man's own branch) loads once in the background when the card is first
// shown; a load superseded by another never fills the card. A note belongs to the match it was opened for:
// an edit is saved under the key of that match of this file, and only an edit saves.

#include "engine/foundation/DataFolderModel.h"
#include "engine/foundation/LoadedContent.h"
#include "engine/haplogroups/YTree.h"
#include "platform/tasks/LatestTask.h"
#include "state/bigy/MatchRows.h"
#include "views/kit/Cards.h"

#include <QAbstractTableModel>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace sorvid {

class MatchNotesStore;

namespace kit {
class SortableTable;
}

/// The visible matches as table rows: name with the note mark, haplogroup, the three distances, the
/// differing SNPs and the earliest ancestor.
class MatchTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { name, haplogroup, y37, y67, y111, snps, ancestor, columnCount_ };

    MatchTableModel(std::shared_ptr<const std::vector<MatchRow>> rows, std::function<bool(const MatchRow&)> hasNote,
                    QObject* parent = nullptr);

    /// Shows these rows (indices into all rows), in this order.
    void setVisible(std::vector<std::ptrdiff_t> visible);
    const std::vector<std::ptrdiff_t>& visible() const { return m_visible; }
    /// The note marks changed.
    void notesChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<const std::vector<MatchRow>> m_rows;
    std::function<bool(const MatchRow&)> m_hasNote;
    std::vector<std::ptrdiff_t> m_visible;
};

class MatchListView : public kit::CardBox {
    Q_OBJECT
public:
    /// folderFiles is the data folder's list, in which the BED file and named-variants list beside the
    /// match list are looked up; notes is the store of the user's notes.
    MatchListView(const DNAFileSummary& file, const GenericTableContent& table, std::vector<DNAFileSummary> folderFiles,
                  MatchNotesStore& notes, QWidget* parent = nullptr);

    /// Lists above this many rows are filtered and sorted off the main thread.
    static constexpr std::size_t backgroundRows = 2000;

    const std::vector<MatchRow>& rows() const { return *m_rows; }
    /// The ids of the rows the table shows, in its order.
    std::vector<std::ptrdiff_t> visibleIds() const;
    /// Whether a filter or sort is still being worked out in the background.
    bool isFiltering() const { return m_filterTask.running(); }

    void setFilter(const QString& filter);
    void setSortKey(const QString& key);
    QString sortKey() const;
    /// Selects the row with this id, as a click in the table does; nullopt clears the selection.
    void select(std::optional<std::ptrdiff_t> id);
    std::optional<std::ptrdiff_t> selectedId() const { return m_selected; }

    /// Whether the age context has been loaded (from the first showing on, once its load returned).
    bool contextLoaded() const { return m_contextLoaded; }
    const std::optional<std::int64_t>& callableLength() const { return m_callable; }

    QLineEdit* filterField() const { return m_filter; }
    kit::SortableTable* table() const { return m_table; }
    MatchTableModel* model() const { return m_model; }
    QWidget* tally() const { return m_tally; }
    /// The details of the selected match; nullptr without a selection.
    QWidget* details() const { return m_details; }
    QPlainTextEdit* noteEditor() const { return m_noteEditor; }
    /// The failure of the notes file shown beside the editor; empty while there is none.
    QString notesErrorText() const;
    /// The SNP-clock line of the details; empty when not shown.
    QString snpClockText() const;

    /// The columns a table of room pixels leaves out so that the names and the common ancestors keep
    /// room to be read, given the widths of the columns that keep theirs: the Y-STR distances first,
    /// then the ancestor, then the SNP count. The selected match's details show every one.
    static std::vector<MatchTableModel::Column> leftOut(int room, int haplogroupWidth, int y37Width, int y67Width,
                                                        int y111Width, int snpsWidth);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TimeContext {
        std::optional<std::int64_t> callable;
        std::optional<YTree> tree;
        std::optional<std::ptrdiff_t> ownNode;
    };
    static TimeContext loadContext(const DNAFileSummary& file, const std::vector<DNAFileSummary>& folderFiles);

    void retranslate();
    void fitColumns();
    void refilter();
    void showVisible(std::vector<std::ptrdiff_t> ids);
    void showDetails();
    void selectionFromTable();
    QString noteOf(const MatchRow& row) const;

    DNAFileSummary m_file;
    std::vector<DNAFileSummary> m_folderFiles;
    MatchNotesStore& m_notes;
    QStringList m_headers;
    std::shared_ptr<const std::vector<MatchRow>> m_rows;
    std::optional<std::ptrdiff_t> m_selected;
    /// The note key of the match whose note the editor holds; edits are saved under it alone.
    std::optional<QString> m_draftKey;

    bool m_contextStarted = false;
    bool m_contextLoaded = false;
    std::optional<std::int64_t> m_callable;
    std::optional<YTree> m_tree;
    std::optional<std::ptrdiff_t> m_ownNode;
    LatestTask<TimeContext> m_contextTask;
    LatestTask<std::vector<std::ptrdiff_t>> m_filterTask;

    QLineEdit* m_filter;
    QComboBox* m_sort;
    QWidget* m_tally;
    kit::SortableTable* m_table;
    MatchTableModel* m_model;
    QVBoxLayout* m_detailsSlot;
    QWidget* m_details = nullptr;
    kit::Label* m_snpClock = nullptr;
    kit::Label* m_common = nullptr;
    QPlainTextEdit* m_noteEditor = nullptr;
    QWidget* m_notesErrorRow = nullptr;
    kit::Label* m_notesError = nullptr;
    kit::Label* m_privacy;
    bool m_updatingSelection = false;
};

} // namespace sorvid
