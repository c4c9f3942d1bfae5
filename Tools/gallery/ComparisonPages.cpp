// Compare mode: the main window choosing file 2, running with the progress at 42 %, with a finished
// comparison of two related people of the sample family, after a failure and with two VCF files that
// cannot be compared; and the whole result pane at full height. With the family (--data) also the
// finished comparison of each other category: two Y-STR tables, two Y-SNP lists, two match lists, two
// mtDNA sequences and two BED region files, each chosen in the window as a user would.

#include "Gallery.h"
#include "MainPage.h"
#include "engine/comparison/ComparisonEngine.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/intake/CompareCategory.h"
#include "platform/settings/Settings.h"
#include "platform/tasks/Cancellation.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "views/comparison/ComparisonView.h"
#include "views/shell/DetailPane.h"
#include "views/shell/FileListPane.h"
#include "views/shell/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

#include <chrono>
#include <thread>

namespace sorvid::gallery {

namespace {

/// Runs the event loop until done() holds or seconds have passed.
void waitFor(const std::function<bool()>& done, int seconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < seconds * 1000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

void writeText(const std::filesystem::path& path, const QByteArray& text)
{
    std::filesystem::create_directories(path.parent_path());
    QFile file(QString::fromStdString(path.string()));
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

/// A VCF of one sample that lists only where it differs from the reference, as variant-only exports do.
QByteArray variantOnlyVCF(int offset)
{
    QByteArray text = "##fileformat=VCFv4.2\n##reference=GRCh37\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\t"
                      "FORMAT\tSAMPLE\n";
    for (int i = 0; i < 400; ++i)
        text += "1\t" + QByteArray::number(100000 + 1000 * i + offset) + "\t.\tA\tG\t50\tPASS\t.\tGT\t0/1\n";
    return text;
}

/// A small folder of two people: chip files of each and one variant-only VCF of each.
const std::filesystem::path& smallFamily()
{
    static QTemporaryDir dir;
    static const std::filesystem::path folder = [] {
        const std::filesystem::path root = dir.path().toStdString();
        const QByteArray header = "# rsid\tchromosome\tposition\tgenotype\n";
        QByteArray anna = header, ben = header;
        for (int i = 0; i < 200; ++i) {
            const QByteArray line = "rs" + QByteArray::number(1000 + i) + "\t1\t" + QByteArray::number(10000 * (i + 1));
            anna += line + "\tAG\n";
            ben += line + (i % 3 ? "\tAA\n" : "\tGG\n");
        }
        writeText(root / "Anna" / "genome_Anna_v5.txt", anna);
        writeText(root / "Ben" / "genome_Ben_v5.txt", ben);
        writeText(root / "Anna" / "Anna_genome.vcf", variantOnlyVCF(0));
        writeText(root / "Ben" / "Ben_genome.vcf", variantOnlyVCF(500));
        return root;
    }();
    return folder;
}

/// The first file of the scanned folder with the given extension that has a comparison category.
std::optional<DNAFileSummary> firstComparable(const DNAFileAnalyzer& analyzer, const QString& extension)
{
    for (const DNAFileSummary& file : analyzer.overview().files)
        if (file.name.endsWith(extension, Qt::CaseInsensitive) && CompareCategory::of(file))
            return file;
    return std::nullopt;
}

/// A compatible file of another person than the base, else of anybody.
std::optional<DNAFileSummary> partner(const DNAFileAnalyzer& analyzer)
{
    std::optional<DNAFileSummary> any;
    for (const DNAFileSummary& file : analyzer.overview().files) {
        if (!analyzer.isCompatibleForComparison(file))
            continue;
        if (file.owner != analyzer.compareBase()->owner)
            return file;
        if (!any)
            any = file;
    }
    return any;
}

/// The main window on folder, shown so that its start-up scan runs, with the scan awaited (up to 30 s).
/// Compare mode must start after the scan: a scan that ends later resets it.
MainPage* scannedPage(const std::filesystem::path& folder, DNAFileAnalyzer::Comparer comparer)
{
    auto* page = new MainPage(folder);
    DNAFileAnalyzer& analyzer = page->analyzer();
    if (comparer)
        analyzer.setComparer(std::move(comparer));
    page->resize(1280, 800);
    page->show();
    waitFor([&] { return !analyzer.isLoading() && !analyzer.overview().files.empty(); }, 30);
    return page;
}

/// Target chosen as file 2 and its comparison awaited (up to two minutes, or until it reaches 42 %).
void chooseTarget(DNAFileAnalyzer& analyzer, const DNAFileSummary& target)
{
    analyzer.chooseComparisonTarget(target);
    waitFor([&] { return !analyzer.isComparing() || analyzer.compareProgress() >= 0.42; }, 120);
}

/// The main window on folder, in compare mode with the first comparable file of extension as file 1 and,
/// when choose is set, a second file of another person chosen and its comparison awaited.
MainPage* comparePage(const std::filesystem::path& folder, const QString& extension, bool choose,
                      DNAFileAnalyzer::Comparer comparer = {})
{
    MainPage* page = scannedPage(folder, std::move(comparer));
    DNAFileAnalyzer& analyzer = page->analyzer();
    const auto base = firstComparable(analyzer, extension);
    if (!base)
        return page;
    analyzer.select(base->url);
    analyzer.startComparison(*base);
    if (choose)
        if (const auto target = partner(analyzer))
            chooseTarget(analyzer, *target);
    return page;
}

/// The file of the family whose owner is person and whose name contains part.
std::optional<DNAFileSummary> familyFile(const DNAFileAnalyzer& analyzer, const char* person, const char* part)
{
    for (const DNAFileSummary& file : analyzer.overview().files)
        if (file.owner == QLatin1String(person) && file.name.contains(QLatin1String(part)))
            return file;
    return std::nullopt;
}

QWidget* needsFamily(const QString& text)
{
    auto* label = new QLabel(text);
    label->setMargin(20);
    label->setWordWrap(true);
    return label;
}

/// Compares two files of the sample family in the window: first's file as file 1, second's as file 2.
QWidget* familyPair(const Context& context, std::pair<const char*, const char*> first,
                    std::pair<const char*, const char*> second)
{
    if (context.dataFolder.empty())
        return needsFamily(QStringLiteral("This page needs the sample family (--data)."));
    useOwnSupportFolder();
    MainPage* page = scannedPage(context.dataFolder, {});
    DNAFileAnalyzer& analyzer = page->analyzer();
    const auto base = familyFile(analyzer, first.first, first.second);
    const auto target = familyFile(analyzer, second.first, second.second);
    if (!base || !target) {
        delete page;
        return needsFamily(QStringLiteral("This page needs %1's and %2's files of the sample family.")
                               .arg(QLatin1String(first.first), QLatin1String(second.first)));
    }
    analyzer.select(base->url);
    analyzer.startComparison(*base);
    chooseTarget(analyzer, *target);
    return page;
}

QWidget* compareYSTR(const Context& context)
{
    return familyPair(context, {"Peter", "YDNA_DYS"}, {"Heinrich", "YDNA_DYS"});
}

QWidget* compareYVariants(const Context& context)
{
    return familyPair(context, {"Peter", "Named_Variants"}, {"Viktor", "Named_Variants"});
}

QWidget* compareYMatches(const Context& context)
{
    return familyPair(context, {"Viktor", "BigY_Matches"}, {"Lukas", "BigY_Matches"});
}

QWidget* compareMt(const Context& context)
{
    return familyPair(context, {"Claire", "mtDNA"}, {"Emma", "FASTA"});
}

QWidget* compareRegions(const Context& context)
{
    return familyPair(context, {"Peter", "regions"}, {"Lukas", "Regions"});
}

const std::filesystem::path& familyOr(const Context& context)
{
    return context.dataFolder.empty() ? smallFamily() : context.dataFolder;
}

QWidget* compareChoosing(const Context& context)
{
    return comparePage(familyOr(context), QStringLiteral(".txt"), false);
}

QWidget* compareRunning(const Context&)
{
    // A comparison that stops at 42 % until it is abandoned.
    return comparePage(
        smallFamily(), QStringLiteral(".txt"), true,
        [](const DNAFileSummary&, const DNAFileSummary&, const ProgressFn& progress) -> FileComparisonResult {
            progress(0.42);
            for (;;) {
                throwIfCancelled();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
}

QWidget* compareFailed(const Context&)
{
    return comparePage(smallFamily(), QStringLiteral(".txt"), true,
                       [](const DNAFileSummary&, const DNAFileSummary&, const ProgressFn&) -> FileComparisonResult {
                           throw FileStreamingError::cannotOpenFile();
                       });
}

QWidget* compareNotComparable(const Context&)
{
    // Two variant-only VCFs with no reference call between them: the engine refuses the pair.
    return comparePage(smallFamily(), QStringLiteral(".vcf"), true);
}

/// A father and son of the sample family compared by their chip files; without the family, two people of
/// the gallery's own small folder.
MainPage* autosomalPage(const Context& context)
{
    if (context.dataFolder.empty())
        return comparePage(smallFamily(), QStringLiteral(".txt"), true);
    QWidget* page = familyPair(context, {"Peter", "genome_Peter"}, {"Heinrich", "genome_Heinrich"});
    if (auto* main = dynamic_cast<MainPage*>(page))
        return main;
    delete page;
    return comparePage(context.dataFolder, QStringLiteral(".txt"), true);
}

QWidget* compareResult(const Context& context)
{
    return autosomalPage(context);
}

/// The comparison pane alone, tall enough for the whole autosomal result.
QWidget* compareResultPane(const Context& context)
{
    MainPage* page = autosomalPage(context);
    ComparisonView* pane = page->window().detailPane()->comparisonView();
    if (!pane)
        return page;
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->window().fileList()->hide();
    return page;
}

} // namespace

SORVID_GALLERY_PAGE("compare-choosing", 1280, 800, compareChoosing);
SORVID_GALLERY_PAGE("compare-running", 1280, 800, compareRunning);
SORVID_GALLERY_PAGE("compare-failed", 1280, 800, compareFailed);
SORVID_GALLERY_PAGE("compare-notComparable", 1280, 800, compareNotComparable);
SORVID_GALLERY_PAGE("compare-result", 1280, 800, compareResult);
SORVID_GALLERY_PAGE("compare-result-pane", 900, 3000, compareResultPane);
SORVID_GALLERY_PAGE("compare-result-ystr", 1280, 1000, compareYSTR);
SORVID_GALLERY_PAGE("compare-result-yvariants", 1280, 1000, compareYVariants);
SORVID_GALLERY_PAGE("compare-result-ymatches", 1280, 1000, compareYMatches);
SORVID_GALLERY_PAGE("compare-result-mt", 1280, 1000, compareMt);
SORVID_GALLERY_PAGE("compare-result-regions", 1280, 800, compareRegions);

} // namespace sorvid::gallery
