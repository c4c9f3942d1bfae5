#include "views/shell/SorvidApplication.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "engine/coordinates/LiftOverStore.h"
#include "platform/settings/Settings.h"
#include "platform/tasks/TaskPool.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/painter/ChromosomeMapSink.h"
#include "state/privacy/SearchIndexKeeper.h"
#include "state/update/UpdateController.h"
#include "views/detail/GenomicDetailView.h"
#include "views/kit/Alert.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Text.h"
#include "views/kit/Windows.h"
#include "views/shell/Branding.h"
#include "views/shell/MainWindow.h"
#include "views/shell/ShellWindows.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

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

namespace {

/// Qt's own texts (the buttons and labels of its dialogs) in the application's language, where the system
/// has Qt's translations; without them they stay English.
void followLanguageInQtTexts()
{
    static QTranslator* translator = nullptr;
    static bool following = false;
    if (following)
        return;
    following = true;
    const auto load = [] {
        if (translator) {
            QApplication::removeTranslator(translator);
            delete translator;
            translator = nullptr;
        }
        auto* next = new QTranslator;
        if (next->load(QStringLiteral("qtbase_") + rawValue(Localization::shared().language()),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            translator = next;
            QApplication::installTranslator(translator);
        } else {
            delete next;
        }
    };
    load();
    QObject::connect(&Localization::shared(), &Localization::languageChanged, qApp, load);
}

} // namespace

SorvidNucleoraApp::SorvidNucleoraApp()
    : m_analyzer(std::make_unique<DNAFileAnalyzer>(Settings::shared()))
    , m_searchIndex(std::make_unique<SearchIndexKeeper>(*m_analyzer, SearchIndexStore::shared()))
    , m_windows(std::make_unique<ShellWindows>(*m_analyzer))
    , m_chromosomeMaps(std::make_unique<ChromosomeMapSink>())
{
    Localization::shared();
    followLanguageInQtTexts();
    kit::Windows::install(m_windows.get());
    PhasedSegmentSink::install(m_chromosomeMaps.get());
    SearchIndexKeeper::install(m_searchIndex.get());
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
    // What the updater left of the last installation, and the launch check; the main window opens the
    // update window when it is first shown if the controller asks for it.
    UpdateController::shared().handleLaunch();
    m_main->show();
    // A damaged settings file was copied aside when it was first read; the person hears of it once.
    if (const auto& damage = Settings::shared().damage()) {
        QMessageBox* alert = kit::alert(
            m_main.get(), QMessageBox::Warning, [] { return t("settings.title"); },
            [damage = *damage] { return localizedFailure(damage); }, QStringLiteral("settingsDamagedAlert"));
        alert->setDefaultButton(kit::addButton(alert, "ok", QMessageBox::AcceptRole));
        alert->open();
    }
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
    UpdateController::shared().stopWork();
    kit::Windows::install(nullptr);
    PhasedSegmentSink::install(nullptr);
    m_searchIndex->stopWork();
    SearchIndexKeeper::install(nullptr);
    m_windows.reset();
    m_searchIndex.reset();
    m_analyzer.reset();
    waitForBackgroundJobs();
}

} // namespace sorvid
