#pragma once
// The multi-person comparison window: the user ticks one autosomal file for each of 2 to 12 people,
// confirms the build each is read in, starts a comparison of every pair with triangulation, follows or
// cancels it, and reads and exports the result (MultiResultsPane). The file list is the one given when the
// window opened; the ticks and builds are window state, stored nowhere. Any change of them cancels a run
// and clears the result shown, so that no result of another selection stays on screen. Closing the window
// cancels its run. Main thread only.

#include "state/multicomparison/MultiComparisonModel.h"
#include "state/multicomparison/SelectionRules.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QHBoxLayout;
class QVBoxLayout;

namespace sorvid {

namespace kit {
class Label;
} // namespace kit

class ExportMenu;
class MultiResultsPane;

class MultiComparisonView : public QWidget {
    Q_OBJECT
public:
    explicit MultiComparisonView(std::vector<DNAFileSummary> files,
                                 MultiComparisonModel::Engine engine = MultiComparisonModel::installedEngine(),
                                 QWidget* parent = nullptr);
    ~MultiComparisonView() override;

    MultiComparisonModel& model() { return *m_model; }
    MultiResultsPane* results() const { return m_results; }
    const SelectionRules::FileSet& selected() const { return m_selected; }

    /// What the row of a file does when its box or build picker is switched; the controls call these.
    void setTicked(const std::filesystem::path& id, bool on);
    void chooseBuild(const std::filesystem::path& id, std::optional<GenomeBuild> build);
    /// The start button's action.
    void start();

    QCheckBox* checkBox(const std::filesystem::path& id) const;
    QComboBox* buildPicker(const std::filesystem::path& id) const;
    QPushButton* startButton() const { return m_start; }
    QPushButton* cancelButton() const { return m_cancel; }
    /// The export menu of the header while a result is shown, else null.
    ExportMenu* exportMenu() const { return m_export; }
    /// The counter line or, during a run, the progress line.
    QString statusLine() const;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    struct FileRow;
    QWidget* selectionPane();
    QWidget* footer();
    void changedSelection();
    void refresh();
    void showExports();

    std::vector<DNAFileSummary> m_candidates;
    std::unique_ptr<MultiComparisonModel> m_model;
    SelectionRules::FileSet m_selected;
    SelectionRules::BuildChoices m_builds;
    std::vector<std::unique_ptr<FileRow>> m_rows;

    QHBoxLayout* m_exportSlot;
    ExportMenu* m_export = nullptr;
    MultiResultsPane* m_results;
    QStackedWidget* m_footer;
    QProgressBar* m_bar;
    kit::Label* m_progressLine;
    QPushButton* m_cancel;
    kit::Label* m_counter;
    QPushButton* m_start;
};

} // namespace sorvid
