#include "views/shell/ShellWindows.h"

#include "engine/interpretation/MedicalAccess.h"
#include "platform/settings/Settings.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "views/content/HelpView.h"
#include "views/detail/PileupSheet.h"
#include "views/interpretation/MedicalView.h"
#include "views/interpretation/ReferenceDataView.h"
#include "views/kit/AppWindows.h"
#include "views/painter/ChromosomePainterView.h"
#include "views/privacy/SearchAllView.h"
#include "views/shell/AboutView.h"
#include "views/shell/OnboardingView.h"
#include "views/shell/SettingsView.h"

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
    : m_analyzer(analyzer)
{
}

void ShellWindows::about()
{
    kit::AppWindows::show(QStringLiteral("about"), "about", {}, QSize(480, 560), {},
                          [] { return framed(new AboutView, QSize(420, 500)); });
}

void ShellWindows::help()
{
    kit::AppWindows::show(QStringLiteral("help"), "help.title", {}, QSize(820, 760), {},
                          [] { return framed(new HelpView, QSize(680, 560)); });
}

void ShellWindows::settings(DNAFileAnalyzer& analyzer)
{
    kit::AppWindows::show(QStringLiteral("settings"), "settings.title", {}, QSize(640, 720), {},
                          [&analyzer] { return framed(new SettingsView(analyzer), QSize(520, 520)); });
}

void ShellWindows::onboarding()
{
    kit::AppWindows::show(QStringLiteral("onboarding"), "tour.show", {}, QSize(560, 440), {},
                          [] { return framed(new OnboardingView, QSize(480, 380)); });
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
                          [&analyzer] { return framed(new MedicalView(analyzer), QSize(980, 620)); });
}

void ShellWindows::search(DNAFileAnalyzer& analyzer)
{
    kit::AppWindows::show(QStringLiteral("search"), "search.title", {}, QSize(900, 680), {},
                          [&analyzer] { return framed(new SearchAllView(analyzer), QSize(760, 520)); });
}

void ShellWindows::referenceData()
{
    kit::AppWindows::show(QStringLiteral("refdata"), "refdata.title", {}, QSize(700, 760), {},
                          [] { return framed(new ReferenceDataView(Settings::shared()), QSize(620, 600)); });
}

QStringList ShellWindows::painterOwners(const std::vector<DNAFileSummary>& files)
{
    QStringList owners;
    for (const DNAFileSummary& file : files)
        if (!file.owner.isEmpty())
            owners.append(file.owner.normalized(QString::NormalizationForm_C));
    std::stable_sort(owners.begin(), owners.end(), [](const QString& a, const QString& b) {
        return std::lexicographical_compare(a.toUcs4().begin(), a.toUcs4().end(), b.toUcs4().begin(), b.toUcs4().end());
    });
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    return owners;
}

void ShellWindows::chromosomeMap(DNAFileAnalyzer& analyzer)
{
    kit::AppWindows::show(
        QStringLiteral("painter"), "painter.title", {}, QSize(1500, 1000), {},
        [owners = painterOwners(analyzer.overview().files)] { return new ChromosomePainterView(owners); });
}

} // namespace sorvid
