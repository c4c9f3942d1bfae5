#include "views/shell/SorvidApplication.h"

#include "engine/content/Localization.h"
#include "engine/coordinates/LiftOverStore.h"
#include "platform/settings/Settings.h"
#include "platform/tasks/TaskPool.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "views/detail/GenomicDetailView.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Windows.h"
#include "views/shell/Branding.h"
#include "views/shell/MainWindow.h"
#include "views/shell/ShellWindows.h"

#include <QApplication>

namespace sorvid {

DetailRules::Lifter liftOverStoreLifter()
{
    return [](const QString& chromosome, std::int64_t position,
              GenomeBuild source) -> std::optional<DetailRules::LiftedPosition> {
        const auto lifted = LiftOverStore::shared().lift(chromosome, position, source);
        if (!lifted)
            return std::nullopt;
        return DetailRules::LiftedPosition{lifted->chromosome, lifted->position};
    };
}

SorvidNucleoraApp::SorvidNucleoraApp()
    : m_analyzer(std::make_unique<DNAFileAnalyzer>(Settings::shared()))
    , m_windows(std::make_unique<ShellWindows>(*m_analyzer))
{
    Localization::shared();
    kit::Windows::install(m_windows.get());
    QApplication::setWindowIcon(SorvidBranding::logo());
    GenomicDetailView::setDefaultLifter(liftOverStoreLifter());
    m_main = std::make_unique<MainWindow>(*m_analyzer);
}

SorvidNucleoraApp::~SorvidNucleoraApp()
{
    shutDown();
}

void SorvidNucleoraApp::showMainWindow()
{
    m_main->show();
}

void SorvidNucleoraApp::shutDown()
{
    if (!m_analyzer)
        return;
    // Windows first (they remember their frames as they close and hold the analyzer), then the analyzer:
    // its tasks request the stop of their runs as they go. Readers and scanners poll that stop, so the wait
    // for the pool ends promptly even in the middle of a large file.
    for (const QString& id : kit::AppWindows::openIds())
        kit::AppWindows::close(id);
    if (m_main)
        m_main->close();
    m_main.reset();
    m_analyzer->cancelLoading();
    kit::Windows::install(nullptr);
    m_windows.reset();
    m_analyzer.reset();
    waitForBackgroundJobs();
}

} // namespace sorvid
