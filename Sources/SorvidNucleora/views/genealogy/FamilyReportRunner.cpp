#include "views/genealogy/FamilyReportRunner.h"

#include "engine/genealogy/ReportPDF.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/genealogy/FamilyReportChip.h"
#include "state/genealogy/FamilyReportProfiles.h"
#include "state/genealogy/PersonProfileStore.h"
#include "views/kit/Alert.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Buttons.h"
#include "views/kit/FileChooser.h"
#include "views/kit/PDFExport.h"
#include "views/kit/Text.h"

#include <QFileDialog>

#include <array>

namespace sorvid {

using namespace kit;

FamilyReportRunner::FamilyReportRunner(DNAFileAnalyzer& analyzer, QWidget* window)
    : QObject(window)
    , m_analyzer(analyzer)
    , m_window(window)
{
    connect(&analyzer, &DNAFileAnalyzer::reportOwnerChanged, this, &FamilyReportRunner::request);
}

void FamilyReportRunner::request()
{
    const std::optional<QString> owner = m_analyzer.reportOwner();
    if (!owner)
        return;
    AppWindows::close(QStringLiteral("persons"));
    if (m_running || m_chooser) {
        m_analyzer.setReportOwner(std::nullopt);
        return;
    }
    m_chooser = chooseSaveFile(m_window, FamilyReport::suggestedFileName(*owner), {QStringLiteral("PDF (*.pdf)")},
                               [this, owner = *owner](const std::filesystem::path& path) { write(owner, path); });
    m_chooser->setDefaultSuffix(QStringLiteral("pdf"));
    // A cancelled chooser ends the request; a confirmed one ends it when the report is written.
    connect(m_chooser, &QFileDialog::rejected, this, [this] { m_analyzer.setReportOwner(std::nullopt); });
}

void FamilyReportRunner::write(const QString& owner, const std::filesystem::path& path)
{
    if (m_running)
        return;
    m_running = true;
    m_task.start([owner, files = m_analyzer.overview().files](
                     const Progress&) { return FamilyReportChip::gather(owner, files); },
                 [this, owner, path](const Outcome<FamilyReport::Content>& outcome) { done(owner, path, outcome); });
}

void FamilyReportRunner::done(const QString& owner, const std::filesystem::path& path,
                              const Outcome<FamilyReport::Content>& outcome)
{
    m_running = false;
    if (!outcome.ok()) {
        if (!outcome.cancelled())
            showAlert(ShownText::failure(outcome.failure().message));
    } else {
        const AppLanguage language = Localization::shared().language();
        const FamilyReport::Content& content = outcome.value();
        const std::vector<DNAFileSummary>& files = m_analyzer.overview().files;
        const FamilyReport::Person person = FamilyReportProfiles::person(PersonProfileStore::shared(), owner);
        const FamilyReport::People people = FamilyReportProfiles::people(PersonProfileStore::shared(), owner, files);
        const std::optional<QString> error =
            writePDFReport([&] { return FamilyReport::html(owner, person, files, content, people, language); }, path);
        if (error) {
            showAlert(ShownText::failure(*error));
        } else if (!failureMessage(content, language).isEmpty()) {
            // The box may stay open across a change of language: it holds its text in every language.
            std::array<QString, allAppLanguages.size()> messages;
            for (AppLanguage each : allAppLanguages)
                messages[std::size_t(each)] = failureMessage(content, each);
            showAlert(ShownText([messages] { return messages[std::size_t(Localization::shared().language())]; }));
        }
    }
    m_analyzer.setReportOwner(std::nullopt);
    Q_EMIT finished();
}

QString FamilyReportRunner::failureMessage(const FamilyReport::Content& content, AppLanguage language)
{
    const QStringList lines = FamilyReport::failureLines(content, language);
    if (lines.isEmpty())
        return {};
    QString message = Localization::t("report.failuresLead", language);
    for (const QString& line : lines)
        message += QStringLiteral("\n\u2022 ") + line;
    return message;
}

void FamilyReportRunner::showAlert(const ShownText& message)
{
    delete m_alert;
    QMessageBox* alert = kit::alert(
        m_window, QMessageBox::Warning, [] { return t("report.title"); }, [message] { return message.text(); },
        QStringLiteral("reportAlert"));
    alert->setDefaultButton(kit::addButton(alert, "ok", QMessageBox::RejectRole));
    m_alert = alert;
    alert->open();
}

} // namespace sorvid
