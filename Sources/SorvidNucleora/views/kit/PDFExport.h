#pragma once
// The save step of every PDF report: the save chooser for a PDF with the suggested name, then the
// document built and written through ReportPDF, and the new file shown in the file manager. The HTML is
// built only once a destination is confirmed; a cancelled chooser does nothing.
//
// The caller shows the outcome: finished runs after every write, with the error's description when it
// failed and nullopt when the file was written, so that a message of an earlier failure can go away.

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

namespace sorvid::kit {

using PDFFinished = std::function<void(const std::optional<QString>& error)>;

/// Opens the chooser over owner's window; on confirmation runs writePDFReport with the chosen file.
QFileDialog* savePDFReport(QWidget* owner, const QString& suggestedName, std::function<QString()> html,
                           PDFFinished finished);

/// Builds the document, writes it to path and reveals it; the error's description on failure (as the engine
/// wrote it: show it with failureRow or localizedFailure), else nullopt.
std::optional<QString> writePDFReport(const std::function<QString()>& html, const std::filesystem::path& path);

/// Shows a written report; tests replace it to see what would be shown.
void setReportRevealer(std::function<void(const std::filesystem::path&)> revealer);

} // namespace sorvid::kit
