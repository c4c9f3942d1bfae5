// The search window in each of its states on an invented family of four: before a search, while the
// index is built (held halfway), hits for everyone, no hits, and the notice of a damaged index that was
// started anew. Every page has an analyzer, a data folder and an index of its own.

#include "Gallery.h"
#include "platform/settings/Settings.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/TaskPool.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/privacy/SearchModel.h"
#include "views/kit/Browsing.h"
#include "views/kit/Table.h"
#include "views/privacy/SearchAllView.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <atomic>
#include <chrono>
#include <thread>

namespace sorvid::gallery {

namespace {

namespace fs = std::filesystem;

std::string chip(const char* genotypes, int markers)
{
    std::string text = "rsid,chromosome,position,genotype\n";
    for (int i = 0; i < markers; ++i) {
        const char a = genotypes[(2 * i) % 8];
        const char b = genotypes[(2 * i + 1) % 8];
        text += "rs" + std::to_string(4477212 + i) + "," + std::to_string(1 + i % 22) + ","
              + std::to_string(752566 + 1733 * i) + "," + a + b + "\n";
    }
    return text;
}

void writeFamily(const fs::path& data)
{
    writeText(data / "Anna Weber/genome_Anna_Weber.csv", chip("AGAACCGT", 400));
    writeText(data / "Bruno Weber/genome_Bruno_Weber.csv", chip("GGAGCTTT", 400));
    writeText(data / "Bruno Weber/Y-STR_Bruno.csv",
              "Kit,DYS393,DYS390,DYS19,DYS391,DYS385,DYS426,DYS388\n1,13,24,14,11,11-14,12,12\n");
    writeText(data / "Clara Lang/genome_Clara_Lang.csv", chip("AACCGTTG", 400));
    writeText(data / "Jonas Weber/genome_Jonas_Weber.csv", chip("AGGGCCTT", 400));
}

enum class State { empty, indexing, hits, noHits, rebuilt };

class SearchPage : public QWidget {
public:
    explicit SearchPage(State state)
        : m_home(temporaryFolder("search-" + std::to_string(++s_pages)))
        , m_settings(m_home / "settings.ini")
        , m_analyzer(m_settings)
        , m_store(m_home / "support/search-index.sqlite")
    {
        writeFamily(m_home / "data");
        m_analyzer.load(m_home / "data");
        waitFor([this] { return !m_analyzer.isLoading() && !m_analyzer.overview().files.empty(); });
        if (state == State::rebuilt) {
            // An index of the folder, then damaged on disk.
            updateSearchIndex(m_store, m_analyzer.overview().files);
            m_store.remove();
            writeText(m_store.file(), std::string(8192, 'x'));
        }
        auto reader = [held = m_heldFlag, reads = std::make_shared<std::atomic<int>>(0)](const DNAFileSummary& file) {
            // The page of the indexing shows the index held after two of its five files.
            if (reads->fetch_add(1) >= 2)
                while (*held && !jobCancelled())
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            throwIfCancelled();
            return readSearchEntries(file);
        };
        *m_heldFlag = state == State::indexing;
        m_view = new SearchAllView(m_analyzer, m_store, reader);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        SearchModel& model = m_view->model();
        if (state == State::indexing) {
            waitFor([&model] { return model.isIndexing() && model.progress() > 0.3; });
            return;
        }
        waitFor([&model] { return !model.isIndexing() && model.stats() && model.stats()->files > 0; });
        const char* query = state == State::hits ? "rs4477215" : state == State::noHits ? "rs9999999" : nullptr;
        if (query) {
            m_view->searchBox()->field()->setText(QString::fromLatin1(query));
            model.search(QString::fromLatin1(query));
            waitFor([&model] { return !model.isSearching() && model.query(); });
            if (state == State::hits)
                m_view->table()->selectRow(1);
        }
    }
    ~SearchPage() override
    {
        *m_heldFlag = false;
        delete m_view;
        waitForBackgroundJobs();
    }

private:
    static inline int s_pages = 0;
    fs::path m_home;
    Settings m_settings;
    DNAFileAnalyzer m_analyzer;
    SearchIndexStore m_store;
    std::shared_ptr<std::atomic<bool>> m_heldFlag = std::make_shared<std::atomic<bool>>(false);
    SearchAllView* m_view = nullptr;
};

QWidget* empty(const Context&)
{
    return new SearchPage(State::empty);
}
QWidget* indexing(const Context&)
{
    return new SearchPage(State::indexing);
}
QWidget* hits(const Context&)
{
    return new SearchPage(State::hits);
}
QWidget* noHits(const Context&)
{
    return new SearchPage(State::noHits);
}
QWidget* rebuilt(const Context&)
{
    return new SearchPage(State::rebuilt);
}

} // namespace

SORVID_GALLERY_PAGE("search-empty", 900, 680, empty);
SORVID_GALLERY_PAGE("search-indexing", 900, 680, indexing);
SORVID_GALLERY_PAGE("search-hits", 900, 680, hits);
SORVID_GALLERY_PAGE("search-nohits", 900, 680, noHits);
SORVID_GALLERY_PAGE("search-rebuilt", 900, 680, rebuilt);

} // namespace sorvid::gallery
