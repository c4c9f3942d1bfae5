#include "views/kit/PDFExport.h"

#include "engine/genealogy/ReportPDF.h"
#include "platform/tasks/Error.h"
#include "views/kit/FileChooser.h"
#include "views/kit/Reveal.h"

#include <QFileDialog>

namespace sorvid::kit {

namespace {

std::function<void(const std::filesystem::path&)>& revealer()
{
    static std::function<void(const std::filesystem::path&)> reveal = [](const std::filesystem::path& path) {
        revealInFileManager(path);
    };
    return reveal;
}

} // namespace

void setReportRevealer(std::function<void(const std::filesystem::path&)> reveal)
{
    revealer() = std::move(reveal);
}

std::optional<QString> writePDFReport(const std::function<QString()>& html, const std::filesystem::path& path)
{
    try {
        ReportPDF::write(html(), path);
    } catch (const Error& error) {
        return error.description();
    }
    revealer()(path);
    return std::nullopt;
}

QFileDialog* savePDFReport(QWidget* owner, const QString& suggestedName, std::function<QString()> html,
                           PDFFinished finished)
{
    QFileDialog* dialog =
        chooseSaveFile(owner, suggestedName, {QStringLiteral("PDF (*.pdf)")},
                       [html = std::move(html), finished = std::move(finished)](const std::filesystem::path& path) {
                           finished(writePDFReport(html, path));
                       });
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    return dialog;
}

} // namespace sorvid::kit
