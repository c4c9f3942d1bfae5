// The Y haplogroup card, the YFull tree's controls, the Y-STR card and the Y-STR comparison in each of their
// states. So that each state can be shown on purpose, the pages write small lists and tables of their own
// into a temporary folder, with an invented YFull tree (branch names and ages are made up for the pictures).
// The tree is installed into a support folder of the gallery's own, never into the user's.
//
// Two states last only while a read runs: the pages show them by handing the engines a named pipe, whose
// read waits until the page is closed and then ends with an empty file.

#include "Gallery.h"
#include "engine/haplogroups/YSTR.h"
#include "engine/haplogroups/YTreeStore.h"
#include "platform/settings/Settings.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/haplogroups/YTreeStatus.h"
#include "views/detail/GenomicDetailView.h"
#include "views/haplogroups/YHaplogroupCard.h"
#include "views/haplogroups/YSTRCard.h"
#include "views/haplogroups/YSTRComparisonView.h"
#include "views/haplogroups/YTreeControls.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

namespace sorvid::gallery {

namespace {

namespace fs = std::filesystem;

/// The folder of the pages' tables, which the detail pages scan like a data folder.
const fs::path& fixtures()
{
    static QTemporaryDir folder;
    static const fs::path path = folder.path().toStdString();
    return path;
}

/// The folder of the trees to install and of the pipes, apart from the tables.
const fs::path& scratch()
{
    static QTemporaryDir folder;
    static const fs::path path = folder.path().toStdString();
    return path;
}

// ----- Y-SNP lists and the tree -----

const char* const listedSNPs[] = {"M207", "M173", "M343", "L754", "P297", "M269", "L23",     "L51",
                                  "L151", "P312", "Z290", "L21",  "DF13", "S145", "FGC5494", "Y16247"};

fs::path namedVariants()
{
    const fs::path path = fixtures() / "Paul" / "BigY_Named_Variants.csv";
    if (!fs::exists(path)) {
        std::string text = "Name,Position,Ancestral,Derived,On Tree\n";
        int position = 2'650'000;
        for (const char* snp : listedSNPs)
            text += std::string(snp) + "," + std::to_string(position += 7919) + ",C,T,Yes\n";
        writeText(path, text);
    }
    return path;
}

fs::path offTreeList()
{
    const fs::path path = fixtures() / "Paul" / "private_named_variants.csv";
    if (!fs::exists(path))
        writeText(path, "Name,Position,Ancestral,Derived\nBY999991,2781001,A,G\nFT888882,2781733,C,T\n");
    return path;
}

struct InventedBranch {
    const char* name;
    const char* snps;
    int formed;
    int tmrca;
};

/// An invented YFull document: a chain from R down to R-Y16247, ages on the branches below R-M269, and
/// enough sibling branches to pass the check of a complete tree.
std::string inventedTree()
{
    static const InventedBranch chain[] = {
        {"R", "M207", 28200, 27000},           {"R-M173", "M173", 27000, 22800},
        {"R-M343", "M343", 22800, 20400},      {"R-L754", "L754", 20400, 18500},
        {"R-L389", "L389", 18500, 16200},      {"R-P297", "P297", 16200, 13300},
        {"R-M269", "M269, L265", 13300, 6400}, {"R-L23", "L23/S141", 6400, 5800},
        {"R-L51", "L51/S167", 5800, 5300},     {"R-L151", "L151", 5300, 4900},
        {"R-P312", "P312/S116", 4900, 4500},   {"R-Z290", "Z290", 4500, 4500},
        {"R-L21", "L21/S145", 4500, 4400},     {"R-DF13", "DF13", 4400, 4200},
        {"R-FGC5494", "FGC5494", 4200, 3800},  {"R-Y16247", "Y16247", 3800, 1900},
    };
    auto ages = [](const InventedBranch& b) {
        return ",\"formed\":" + std::to_string(b.formed) + ",\"formedlowage\":" + std::to_string(b.formed * 92 / 100)
             + ",\"formedhighage\":" + std::to_string(b.formed * 108 / 100) + ",\"tmrca\":" + std::to_string(b.tmrca)
             + ",\"tmrcalowage\":" + std::to_string(b.tmrca * 90 / 100)
             + ",\"tmrcahighage\":" + std::to_string(b.tmrca * 110 / 100);
    };
    // Each branch opens inside the children of the one before; after the last, the branches close from the
    // inside out, each followed by its seven siblings, each with an SNP of its own.
    std::string text;
    for (std::size_t i = 0; i < std::size(chain); ++i)
        text += std::string(i == 0 ? "" : ",\"children\":[") + "{\"id\":\"" + chain[i].name + "\",\"snps\":\""
              + chain[i].snps + "\"" + ages(chain[i]);
    text += "}";
    for (std::size_t i = std::size(chain) - 1; i >= 1; --i) {
        for (int s = 0; s < 7; ++s)
            text += ",{\"id\":\"" + std::string(chain[i].name) + "-S" + std::to_string(s) + "\",\"snps\":\"FILL"
                  + std::to_string(i) + "X" + std::to_string(s) + "\"}";
        text += "]}";
    }
    return text;
}

void installTree(bool installed)
{
    useOwnSupportFolder();
    YTreeStore::shared().remove();
    if (installed) {
        const fs::path source = scratch() / "current_tree.json";
        writeText(source, inventedTree());
        YTreeStore::shared().importTree(source);
    }
    YTreeStatus::shared().refresh();
}

DNAFileSummary summaryOf(const fs::path& path, const char* product)
{
    DNAFileSummary file;
    file.url = path;
    file.id = path;
    file.name = QString::fromStdString(path.filename().string());
    file.kind = DNAFileKind::yDNA;
    file.owner = QStringLiteral("Paul");
    file.provenance.product = QString::fromLatin1(product);
    return file;
}

/// A named pipe whose reader waits until the page closes; then the read ends with nothing.
class HeldPipe {
public:
    explicit HeldPipe(const char* name)
        : m_path(scratch() / name)
    {
        fs::remove(m_path);
        ::mkfifo(m_path.c_str(), 0600);
    }
    ~HeldPipe()
    {
        // Opening for writing waits for the reader (it may not have started yet); closing at once gives it
        // an empty file. The waiting happens beside the gallery, which goes on with the next page.
        std::thread([path = m_path] {
            const int fd = ::open(path.c_str(), O_WRONLY);
            if (fd >= 0)
                ::close(fd);
        }).detach();
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

/// A page that owns what must live as long as its picture: a pipe, an analyzer.
class Page : public QScrollArea {
public:
    explicit Page(QWidget* content, std::unique_ptr<HeldPipe> pipe = nullptr)
        : m_pipe(std::move(pipe))
    {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setWidget(kit::column({content, kit::stretch()}, 0, kit::margins(20)));
    }

private:
    std::unique_ptr<HeldPipe> m_pipe;
};

QWidget* backboneCard(const Context&)
{
    installTree(false);
    return new Page(new YHaplogroupCard(summaryOf(namedVariants(), "Big Y-700")));
}

QWidget* yfullCard(const Context&)
{
    installTree(true);
    return new Page(new YHaplogroupCard(summaryOf(namedVariants(), "Big Y-700")));
}

/// The same card in a narrow pane: the lineage and the texts wrap.
QWidget* narrowYFullCard(const Context& context)
{
    return yfullCard(context);
}

QWidget* noResultCard(const Context&)
{
    installTree(true);
    return new Page(new YHaplogroupCard(summaryOf(offTreeList(), "Big Y-700")));
}

QWidget* damagedTreeCard(const Context&)
{
    installTree(false);
    writeText(YTreeStore::fileURL(), "{\"id\":\"R\",\"children\":[]}");
    YTreeStatus::shared().refresh();
    return new Page(new YHaplogroupCard(summaryOf(namedVariants(), "Big Y-700")));
}

QWidget* runningCard(const Context&)
{
    installTree(false);
    auto pipe = std::make_unique<HeldPipe>("waiting_named_variants.csv");
    auto* card = new YHaplogroupCard(summaryOf(pipe->path(), "Big Y-700"));
    return new Page(card, std::move(pipe));
}

/// The controls alone: not installed, after a rejected import.
QWidget* controlsRejected(const Context&)
{
    installTree(false);
    const fs::path rejected = scratch() / "too_small_tree.json";
    writeText(rejected, "{\"id\":\"R\",\"children\":[{\"id\":\"R-M269\"}]}");
    YTreeStatus::shared().importFile(rejected);
    return new Page(new YTreeControls(YTreeStatus::shared()));
}

/// The controls while an import runs; last of the tree's pages, since the status keeps this import's error.
QWidget* controlsBusy(const Context&)
{
    installTree(true);
    auto pipe = std::make_unique<HeldPipe>("waiting_tree.json");
    YTreeStatus::shared().importFile(pipe->path());
    return new Page(new YTreeControls(YTreeStatus::shared()), std::move(pipe));
}

// ----- Y-STR tables -----

const char* const y37[] = {"DYS393",   "DYS390", "DYS19",    "DYS391", "DYS385", "DYS426",    "DYS388", "DYS439",
                           "DYS389I",  "DYS392", "DYS389II", "DYS458", "DYS459", "DYS455",    "DYS454", "DYS447",
                           "DYS437",   "DYS448", "DYS449",   "DYS464", "DYS460", "Y-GATA-H4", "YCAII",  "DYS456",
                           "DYS607",   "DYS576", "DYS570",   "CDY",    "DYS442", "DYS438",    "DYS531", "DYS578",
                           "DYF395S1", "DYS590", "DYS537",   "DYS641", "DYS472"};
const char* const peter[] = {"13", "24", "14",    "11", "11-14", "12", "12", "12",    "13", "13",
                             "29", "17", "9-10",  "11", "11",    "25", "15", "19",    "29", "15-15-17-17",
                             "11", "11", "19-23", "16", "15",    "18", "17", "36-38", "12", "12",
                             "11", "8",  "15-16", "8",  "10",    "10", "8"};

struct Relative {
    const char* kit;
    const char* name;
    const char* haplogroup;
    std::vector<std::pair<int, const char*>> changes; ///< marker index, value
};

std::string strTable(const std::vector<Relative>& men)
{
    std::string text = "Kit Number,Name,Haplogroup";
    for (const char* marker : y37)
        text += std::string(",") + marker;
    text += "\n";
    for (const Relative& man : men) {
        text += std::string(man.kit) + "," + man.name + "," + man.haplogroup;
        for (std::size_t m = 0; m < std::size(y37); ++m) {
            const char* value = peter[m];
            for (const auto& [index, changed] : man.changes)
                if (std::size_t(index) == m)
                    value = changed;
            text += std::string(",\"") + value + "\"";
        }
        text += "\n";
    }
    return text;
}

fs::path familyTable()
{
    const fs::path path = fixtures() / "Peter" / "Berger_Y-STR_37.csv";
    if (!fs::exists(path))
        writeText(path, strTable({{"B100207", "Peter Berger", "R-L21", {}},
                                  {"B100211", "Heinrich Berger", "R-L21", {{7, "13"}}},
                                  {"B100212", "Marc Dubois", "", {{0, "14"}, {11, "18"}, {19, "15-16-17-17"}}}}));
    return path;
}

fs::path matchTable()
{
    const fs::path path = fixtures() / "Peter" / "Y-STR_matches.csv";
    if (!fs::exists(path))
        writeText(
            path,
            strTable(
                {{"N43210", "Heinrich Berger", "R-L21", {{7, "13"}}},
                 {"N51234", "", "R-DF13", {{7, "13"}, {12, "9-11"}, {25, "19"}}},
                 {"N60001",
                  "Jan de Vries",
                  "",
                  {{0, "14"}, {4, "11-15"}, {11, "19"}, {22, "19-21"}, {27, "35-37"}, {30, "12"}}},
                 {"N70777",
                  "Willem Jansen",
                  "R-U106",
                  {{1, "23"}, {2, "15"}, {4, "13-15"}, {8, "14"}, {10, "31"}, {11, "15"}, {16, "14"}, {24, "16"}}}}));
    return path;
}

fs::path bigYTable()
{
    const fs::path path = fixtures() / "Peter" / "BigY_Y-STR_700.csv";
    if (!fs::exists(path)) {
        std::string text = "Marker,Value\n";
        for (std::size_t m = 0; m < std::size(y37); ++m)
            text += std::string(y37[m]) + "," + peter[m] + "\n";
        for (int i = 0; i < 413; ++i)
            text += "DYS" + std::to_string(700 + i) + "," + std::to_string(9 + (i * 5) % 13) + "\n";
        writeText(path, text);
    }
    return path;
}

QWidget* ystrFamily(const Context&)
{
    return new Page(new YSTRCard(summaryOf(familyTable(), "Y-STR")));
}

QWidget* ystrBigY(const Context&)
{
    return new Page(new YSTRCard(summaryOf(bigYTable(), "Big Y-700")));
}

QWidget* ystrNone(const Context&)
{
    const fs::path path = fixtures() / "Peter" / "empty_Y-STR.csv";
    writeText(path, "Kit Number,Name\nB100207,Peter Berger\n");
    return new Page(new YSTRCard(summaryOf(path, "Y-STR")));
}

QWidget* ystrUnreadable(const Context&)
{
    const fs::path path = fixtures() / "Peter" / "latin1_Y-STR.csv";
    writeText(path, "Marker,Value\nDYS393,13\nM\xfcller,1\n");
    return new Page(new YSTRCard(summaryOf(path, "Y-STR")));
}

QWidget* ystrComparison(const Context&)
{
    return new Page(new YSTRComparisonView(YSTRComparer::compare(familyTable(), matchTable())));
}

/// The same in a narrow pane, where the figure tiles of a card must wrap rather than be cut.
QWidget* narrowYSTRComparison(const Context& context)
{
    return ystrComparison(context);
}

// ----- the cards in the detail pane -----

/// The detail pane of one of the pages' files, scanned like a data folder. Its analyzer keeps its settings
/// apart, so that the pages' folder is never remembered as the user's data folder.
class DetailOfFixture : public QWidget {
public:
    explicit DetailOfFixture(const QString& name)
        : m_settings(scratch() / "settings.ini")
        , m_analyzer(m_settings)
    {
        namedVariants();
        familyTable();
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_analyzer.load(fixtures());
        waitFor([this] { return !m_analyzer.isLoading() && !m_analyzer.overview().files.empty(); });
        for (const DNAFileSummary& file : m_analyzer.overview().files)
            if (file.name == name) {
                m_analyzer.select(file.url);
                layout->addWidget(new GenomicDetailView(file, m_analyzer));
                return;
            }
        layout->addWidget(new kit::Label(QStringLiteral("The file was not found.")));
    }

private:
    Settings m_settings;
    DNAFileAnalyzer m_analyzer;
};

QWidget* detailList(const Context&)
{
    installTree(true);
    return new DetailOfFixture(QStringLiteral("BigY_Named_Variants.csv"));
}

QWidget* detailTable(const Context&)
{
    return new DetailOfFixture(QStringLiteral("Berger_Y-STR_37.csv"));
}

} // namespace

SORVID_GALLERY_PAGE("ycard-backbone", 820, 760, backboneCard);
SORVID_GALLERY_PAGE("ycard-yfull", 820, 760, yfullCard);
SORVID_GALLERY_PAGE("ycard-narrow", 440, 1000, narrowYFullCard);
SORVID_GALLERY_PAGE("ycard-noresult", 820, 520, noResultCard);
SORVID_GALLERY_PAGE("ycard-damaged-tree", 820, 520, damagedTreeCard);
SORVID_GALLERY_PAGE("ycard-running", 820, 520, runningCard);
SORVID_GALLERY_PAGE("detail-ysnp-list", 900, 1500, detailList);
SORVID_GALLERY_PAGE("ytree-controls-rejected", 720, 200, controlsRejected);
SORVID_GALLERY_PAGE("ytree-controls-busy", 720, 160, controlsBusy);
SORVID_GALLERY_PAGE("ystr-card", 820, 700, ystrFamily);
SORVID_GALLERY_PAGE("ystr-card-bigy", 820, 1800, ystrBigY);
SORVID_GALLERY_PAGE("ystr-card-none", 820, 360, ystrNone);
SORVID_GALLERY_PAGE("ystr-card-unreadable", 820, 360, ystrUnreadable);
SORVID_GALLERY_PAGE("ystr-comparison", 820, 1100, ystrComparison);
SORVID_GALLERY_PAGE("ystr-comparison-narrow", 440, 1500, narrowYSTRComparison);
SORVID_GALLERY_PAGE("detail-ystr-table", 900, 1500, detailTable);

} // namespace sorvid::gallery
