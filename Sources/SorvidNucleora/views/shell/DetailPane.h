#pragma once
// The right column of the main window. In compare mode it shows the comparison pane, whatever is selected.
// Otherwise, without a selected file it shows a prompt; with one, the file detail view of that file, which
// follows the analyzer on its own. Selecting another file hands it to the view that is shown, so that the
// view decides what to keep and what to start over. The detail view waits hidden during compare mode.

#include <QWidget>

class QVBoxLayout;

namespace sorvid {

class DNAFileAnalyzer;
class ComparisonView;
class GenomicDetailView;

class DetailPane : public QWidget {
    Q_OBJECT
public:
    explicit DetailPane(DNAFileAnalyzer& analyzer, QWidget* parent = nullptr);

    /// The detail view of the selected file; nullptr while nothing is selected and the prompt shows.
    GenomicDetailView* detailView() const { return m_view; }
    /// The prompt shown without a selection; nullptr while a file is shown.
    QWidget* prompt() const { return m_prompt; }
    /// The comparison pane while compare mode is on; nullptr otherwise.
    ComparisonView* comparisonView() const { return m_comparison; }

private:
    void followSelection();
    void followCompareMode();
    QWidget* makePrompt();

    DNAFileAnalyzer& m_analyzer;
    QVBoxLayout* m_layout;
    GenomicDetailView* m_view = nullptr;
    QWidget* m_prompt = nullptr;
    ComparisonView* m_comparison = nullptr;
};

} // namespace sorvid
