#pragma once
// The phasing window: the user picks a child's file, a tested parent's file and any further people's
// files (the matches), splits the child into the two parents' halves and reads through which parent each
// match is related (PhasingResultsPane). The file list is the one given when the window opened; the
// choices are window state, stored nowhere, and changing them leaves the result of the last run on screen
// (it names its own people). Closing the window cancels its run. Main thread only.

#include "state/multicomparison/PhasingModel.h"
#include "state/multicomparison/SelectionRules.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QHBoxLayout;
class QVBoxLayout;

namespace sorvid {

class ExportMenu;
class PhasingResultsPane;

class PhasingView : public QWidget {
    Q_OBJECT
public:
    explicit PhasingView(std::vector<DNAFileSummary> files,
                         PhasingModel::Engine engine = PhasingModel::installedEngine(), QWidget* parent = nullptr);
    ~PhasingView() override;

    PhasingModel& model() { return *m_model; }
    PhasingResultsPane* results() const { return m_results; }

    void setChild(const std::optional<std::filesystem::path>& id);
    void setParent(const std::optional<std::filesystem::path>& id);
    void setMatch(const std::filesystem::path& id, bool on);
    /// The start button's action.
    void start();

    QComboBox* childPicker() const { return m_childPicker; }
    QComboBox* parentPicker() const { return m_parentPicker; }
    /// The boxes of the match list as shown, in order.
    std::vector<QCheckBox*> matchBoxes() const;
    QPushButton* startButton() const { return m_start; }
    QProgressBar* progressBar() const { return m_bar; }
    /// The export menu of the header while a result is shown, else null.
    ExportMenu* exportMenu() const { return m_export; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* selectionColumn();
    void refresh();
    void showExports();
    void fillPickers();

    std::vector<DNAFileSummary> m_candidates;
    std::unique_ptr<PhasingModel> m_model;
    std::optional<std::filesystem::path> m_child;
    std::optional<std::filesystem::path> m_parent;
    SelectionRules::FileSet m_matches;

    QHBoxLayout* m_exportSlot;
    ExportMenu* m_export = nullptr;
    PhasingResultsPane* m_results;
    QComboBox* m_childPicker;
    QComboBox* m_parentPicker;
    QVBoxLayout* m_matchList;
    QPushButton* m_start;
    QProgressBar* m_bar;
};

} // namespace sorvid
