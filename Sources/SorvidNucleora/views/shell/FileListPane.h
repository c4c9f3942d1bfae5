#pragma once
// The left column of the main window: the sortable table of the data folder's files, with a progress
// overlay while a scan runs and the empty state when nothing is listed, and below it the footer that says
// everything stays on this computer, the quit button and the data folder's path. Clicking a row selects the
// file in the analyzer (which reads nothing); the highlighted row follows the analyzer's selection.

#include <QWidget>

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
    /// The overlay shown now: scanning, empty or none; for the tests.
    QWidget* scanningOverlay() const { return m_scanning; }
    QWidget* emptyState() const { return m_empty; }

Q_SIGNALS:
    /// The empty state's button asks for the folder chooser.
    void chooseFolderRequested();

private:
    void showSelection();
    void updateOverlay();
    QWidget* footer();
    QWidget* makeEmptyState();
    QWidget* makeScanning();

    DNAFileAnalyzer& m_analyzer;
    FileTableModel* m_model;
    kit::SortableTable* m_table;
    QWidget* m_scanning;
    QWidget* m_empty;
    kit::Label* m_folder = nullptr;
    bool m_showingSelection = false;
};

} // namespace sorvid
