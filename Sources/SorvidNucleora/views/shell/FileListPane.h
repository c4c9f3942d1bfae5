#pragma once
// The left column of the main window: the sortable table of the data folder's files, with a progress
// overlay while a scan runs and the empty state when nothing is listed, and below it the footer that says
// everything stays on this computer, the quit button and the data folder's path. Clicking a row or moving
// to it with the arrow keys selects the file in the analyzer (which reads nothing); Tab leaves the table.
// The highlighted row follows the analyzer's selection.
//
// In compare mode a banner above the table names file 1 and how many files match it, the base and the
// target carry the numbers 1 and 2, and rows that cannot be compared with the base are dimmed. A click on
// a matching row, or Enter on it, makes it file 2 and starts the comparison; on the base it does nothing,
// and on any other row it is refused with the alert sound. The arrow keys only move the cursor there. The
// highlight goes back to the target, else the base, after a click or Enter.

#include <QWidget>

#include <filesystem>
#include <optional>
#include <vector>

namespace sorvid {

class DNAFileAnalyzer;
class FileTableModel;

namespace kit {
class Label;
class SortableTable;
} // namespace kit

class FileListPane : public QWidget {
    Q_OBJECT
public:
    explicit FileListPane(DNAFileAnalyzer& analyzer, QWidget* parent = nullptr);

    kit::SortableTable* table() const { return m_table; }
    FileTableModel* model() const { return m_model; }
    /// The overlay shown when the folder holds no file; for the tests.
    QWidget* emptyState() const { return m_empty; }

    /// The row the table highlights: in compare mode the target, else the base; otherwise the selection.
    static std::optional<std::filesystem::path> highlightedURL(const DNAFileAnalyzer& analyzer);
    /// What a click on the row of url does: select it, make it file 2, nothing (the base, or a file that
    /// is not listed), or refuse it with the alert sound.
    enum class Click { select, chooseTarget, ignore, refuse };
    static Click clickOutcome(const DNAFileAnalyzer& analyzer, const std::filesystem::path& url);

Q_SIGNALS:
    /// The empty state's button asks for the folder chooser.
    void chooseFolderRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Hides the time, then the provider column while the file column would be narrower than its minimum,
    /// and shows them again once there is room: a file name matters more than when or where it came from.
    void fitColumns();
    /// Widens the person column to its widest name, with room for compare mode's number while that is on.
    void fitPersonColumn();
    void showSelection();
    void updateOverlay();
    QWidget* footer();
    QWidget* makeEmptyState();
    QWidget* makeScanning();
    QWidget* makeBanner();
    void updateBanner();
    void rowClicked(const std::filesystem::path& url);

    DNAFileAnalyzer& m_analyzer;
    FileTableModel* m_model;
    kit::SortableTable* m_table;
    std::vector<int> m_shownWidths; ///< per column, the width it had when last shown
    bool m_fittingColumns = false;
    int m_fittedPersonWidth = 0;
    QWidget* m_scanning;
    QWidget* m_empty;
    kit::Label* m_folder = nullptr;
    QWidget* m_banner = nullptr;
    kit::Label* m_bannerBase = nullptr;
    kit::Label* m_bannerHint = nullptr;
    bool m_showingSelection = false;
};

} // namespace sorvid
