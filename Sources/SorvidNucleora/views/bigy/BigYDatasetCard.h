#pragma once
// BigYDatasetCard treats the selected file as one part of a man's Big Y download. It gathers his other files
// of the same kit from the data folder's list (never from the disk), shows which of the nine parts were
// found, checks them against each other on request with a progress bar, and shows the report through
// BigYReportView. When the man's folder holds the files of several kits and this file cannot be given one,
// it shows only a hint; for every other file it shows nothing and takes no room.
//
// The dataset is worked out again whenever the folder's list or the file changes. A check belongs to the
// dataset it was started for: when the dataset changes, the report is dropped and a check still running is
// stopped, so that its result can never show under the files of another kit or man. The last error of a
// check stays until the next check starts.
//
// Below a report stand the rerun button, the PDF button and, when the report has matches, the switch that
// lets the PDF name them ("sorvid_bigy_pdfNames"). The message of a failed PDF export stays until a later
// export succeeds, the next check starts or the dataset changes.

#include "engine/bigy/BigYReport.h"
#include "engine/foundation/DataFolderModel.h"
#include "platform/tasks/LatestTask.h"

#include <QWidget>

#include <filesystem>
#include <optional>

class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace sorvid {

class BigYReportView;
class DNAFileAnalyzer;

namespace kit {
class CardBox;
class ExplainBox;
} // namespace kit

class BigYDatasetCard : public QWidget {
    Q_OBJECT
public:
    BigYDatasetCard(const DNAFileSummary& file, DNAFileAnalyzer& analyzer, QWidget* parent = nullptr);

    /// Shows another file; the report stays when the file belongs to the same dataset.
    void setFile(const DNAFileSummary& file);
    const DNAFileSummary& file() const { return m_file; }

    enum class Shows { nothing, ambiguousKit, card };
    Shows shows() const { return m_shows; }
    const std::optional<BigYDatasetFiles>& dataset() const { return m_dataset; }
    const std::optional<BigYReport>& report() const { return m_report; }
    bool isRunning() const { return m_running; }
    double progress() const { return m_progress; }
    const std::optional<QString>& error() const { return m_error; }

    /// Starts the check of the dataset shown, as the run and rerun buttons do.
    void run();

    kit::CardBox* card() const { return m_card; }
    /// The run button while idle without a report, the rerun button while a report is shown; else nullptr.
    QPushButton* runButton() const { return m_runButton; }
    BigYReportView* reportView() const { return m_reportView; }
    /// The PDF button while a report is shown, else nullptr.
    QPushButton* pdfButton() const { return m_pdfButton; }
    /// Writes the PDF of the report shown to path, as the chooser of the PDF button does on confirmation.
    void writePDF(const std::filesystem::path& path);
    const std::optional<QString>& pdfError() const { return m_pdfError; }
    QProgressBar* progressBar() const { return m_bar; }
    /// The chips of the parts in their order, each named by its label.
    QWidget* components() const { return m_components; }

Q_SIGNALS:
    /// What the card shows changed between nothing, the hint and the card.
    void showsChanged();

private:
    void refresh();
    void showComponents();
    void showState();
    void savePDF();
    QString reportHTML() const;
    void showPDFOutcome(const std::optional<QString>& error);

    DNAFileSummary m_file;
    DNAFileAnalyzer& m_analyzer;
    Shows m_shows = Shows::nothing;
    std::optional<BigYDatasetFiles> m_dataset;
    bool m_datasetKnown = false;
    std::optional<BigYReport> m_report;
    bool m_running = false;
    double m_progress = 0;
    std::optional<QString> m_error;
    LatestTask<BigYReport> m_task;

    QVBoxLayout* m_layout;
    kit::ExplainBox* m_hint = nullptr;
    kit::CardBox* m_card = nullptr;
    QVBoxLayout* m_componentSlot = nullptr;
    QVBoxLayout* m_stateSlot = nullptr;
    QVBoxLayout* m_errorSlot = nullptr;
    QWidget* m_components = nullptr;
    QPushButton* m_runButton = nullptr;
    QProgressBar* m_bar = nullptr;
    BigYReportView* m_reportView = nullptr;
    QPushButton* m_pdfButton = nullptr;
    std::optional<QString> m_pdfError;
};

} // namespace sorvid
