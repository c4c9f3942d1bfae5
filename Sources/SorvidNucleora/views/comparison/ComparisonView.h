#pragma once
// ComparisonView: the pane the main window shows instead of the file detail while the analyzer is in
// compare mode. Top to bottom: the title with the export menu and the PDF button of a finished result and
// the button that ends compare mode; the message of a failed PDF export; the cards of file 1 and file 2; the kind of
// comparison; one status area (the prompt to choose file 2 with the number of matching files, the progress, the error,
// or the result view of the result's kind); and the explanation of the kind of comparison. It holds no comparison
// logic: it reads the analyzer's compare state and redraws when it or the language changes.

#include "engine/comparison/FileComparisonResult.h"
#include "engine/foundation/DataFolderModel.h"
#include "views/comparison/ExportMenu.h"

#include <QPointer>
#include <QScrollArea>
#include <QUuid>

#include <filesystem>
#include <optional>

class QProgressBar;
class QFileDialog;
class QPushButton;
class QVBoxLayout;

namespace sorvid {

class DNAFileAnalyzer;

namespace kit {
class Label;
}

class ComparisonView : public QScrollArea {
    Q_OBJECT
public:
    explicit ComparisonView(DNAFileAnalyzer& analyzer, QWidget* parent = nullptr);

    /// What the status area shows, the first that applies.
    enum class Status { choosing, running, failed, done, empty };
    static Status status(const DNAFileAnalyzer& analyzer);
    Status shownStatus() const { return m_status; }

    /// The line under a file's name: owner, provider and product, those present, joined by " · ".
    static QString detailLine(const DNAFileSummary& file);

    /// The tables the export menu offers for a result: the summary, then the details when the result
    /// has them ("export.segments" for an autosomal result, "export.details" for the others).
    static std::vector<ExportMenu::Entry> exportTables(const FileComparisonResult& result, const DNAFileSummary& a,
                                                       const DNAFileSummary& b);

    /// The export menu of the header; only while a finished result is shown.
    ExportMenu* exportMenu() const { return m_exportMenu; }
    /// The PDF button of the header; only while a finished result is shown.
    QPushButton* pdfButton() const { return m_pdfButton; }
    /// Writes the report of the result shown to path, as the chooser of the PDF button does on confirmation.
    void writePDF(const std::filesystem::path& path);
    /// The message of the last failed PDF export. It belongs to the comparison it was made for: a new
    /// comparison or a later successful export removes it.
    const std::optional<QString>& pdfError() const { return m_pdfError; }
    /// The chooser of the PDF button while open; it closes when another pair is compared.
    QFileDialog* pdfChooser() const { return m_pdfChooser; }
    void savePDF();

    /// The result view shown in the status area, or nullptr.
    QWidget* resultView() const { return m_resultView; }

private:
    void rebuild();
    void refresh();
    QWidget* header();
    QString reportHTML() const;
    void showPDFOutcome(const std::optional<QString>& error);
    QWidget* fileCard(int number, const std::optional<DNAFileSummary>& file);
    QWidget* statusArea(Status status);
    QWidget* resultFor(Status status);

    DNAFileAnalyzer& m_analyzer;
    QVBoxLayout* m_column;
    Status m_status = Status::choosing;
    QProgressBar* m_progress = nullptr;
    kit::Label* m_percent = nullptr;
    QWidget* m_resultView = nullptr;
    ExportMenu* m_exportMenu = nullptr;
    QPushButton* m_pdfButton = nullptr;
    std::optional<QString> m_pdfError;
    QUuid m_pdfErrorRequest; ///< the comparison the PDF error belongs to
    QPointer<QFileDialog> m_pdfChooser;
    QUuid m_pdfChooserRequest; ///< the comparison the open chooser was opened for
};

} // namespace sorvid
