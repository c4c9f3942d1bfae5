#pragma once
// The right column of the main window. Without a selection it shows a prompt; with one, the file's header
// (name, description, extension and kind, person, size and where the file comes from), the load state as
// the analyzer publishes it (load prompt, progress with cancel, error with retry, or the loaded summary),
// then the file's guide and next steps. It reads the analyzer and changes it only through loadFile() and
// cancelLoading().

#include <QWidget>

class QProgressBar;
class QScrollArea;
class QVBoxLayout;

namespace sorvid {

class DNAFileAnalyzer;
struct DNAFileSummary;

namespace kit {
class Label;
}

class DetailPane : public QWidget {
    Q_OBJECT
public:
    explicit DetailPane(DNAFileAnalyzer& analyzer, QWidget* parent = nullptr);

    /// What the load slot shows now; for the tests.
    enum class LoadState { none, prompt, loading, failed, loaded };
    LoadState loadState() const { return m_loadState; }

private:
    void rebuild();
    void rebuildLoadSection();
    void updateProgress();
    QWidget* prompt();
    QWidget* header(const DNAFileSummary& file);
    QWidget* loadSection(const DNAFileSummary& file);

    DNAFileAnalyzer& m_analyzer;
    QScrollArea* m_scroll;
    QVBoxLayout* m_loadSlot = nullptr;
    QProgressBar* m_progress = nullptr;
    kit::Label* m_percent = nullptr;
    LoadState m_loadState = LoadState::none;
};

} // namespace sorvid
