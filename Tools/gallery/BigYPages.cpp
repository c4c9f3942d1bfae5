// The Big Y dataset card and the Big Y match list in the detail pane, on the sample family's Lukas: the card
// before a check, its report in both modes, a second check that failed, the hint of a folder with two kits,
// and the match list with a match selected and a note on it. The note goes into the gallery's own support
// folder, never into the user's.

#include "Gallery.h"
#include "platform/settings/Settings.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "views/bigy/BigYDatasetCard.h"
#include "views/bigy/BigYReportView.h"
#include "views/bigy/MatchListView.h"
#include "views/detail/GenomicDetailView.h"
#include "views/kit/Text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

#include <fstream>
#include <functional>

namespace sorvid::gallery {

namespace {

namespace fs = std::filesystem;

constexpr const char* lukasVCF = "B100211_BigY_Variants_20230827.vcf";
constexpr const char* lukasMatches = "B100211_BigY_Matches_20230827.csv";

bool waitFor(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 30000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return condition();
}

/// The detail pane of one file of a folder, with an analyzer and settings of its own, so that the folder is
/// never remembered as the user's data folder.
class BigYPane : public QWidget {
public:
    BigYPane(const fs::path& folder, const char* fileName)
        : m_settings(m_home.filePath(QStringLiteral("settings.ini")).toStdString())
        , m_analyzer(m_settings)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        if (folder.empty() || !fs::is_directory(folder)) {
            layout->addWidget(new kit::Label(QStringLiteral("--data is needed for this page")));
            return;
        }
        m_analyzer.load(folder);
        waitFor([this] { return !m_analyzer.isLoading() && !m_analyzer.overview().files.empty(); });
        for (const DNAFileSummary& file : m_analyzer.overview().files)
            if (file.name == QString::fromUtf8(fileName)) {
                m_file = file;
                m_analyzer.select(file.url);
                m_pane = new GenomicDetailView(file, m_analyzer);
                layout->addWidget(m_pane);
                return;
            }
        layout->addWidget(new kit::Label(QStringLiteral("no such file in the sample family")));
    }

    GenomicDetailView* pane() const { return m_pane; }
    BigYDatasetCard* card() const { return m_pane ? m_pane->bigYDatasetCard() : nullptr; }

    /// Runs the card's check and waits for its end.
    void check()
    {
        if (!card())
            return;
        card()->run();
        waitFor([this] { return !card()->isRunning(); });
    }

    /// Loads the file into the pane and waits until its content shows.
    void load()
    {
        if (!m_pane)
            return;
        m_analyzer.loadFile(m_file);
        waitFor([this] { return m_pane->loadSlot() == GenomicDetailView::LoadSlot::content; });
    }

private:
    QTemporaryDir m_home;
    Settings m_settings;
    DNAFileAnalyzer m_analyzer;
    DNAFileSummary m_file;
    GenomicDetailView* m_pane = nullptr;
};

/// folder, holding a copy of Lukas's Big Y files that the page may change; empty without the family.
fs::path copyOfLukas(const fs::path& family, const fs::path& folder)
{
    const fs::path lukas = family / "Lukas";
    if (family.empty() || !fs::is_directory(lukas))
        return {};
    fs::create_directories(folder / "Lukas");
    for (const auto& entry : fs::directory_iterator(lukas))
        if (entry.path().filename().string().find("BigY") != std::string::npos)
            fs::copy_file(entry.path(), folder / "Lukas" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    return folder;
}

fs::path scratchFolder()
{
    static QTemporaryDir folder;
    return folder.path().toStdString();
}

QWidget* cardIdle(const Context& context)
{
    return new BigYPane(context.dataFolder, lukasVCF);
}

QWidget* reportExplained(const Context& context)
{
    auto* page = new BigYPane(context.dataFolder, lukasVCF);
    page->check();
    return page;
}

QWidget* reportFigures(const Context& context)
{
    auto* page = new BigYPane(context.dataFolder, lukasVCF);
    page->check();
    if (page->card() && page->card()->reportView())
        page->card()->reportView()->setShowNumbers(true);
    return page;
}

/// A second check after the VCF was taken away: the earlier report stays, with the error under it.
QWidget* checkFailed(const Context& context)
{
    const fs::path folder = copyOfLukas(context.dataFolder, scratchFolder() / "failed");
    auto* page = new BigYPane(folder, lukasVCF);
    page->check();
    if (!folder.empty())
        fs::remove(folder / "Lukas" / lukasVCF);
    page->check();
    return page;
}

/// A PDF export that could not be written: the message under the report until a later export succeeds.
QWidget* pdfFailed(const Context& context)
{
    auto* page = new BigYPane(context.dataFolder, lukasVCF);
    page->check();
    if (page->card() && page->card()->report())
        page->card()->writePDF(scratchFolder() / "no-such-folder" / "Sorvid-BigY.pdf");
    return page;
}

/// Region files of two kits in one man's folder, and one without a kit number, which cannot be assigned.
QWidget* ambiguousKit(const Context&)
{
    const fs::path folder = scratchFolder() / "ambiguous" / "Max";
    fs::create_directories(folder);
    for (const char* name : {"B100301_BigY_Regions_20240101.bed", "B100302_BigY_Regions_20240301.bed", "regions.bed"})
        std::ofstream(folder / name) << "chrY\t2781479\t2781600\nchrY\t2800000\t2812000\n";
    return new BigYPane(folder.parent_path(), "regions.bed");
}

QWidget* matchList(const Context& context)
{
    useOwnSupportFolder();
    auto* page = new BigYPane(context.dataFolder, lukasMatches);
    page->load();
    if (MatchListView* list = page->pane() ? page->pane()->matchList() : nullptr) {
        list->select(0);
        if (list->noteEditor())
            list->noteEditor()->setPlainText(QStringLiteral("Wrote to him in March; his line comes from Zeeland."));
        list->select(1);
    }
    return page;
}

} // namespace

SORVID_GALLERY_PAGE("bigy-card-idle", 900, 1500, cardIdle);
SORVID_GALLERY_PAGE("bigy-report-explained", 900, 3000, reportExplained);
SORVID_GALLERY_PAGE("bigy-report-figures", 900, 3400, reportFigures);
SORVID_GALLERY_PAGE("bigy-check-failed", 900, 3000, checkFailed);
SORVID_GALLERY_PAGE("bigy-pdf-failed", 900, 3000, pdfFailed);
SORVID_GALLERY_PAGE("bigy-ambiguous-kit", 900, 1200, ambiguousKit);
SORVID_GALLERY_PAGE("bigy-match-list", 900, 2600, matchList);

} // namespace sorvid::gallery
