// Compare mode: the main window choosing file 2, running with the progress at 42 %, with a finished
// comparison of two related people of the sample family, after a failure and with two VCF files that
// cannot be compared; and the whole result pane at full height.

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

/// The main window on folder, in compare mode with the first comparable file of extension as file 1 and,
/// when choose is set, a second file chosen and its comparison awaited (up to two minutes).
MainPage* comparePage(const std::filesystem::path& folder, const QString& extension, bool choose,
                      DNAFileAnalyzer::Comparer comparer = {})
{
    auto* page = new MainPage(folder);
    DNAFileAnalyzer& analyzer = page->analyzer();
    if (comparer)
        analyzer.setComparer(std::move(comparer));
    waitFor([&] { return !analyzer.overview().files.empty() && !analyzer.isLoading(); }, 30);
    const auto base = firstComparable(analyzer, extension);
    if (!base)
        return page;
    analyzer.select(base->url);
    analyzer.startComparison(*base);
    if (!choose)
        return page;
    if (const auto target = partner(analyzer)) {
        analyzer.chooseComparisonTarget(*target);
        waitFor([&] { return !analyzer.isComparing() || analyzer.compareProgress() >= 0.42; }, 120);
    }
    return page;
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

QWidget* compareResult(const Context& context)
{
    return comparePage(familyOr(context), QStringLiteral(".txt"), true);
}

/// The comparison pane alone, tall enough for the whole autosomal result.
QWidget* compareResultPane(const Context& context)
{
    MainPage* page = comparePage(familyOr(context), QStringLiteral(".txt"), true);
    ComparisonView* pane = page->window().detailPane()->comparisonView();
    if (!pane)
        return page;
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->window().fileList()->hide();
    return page;
}

/// A PDF export that could not be written: the message under the header, the result still shown.
QWidget* comparePDFFailed(const Context& context)
{
    MainPage* page = comparePage(familyOr(context), QStringLiteral(".txt"), true);
    if (ComparisonView* pane = page->window().detailPane()->comparisonView())
        pane->writePDF(temporaryFolder("compare-pdf") / "no-such-folder" / "Sorvid-Vergleich.pdf");
    return page;
}

} // namespace

SORVID_GALLERY_PAGE("compare-choosing", 1280, 800, compareChoosing);
SORVID_GALLERY_PAGE("compare-running", 1280, 800, compareRunning);
SORVID_GALLERY_PAGE("compare-failed", 1280, 800, compareFailed);
SORVID_GALLERY_PAGE("compare-notComparable", 1280, 800, compareNotComparable);
SORVID_GALLERY_PAGE("compare-result", 1280, 800, compareResult);
SORVID_GALLERY_PAGE("compare-pdf-failed", 1280, 800, comparePDFFailed);
SORVID_GALLERY_PAGE("compare-result-pane", 900, 3000, compareResultPane);

} // namespace sorvid::gallery
