// The persons window and its cards in each of their states, on the invented sample family with its
// tree: nobody in the data folder, nobody chosen, a person without a tree, the tree searched, a linked
// person with the tree check run, one linked person only, a failed tree import; and the upload
// conversion before, after and refusing. Every page has stores and a tree model of its own.

#include "Gallery.h"
#include "engine/genealogy/GedcomStore.h"
#include "engine/genealogy/TreeLink.h"
#include "platform/settings/Settings.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Error.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/genealogy/GedcomModel.h"
#include "state/genealogy/PersonProfileStore.h"
#include "views/genealogy/GedcomLinkCard.h"
#include "views/genealogy/PersonsView.h"
#include "views/genealogy/TreeCheckCard.h"
#include "views/genealogy/UploadExportSheet.h"
#include "views/shell/ShellWindows.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <fstream>
#include <thread>

namespace sorvid::gallery {

namespace {

namespace fs = std::filesystem;

/// The sample family, written once by the sample tool beside the gallery.
fs::path family()
{
    static const fs::path folder = [] {
        const fs::path out = temporaryFolder("people-family") / "data";
        QProcess::execute(QCoreApplication::applicationDirPath() + QStringLiteral("/sorvid-sample"),
                          {QStringLiteral("--seed"), QStringLiteral("5"), QStringLiteral("--size"),
                           QStringLiteral("small"), QStringLiteral("--out"), QString::fromStdString(out.string())});
        return out;
    }();
    return folder;
}

QString treeID(const QString& person)
{
    std::ifstream in(family() / "truth.json", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const QJsonObject truth = QJsonDocument::fromJson(QByteArray::fromStdString(bytes)).object();
    return truth[u"tree"][u"ids"][person][u"gedcom"].toString();
}

enum class Tree { none, sample, broken };

/// The persons window over its own analyzer, profiles and tree model.
class PersonsPage : public QWidget {
public:
    PersonsPage(const fs::path& folder, Tree tree, const QStringList& linked, const QString& chosen,
                bool swapJonasAndViktor = false)
        : m_home(temporaryFolder("people-" + std::to_string(++s_pages)))
        , m_settings(m_home / "settings.ini")
        , m_analyzer(m_settings)
        , m_profiles(m_home / "people.json")
    {
        useOwnSupportFolder();
        GedcomStore::remove(); // no tree of an earlier page
        m_model = std::make_unique<GedcomModel>();
        waitFor([this] { return !m_model->busy(); });
        if (tree != Tree::none) {
            fs::path file = family() / "family-tree.ged";
            if (tree == Tree::broken) {
                file = m_home / "notes.ged";
                writeText(file, "Family notes\nnot a tree\n");
            } else {
                m_model->importFile(file);
                waitFor([this] { return !m_model->busy(); });
                file.clear();
            }
            if (!file.empty()) {
                m_model->importFile(file);
                waitFor([this] { return !m_model->busy(); });
            }
        }
        for (const QString& person : linked) {
            PersonProfile profile = m_profiles.stored(person);
            QString individual = person;
            if (swapJonasAndViktor && (person == QLatin1String("Jonas") || person == QLatin1String("Viktor")))
                individual = person == QLatin1String("Jonas") ? QStringLiteral("Viktor") : QStringLiteral("Jonas");
            if (const auto loaded = m_model->tree(); loaded && loaded->individuals.contains(treeID(individual)))
                profile = TreeLink::link(profile, loaded->individuals.value(treeID(individual)), person);
            else
                profile.gedcomID = treeID(individual);
            m_profiles.setProfile(person, profile);
        }
        if (!folder.empty()) {
            m_analyzer.load(folder);
            waitFor([this] { return !m_analyzer.isLoading() && !m_analyzer.overview().files.empty(); });
        }
        m_view = new PersonsView(m_analyzer, m_profiles, *m_model);
        setMinimumSize(ShellWindows::Smallest::persons);
        m_view->checkCard()->setProviders({}, {});
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        if (!chosen.isEmpty())
            m_view->select(chosen);
    }
    ~PersonsPage() override
    {
        delete m_view;
        GedcomStore::remove();
    }

    PersonsView* view() const { return m_view; }

    /// Runs the tree check and waits for its rows.
    void runCheck()
    {
        m_view->checkCard()->run();
        waitFor([this] { return !m_view->checkCard()->running(); });
    }

    /// Scrolls the detail column so that widget stands at the top.
    void scrollTo(QWidget* widget)
    {
        QTimer::singleShot(100, this, [this, widget] {
            if (auto* scroll = m_view->findChild<QScrollArea*>())
                scroll->verticalScrollBar()->setValue(widget->mapTo(scroll->widget(), QPoint()).y() - 8);
        });
    }

private:
    static inline int s_pages = 0;
    fs::path m_home;
    Settings m_settings;
    DNAFileAnalyzer m_analyzer;
    PersonProfileStore m_profiles;
    std::unique_ptr<GedcomModel> m_model;
    PersonsView* m_view = nullptr;
};

const QStringList everyone{QStringLiteral("Heinrich"), QStringLiteral("Margarete"), QStringLiteral("Peter"),
                           QStringLiteral("Claire"),   QStringLiteral("Jonas"),     QStringLiteral("Emma"),
                           QStringLiteral("Lea"),      QStringLiteral("Noah"),      QStringLiteral("Viktor")};

QWidget* nobody(const Context&)
{
    return new PersonsPage(temporaryFolder("people-empty"), Tree::none, {}, {});
}

QWidget* choose(const Context&)
{
    return new PersonsPage(family(), Tree::none, {}, {});
}

QWidget* withoutTree(const Context&)
{
    auto* page = new PersonsPage(family(), Tree::none, {}, QStringLiteral("Jonas"));
    page->scrollTo(page->view()->linkCard());
    return page;
}

QWidget* profile(const Context&)
{
    return new PersonsPage(family(), Tree::sample, {QStringLiteral("Jonas")}, QStringLiteral("Jonas"));
}

QWidget* search(const Context&)
{
    auto* page = new PersonsPage(family(), Tree::sample, {}, QStringLiteral("Emma"));
    page->view()->linkCard()->searchField()->setText(QStringLiteral("Berger"));
    page->scrollTo(page->view()->linkCard());
    return page;
}

QWidget* linkedAndChecked(const Context&)
{
    auto* page = new PersonsPage(family(), Tree::sample, everyone, QStringLiteral("Jonas"));
    page->runCheck();
    page->scrollTo(page->view()->linkCard());
    return page;
}

QWidget* checkRunning(const Context&)
{
    // The files are read by a reader that waits until the page goes, so the picture shows the check
    // under way, the rows of the run before still in view.
    auto* page = new PersonsPage(family(), Tree::sample, everyone, QStringLiteral("Jonas"));
    page->runCheck();
    page->view()->checkCard()->setLoader([](const DNAFileSummary&, bool) -> AutosomalComparer::Genotypes {
        while (!jobCancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        throw TaskCancelled();
    });
    page->view()->checkCard()->run();
    page->scrollTo(page->view()->checkCard());
    return page;
}

QWidget* checkRows(const Context&)
{
    // Jonas's and Viktor's samples exchanged: the check flags every pair of the swapped sample.
    auto* page = new PersonsPage(family(), Tree::sample, everyone, QStringLiteral("Viktor"), true);
    page->runCheck();
    page->scrollTo(page->view()->checkCard());
    return page;
}

QWidget* smallest(const Context&)
{
    auto* page = new PersonsPage(family(), Tree::sample, everyone, QStringLiteral("Jonas"));
    page->runCheck();
    page->scrollTo(page->view()->checkCard());
    return page;
}

QWidget* needTwo(const Context&)
{
    auto* page = new PersonsPage(family(), Tree::sample, {QStringLiteral("Lea")}, QStringLiteral("Lea"));
    page->scrollTo(page->view()->linkCard());
    return page;
}

QWidget* importFailed(const Context&)
{
    auto* page = new PersonsPage(family(), Tree::broken, {}, QStringLiteral("Noah"));
    page->scrollTo(page->view()->linkCard());
    return page;
}

DNAFileSummary chipSummary(std::optional<QString> build = std::nullopt)
{
    fs::path file;
    for (const auto& entry : fs::directory_iterator(family() / "Lea"))
        if (entry.path().extension() == ".txt")
            file = entry.path();
    DNAFileSummary summary;
    summary.url = summary.id = file;
    summary.name = QString::fromStdString(file.filename().string());
    summary.kind = DNAFileKind::autosomal;
    summary.owner = QStringLiteral("Lea");
    summary.provenance.referenceBuild = std::move(build);
    return summary;
}

QWidget* uploadStart(const Context&)
{
    return new UploadExportSheet(chipSummary(QStringLiteral("GRCh37 (hg19)")));
}

QWidget* uploadDone(const Context&)
{
    auto* sheet = new UploadExportSheet(chipSummary());
    sheet->setFormat(UploadFormat::ftdna);
    sheet->exportTo(temporaryFolder("people-upload") / "Lea-ftdna.csv");
    waitFor([sheet] { return !sheet->busy(); });
    return sheet;
}

QWidget* uploadSameFile(const Context&)
{
    auto* sheet = new UploadExportSheet(chipSummary());
    sheet->setFormat(UploadFormat::ancestry);
    sheet->exportTo(chipSummary().url);
    waitFor([sheet] { return !sheet->busy(); });
    return sheet;
}

QWidget* uploadRefused(const Context&)
{
    return new UploadExportSheet(chipSummary(QStringLiteral("GRCh38 (hg38)")));
}

} // namespace

SORVID_GALLERY_PAGE("persons-nobody", 900, 760, nobody);
SORVID_GALLERY_PAGE("persons-choose", 900, 760, choose);
SORVID_GALLERY_PAGE("persons-profile", 900, 760, profile);
SORVID_GALLERY_PAGE("persons-notree", 900, 760, withoutTree);
SORVID_GALLERY_PAGE("persons-search", 900, 760, search);
SORVID_GALLERY_PAGE("persons-linked-checked", 900, 760, linkedAndChecked);
SORVID_GALLERY_PAGE("persons-check-swapped", 900, 760, checkRows);
SORVID_GALLERY_PAGE("persons-check-running", 900, 760, checkRunning);
SORVID_GALLERY_PAGE("persons-needtwo", 900, 760, needTwo);
SORVID_GALLERY_PAGE("persons-import-failed", 900, 760, importFailed);
SORVID_GALLERY_PAGE("persons-smallest", 780, 600, smallest);
SORVID_GALLERY_PAGE("upload-start", 580, 480, uploadStart);
SORVID_GALLERY_PAGE("upload-done", 580, 480, uploadDone);
SORVID_GALLERY_PAGE("upload-samefile", 580, 480, uploadSameFile);
SORVID_GALLERY_PAGE("upload-refused", 580, 480, uploadRefused);

} // namespace sorvid::gallery
