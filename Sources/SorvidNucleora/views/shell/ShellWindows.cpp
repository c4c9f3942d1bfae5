#include "views/shell/ShellWindows.h"

#include "engine/interpretation/MedicalAccess.h"
#include "engine/painter/PainterStore.h"
#include "platform/settings/Settings.h"
#include "platform/text/TextUtil.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/privacy/SearchIndexKeeper.h"
#include "state/update/UpdateController.h"
#include "views/content/HelpView.h"
#include "views/detail/PileupSheet.h"
#include "views/genealogy/PersonsView.h"
#include "views/genealogy/UploadExportSheet.h"
#include "views/interpretation/MedicalView.h"
#include "views/interpretation/ReferenceDataView.h"
#include "views/kit/AppWindows.h"
#include "views/multicomparison/MultiComparisonView.h"
#include "views/multicomparison/PhasingView.h"
#include "views/painter/ChromosomePainterView.h"
#include "views/privacy/PrivacyCenterView.h"
#include "views/privacy/SearchAllView.h"
#include "views/shell/AboutView.h"
#include "views/shell/OnboardingView.h"
#include "views/shell/SettingsView.h"
#include "views/update/UpdateSheet.h"

namespace sorvid {

namespace {

/// content with a minimum size: the smallest the window can be made.
QWidget* framed(QWidget* content, QSize minimum)
{
    content->setMinimumSize(minimum);
    return content;
}

} // namespace

ShellWindows::ShellWindows(DNAFileAnalyzer& analyzer)
    : ShellWindows(analyzer, UpdateController::shared())
{
}

ShellWindows::ShellWindows(DNAFileAnalyzer& analyzer, UpdateController& updates)
    : m_analyzer(analyzer)
    , m_updates(updates)
{
}

void ShellWindows::about()
{
    kit::AppWindows::show(QStringLiteral("about"), "about", {}, QSize(480, 560), {},
                          [] { return framed(new AboutView, Smallest::about); });
}

void ShellWindows::help()
{
    kit::AppWindows::show(QStringLiteral("help"), "help.title", {}, QSize(820, 760), {},
                          [] { return framed(new HelpView, Smallest::help); });
}

void ShellWindows::settings(DNAFileAnalyzer& analyzer)
{
    UpdateController* updates = &m_updates;
    kit::AppWindows::show(QStringLiteral("settings"), "settings.title", {}, QSize(640, 720), {}, [&analyzer, updates] {
        return framed(new SettingsView(analyzer, *updates), Smallest::settings);
    });
}

void ShellWindows::onboarding()
{
    kit::AppWindows::show(QStringLiteral("onboarding"), "tour.show", {}, QSize(560, 440), {},
                          [] { return framed(new OnboardingView, Smallest::onboarding); });
}

void ShellWindows::pileup(const PileupRequest& request)
{
    openPileupWindow(request);
}

void ShellWindows::medical(DNAFileAnalyzer& analyzer)
{
    if (!MedicalAccess::isEnabled())
        return;
    kit::AppWindows::show(QStringLiteral("medical"), "med.title", {}, QSize(1200, 820), {},
                          [&analyzer] { return framed(new MedicalView(analyzer), Smallest::medical); });
}

void ShellWindows::search(DNAFileAnalyzer& analyzer)
{
    kit::AppWindows::show(QStringLiteral("search"), "search.title", {}, QSize(900, 680), {}, [&analyzer] {
        // The application's keeper, which follows the files also while the window is
        // closed; without one (a launcher on its own) the window keeps the index itself.
        SearchIndexKeeper* keeper = SearchIndexKeeper::installed();
        auto* view =
            keeper && &keeper->analyzer() == &analyzer ? new SearchAllView(*keeper) : new SearchAllView(analyzer);
        return framed(view, Smallest::search);
    });
}

void ShellWindows::privacy(DNAFileAnalyzer& analyzer)
{
    kit::AppWindows::show(QStringLiteral("privacy"), "privacy.title", {}, QSize(820, 800), {},
                          [&analyzer] { return framed(new PrivacyCenterView(analyzer), Smallest::privacy); });
}

void ShellWindows::referenceData()
{
    kit::AppWindows::show(QStringLiteral("refdata"), "refdata.title", {}, QSize(700, 760), {},
                          [] { return framed(new ReferenceDataView(Settings::shared()), Smallest::referenceData); });
}

void ShellWindows::multiComparison(DNAFileAnalyzer& analyzer)
{
    // The file list is taken once, when the window opens; an open window keeps its own.
    kit::AppWindows::show(QStringLiteral("multi"), "multi.title", {}, QSize(1200, 820), {}, [&analyzer] {
        return framed(new MultiComparisonView(analyzer.overview().files), Smallest::multi);
    });
}

void ShellWindows::phasing(DNAFileAnalyzer& analyzer)
{
    kit::AppWindows::show(QStringLiteral("phasing"), "phase.title", {}, QSize(1200, 800), {}, [&analyzer] {
        // the phasing transfer writes into the maps of these people
        ChromosomePainter::setKnownOwners(painterOwners(analyzer.overview().files));
        return framed(new PhasingView(analyzer.overview().files), Smallest::phasing);
    });
}

QStringList ShellWindows::painterOwners(const std::vector<DNAFileSummary>& files)
{
    QStringList owners;
    for (const DNAFileSummary& file : files)
        if (!file.owner.isEmpty())
            owners.append(file.owner.normalized(QString::NormalizationForm_C));
    std::stable_sort(owners.begin(), owners.end(), naturalLess);
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    return owners;
}

void ShellWindows::chromosomeMap(DNAFileAnalyzer& analyzer)
{
    kit::AppWindows::show(QStringLiteral("painter"), "painter.title", {}, QSize(1500, 1000), {},
                          [owners = painterOwners(analyzer.overview().files)] {
                              ChromosomePainter::setKnownOwners(owners);
                              return new ChromosomePainterView(owners);
                          });
}

void ShellWindows::updates()
{
    // However the window closes, the controller's request to show it ends, and so does a preparation
    // that runs: nobody would see it finish.
    UpdateController* controller = &m_updates;
    const auto cleanUp = [controller] {
        controller->setShowSheet(false);
        if (controller->isPreparing())
            controller->cancel();
    };
    kit::AppWindows::show(QStringLiteral("updates"), "checkUpdates", {}, QSize(540, 420), cleanUp,
                          [controller] { return framed(new UpdateSheet(*controller), Smallest::updates); });
}

void ShellWindows::persons(DNAFileAnalyzer& analyzer)
{
    kit::AppWindows::show(QStringLiteral("persons"), "person.title", {}, QSize(900, 760), {},
                          [&analyzer] { return framed(new PersonsView(analyzer), Smallest::persons); });
}

void ShellWindows::uploadExport(const DNAFileSummary& file)
{
    kit::AppWindows::show(QStringLiteral("upload.") + QString::fromStdString(file.url.string()), "upload.title",
                          file.name, QSize(580, 480), {}, [file] { return new UploadExportSheet(file); });
}

} // namespace sorvid
