// The chip haplogroup card in each of its states, and the Y haplogroup card with the FamilyTreeDNA second
// opinion and ancient samples. The sample family's chip files carry no invented Y-SNP list, so the pages
// write their own: a YBrowse list of invented positions for real backbone SNP names, a man's chip that
// calls them, mt calls of a real branch of the mt tree, a woman's chip without Y, and a small FamilyTreeDNA
// tree and ancient-sample catalogue whose people and counts are invented. Everything is installed into a
// support folder of the gallery's own, never into the user's.

#include "Gallery.h"
#include "engine/haplogroups/AncientDNAStore.h"
#include "engine/haplogroups/FTDNATreeStore.h"
#include "engine/haplogroups/PhyloTreeMT.h"
#include "engine/haplogroups/YSNPPositionStore.h"
#include "engine/haplogroups/YTreeStore.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Error.h"
#include "state/haplogroups/YSNPPositionStatus.h"
#include "state/haplogroups/YTreeStatus.h"
#include "state/reference/ReferenceItems.h"
#include "views/haplogroups/ChipHaplogroupCard.h"
#include "views/haplogroups/YHaplogroupCard.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <fstream>

namespace sorvid::gallery {

namespace {

namespace fs = std::filesystem;

/// The branch of the mt tree whose calls the man's chip carries.
constexpr const char* mtBranch = "K1a1b1a";
/// How many mt calls the chip has: about what the common chips measure.
constexpr std::size_t mtCallCount = 240;

/// The Y-SNPs of the lineage R > R-M269 > ... > R-L21 that the man's chip calls derived, and two that it
/// calls ancestral.
const char* const derivedSNPs[] = {"M207", "M269", "L23", "L51", "L52", "P312", "L21"};
const char* const ancestralSNPs[] = {"M222", "U152", "DF27", "M198"};

const fs::path& home()
{
    static QTemporaryDir folder;
    static const fs::path path = folder.path().toStdString();
    return path;
}

/// Every page points the stores at the gallery's own support folder before it touches one.
void useOwnSupportFolder()
{
    ::setenv("XDG_DATA_HOME", (home() / "support").c_str(), 1);
}

std::int64_t positionOf(std::size_t index)
{
    return 21'000'000 + std::int64_t(index) * 1013;
}

/// The named SNPs at invented GRCh37 positions, ancestral C and derived T, padded with invented SNPs to
/// the size of a real list.
std::string ybrowseList()
{
    std::string text = "##fileformat=VCFv4.1\n##source=YBrowse\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\n";
    std::size_t index = 0;
    for (const char* name : derivedSNPs)
        text += "chrY\t" + std::to_string(positionOf(index++)) + '\t' + name + "\tC\tT\t.\t.\tAA=C\n";
    for (const char* name : ancestralSNPs)
        text += "chrY\t" + std::to_string(positionOf(index++)) + '\t' + name + "\tC\tT\t.\t.\tAA=C\n";
    for (int i = 0; i < 1200; ++i)
        text += "chrY\t" + std::to_string(3'000'000 + i * 17) + "\tGX" + std::to_string(i) + "\tA\tG\t.\t.\tAA=A\n";
    return text;
}

/// A chip export in the tab layout: a few autosomal calls, then the Y calls (with a heterozygous and a
/// missing one, which the reader drops), then the mt calls of the branch.
std::string chipFile(bool male)
{
    std::string text = "# This data file generated at: 2024-05-02\n# rsid\tchromosome\tposition\tgenotype\n"
                       "rs3094315\t1\t752566\tAG\nrs12562034\t1\t768448\tGG\nrs3131972\t1\t752721\tAG\n";
    if (male) {
        std::size_t index = 0;
        for (; index < std::size(derivedSNPs) + std::size(ancestralSNPs); ++index)
            text += "i" + std::to_string(index) + "\tY\t" + std::to_string(positionOf(index)) + '\t'
                  + (index < std::size(derivedSNPs) ? "T" : "C") + '\n';
        text += "i90\tY\t2887824\tCT\ni91\tY\t2890001\t--\n";
    }
    const PhyloTreeMT& tree = PhyloTreeMT::shared();
    const int node = tree.index.value(QString::fromLatin1(mtBranch), -1);
    if (node >= 0) {
        std::map<int, char> calls;
        for (const MtState& expected : tree.expected(node))
            if (expected.base != 'd')
                calls[expected.position] = expected.base;
        for (int position = 150; calls.size() < mtCallCount && position <= 16'569; position += 67)
            if (!calls.count(position) && tree.rcrs[std::size_t(position) - 1] != 'N')
                calls.emplace(position, tree.rcrs[std::size_t(position) - 1]);
        for (const auto& [position, base] : calls)
            text += "i" + std::to_string(position + 700000) + "\tMT\t" + std::to_string(position) + '\t' + base + '\n';
    }
    return text;
}

DNAFileSummary summaryOf(const fs::path& path, DNAFileKind kind = DNAFileKind::autosomal)
{
    DNAFileSummary file;
    file.url = path;
    file.id = path;
    file.name = QString::fromStdString(path.filename().string());
    file.kind = kind;
    file.owner = QStringLiteral("Paul");
    file.provenance.referenceBuild = QStringLiteral("GRCh37");
    return file;
}

DNAFileSummary manChip()
{
    const fs::path path = home() / "Paul" / "genome_Paul_v5_Full.txt";
    if (!fs::exists(path))
        writeText(path, chipFile(true));
    return summaryOf(path);
}

DNAFileSummary womanChip()
{
    const fs::path path = home() / "Anna" / "genome_Anna_v5_Full.txt";
    if (!fs::exists(path))
        writeText(path, chipFile(false));
    return summaryOf(path);
}

/// Installs the list or removes it, through the shared status, as a user would.
void setPositions(bool installed)
{
    useOwnSupportFolder();
    YSNPPositionStatus& status = YSNPPositionStatus::shared();
    status.remove();
    if (installed) {
        const fs::path source = home() / "snps_hg19.vcf";
        writeText(source, ybrowseList());
        status.importFile(source);
        waitFor([&] { return !status.isBusy(); });
    }
}

void resetPackages()
{
    useOwnSupportFolder();
    YTreeStore::shared().remove();
    YTreeStatus::shared().refresh();
    for (ReferenceItem* item : {&ReferenceItems::ftdnaY(), &ReferenceItems::ancientDNA()})
        if (item->isInstalled())
            item->remove();
}

class Page : public QScrollArea {
public:
    explicit Page(QWidget* content)
    {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setWidget(kit::column({content, kit::stretch()}, 0, kit::margins(20)));
    }
};

QWidget* noPositionsPage(const Context&)
{
    resetPackages();
    setPositions(false);
    return new Page(new ChipHaplogroupCard(manChip()));
}

QWidget* runningPage(const Context&)
{
    resetPackages();
    setPositions(true);
    // A run that lasts until the page closes.
    auto held = [](const DNAFileSummary&) -> ChipHaplogroupAnalysis::Findings {
        while (!jobCancelled())
            QThread::msleep(5);
        throw TaskCancelled();
    };
    return new Page(new ChipHaplogroupCard(manChip(), YSNPPositionStatus::shared(), YTreeStatus::shared(), held));
}

QWidget* resultPage(const Context&)
{
    resetPackages();
    setPositions(true);
    return new Page(new ChipHaplogroupCard(manChip()));
}

/// The same card in a narrow pane: the lineages, chips and long texts wrap.
QWidget* narrowPage(const Context& context)
{
    return resultPage(context);
}

QWidget* womanPage(const Context&)
{
    resetPackages();
    setPositions(false);
    return new Page(new ChipHaplogroupCard(womanChip()));
}

QWidget* errorPage(const Context&)
{
    resetPackages();
    setPositions(false);
    // A list that is there but cut short, as a full disk or a broken copy leaves it.
    writeText(YSNPPositionStore::fileURL(), ybrowseList().substr(0, 4000));
    return new Page(new ChipHaplogroupCard(manChip()));
}

// ----- the Y haplogroup card with both extras -----

/// A FamilyTreeDNA public haplotree document: the chain R > R-M269 > R-L21 > R-DF13 with countries and
/// surnames on the last two, and 101 plain branches beside it so that it is taken as a whole tree.
std::string ftdnaDocument()
{
    struct Branch {
        int id, parent;
        const char* name;
        const char* snp;
        const char* more;
    };
    const Branch chain[] = {
        {1, 0, "R", "M207", ""},
        {2, 1, "R-M269", "M269", ""},
        {3, 2, "R-L21", "L21",
         ",\"kitsCount\":9,\"countryCounts\":[{\"name\":\"Ireland\",\"kitsCounts\":412},{\"name\":\"Scotland\","
         "\"kitsCounts\":301},{\"name\":\"England\",\"kitsCounts\":288},{\"name\":\"Wales\",\"kitsCounts\":96}],"
         "\"surnames\":[{\"surname\":\"Murphy\",\"kitsCounts\":38},{\"surname\":\"Kelly\",\"kitsCounts\":31},"
         "{\"surname\":\"Walsh\",\"kitsCounts\":24}]"},
        {4, 3, "R-DF13", "DF13", ",\"kitsCount\":3"},
    };
    std::string nodes;
    int key = 0;
    for (const Branch& b : chain) {
        nodes += std::string(key ? "," : "") + "\"k" + std::to_string(key)
               + "\":{\"haplogroupId\":" + std::to_string(b.id)
               + (b.parent ? ",\"parentId\":" + std::to_string(b.parent) : std::string()) + ",\"name\":\"" + b.name
               + "\",\"variants\":[{\"variant\":\"" + b.snp + "\",\"position\":1,\"derived\":\"T\"}]" + b.more + "}";
        ++key;
    }
    for (int i = 0; i < 101; ++i, ++key)
        nodes += ",\"k" + std::to_string(key) + "\":{\"haplogroupId\":" + std::to_string(9000 + i)
               + ",\"parentId\":2,\"name\":\"R-Y" + std::to_string(1000 + i) + "\",\"variants\":[{\"variant\":\"Y"
               + std::to_string(1000 + i) + "\",\"position\":2,\"derived\":\"A\"}]}";
    return "{\"allNodes\":{" + nodes + "},\"roots\":[]}";
}

/// An annotation table in the published layout: a few invented men of the man's lineage at real places,
/// and enough others of unrelated lineages to be a catalogue.
std::string catalogue()
{
    std::string text = "Genetic ID\tIndividual ID\tPublication abbreviation\tDate mean in BP in years before 1950 "
                       "CE\tFull Date\tGroup ID\tLocality\tPolitical Entity\tLat.\tLong.\tY haplogroup in "
                       "terminal mutation notation automatically called\tmtDNA haplogroup if >2x or "
                       "published\tASSESSMENT\n";
    const char* const kin[][9] = {
        {"CH01", "4300", "2470-2280 calBCE", "England_BellBeaker", "Amesbury", "United Kingdom", "51.17", "-1.78",
         "R1b1a1b1a1a2c1-L21"},
        {"CH02", "3650", "1700-1600 BCE", "Scotland_BA", "Achavanich", "United Kingdom", "58.42", "-3.42",
         "R1b1a1b1a1a2c-L21"},
        {"CH03", "3950", "2026-1534 calBCE", "Ireland_EBA", "Rathlin Island", "United Kingdom", "55.29", "-6.20",
         "R-DF13"},
        {"CH04", "4400", "2500-2400 BCE", "France_BellBeaker", "Rouffach", "France", "47.96", "7.30",
         "R1b1a1b1a1a2-P312"},
        {"CH05", "4800", "2900-2800 calBCE", "Hungary_Yamnaya", "Ketegyháza", "Hungary", "46.55", "21.18",
         "R1b1a1b-M269"},
    };
    for (const auto& row : kin)
        text += std::string(row[0]) + '\t' + row[0] + "\tInvented2024\t" + row[1] + '\t' + row[2] + '\t' + row[3] + '\t'
              + row[4] + '\t' + row[5] + '\t' + row[6] + '\t' + row[7] + '\t' + row[8] + "\tH1a1\tPASS\n";
    for (int i = 0; i < 120; ++i)
        text += "CX" + std::to_string(i) + "\tCX" + std::to_string(i) + "\tInvented2024\t" + std::to_string(3000 + i)
              + "\t\tJapan_Jomon\tSite " + std::to_string(i) + "\tJapan\t35.0\t135.0\tD1a2a-M64.1\tM7a1\tPASS\n";
    return text;
}

fs::path namedVariants()
{
    const fs::path path = home() / "Paul" / "BigY_Named_Variants.csv";
    if (!fs::exists(path)) {
        std::string text = "Name,Position,Ancestral,Derived\n";
        int position = 2'650'000;
        for (const char* snp : {"M207", "M173", "M343", "P297", "M269", "L23", "L51", "L151", "P312", "L21", "DF13"})
            text += std::string(snp) + "," + std::to_string(position += 7919) + ",C,T\n";
        writeText(path, text);
    }
    return path;
}

QWidget* yCardWithExtras(const Context&)
{
    resetPackages();
    writeText(home() / "ftdna-y.json", ftdnaDocument());
    writeText(home() / "aadr.anno", catalogue());
    ReferenceItem& ftdna = ReferenceItems::ftdnaY();
    ReferenceItem& ancient = ReferenceItems::ancientDNA();
    ftdna.importFile(home() / "ftdna-y.json");
    waitFor([&] { return !ftdna.isBusy(); });
    ancient.importFile(home() / "aadr.anno");
    waitFor([&] { return !ancient.isBusy(); });
    if (!ftdna.isInstalled() || !ancient.isInstalled())
        return new kit::Label(QStringLiteral("The invented packages did not install: %1 %2")
                                  .arg(ftdna.error().value_or(QString()), ancient.error().value_or(QString())));
    return new Page(new YHaplogroupCard(summaryOf(namedVariants(), DNAFileKind::yDNA)));
}

} // namespace

SORVID_GALLERY_PAGE("chipcard-no-positions", 820, 760, noPositionsPage);
SORVID_GALLERY_PAGE("chipcard-running", 820, 360, runningPage);
SORVID_GALLERY_PAGE("chipcard-result", 820, 1300, resultPage);
SORVID_GALLERY_PAGE("chipcard-narrow", 460, 1900, narrowPage);
SORVID_GALLERY_PAGE("chipcard-error", 820, 360, errorPage);
SORVID_GALLERY_PAGE("chipcard-woman", 820, 900, womanPage);
SORVID_GALLERY_PAGE("ycard-ftdna-ancient", 820, 1500, yCardWithExtras);

} // namespace sorvid::gallery
