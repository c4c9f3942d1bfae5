// The ancestry card in each of its states: the hint to load the allele frequencies, a run under way, an
// estimate, the error below the start button and the note for a file of another build. The estimate is
// the card's real run on a kit and a frequency table that the page writes into the gallery's own support
// folder: the sample's invented sites, whose frequencies drift apart per group, and a kit drawn from 70 %
// Europe and 30 % Africa.

#include "Gallery.h"
#include "ReferencePackages.h"
#include "engine/population/AlleleFrequencyStore.h"
#include "engine/population/AlleleFrequencyTable.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Error.h"
#include "state/reference/ReferenceItems.h"
#include "views/interpretation/AncestryCard.h"
#include "views/kit/Layout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QThread>

#include <fstream>
#include <string_view>

namespace sorvid::gallery {

namespace {

namespace fs = std::filesystem;

constexpr int siteCount = 12'000;

const fs::path& home()
{
    static QTemporaryDir folder;
    static const fs::path path = folder.path().toStdString();
    return path;
}

const std::vector<sample::PanelSite>& sites()
{
    static const std::vector<sample::PanelSite> panel = sample::panelSites(siteCount, 5);
    return panel;
}

/// Installs the table into the store's file directly: the importer asks for a full-size sites file, and
/// the card only needs the table.
void installTable()
{
    useOwnSupportFolder();
    AlleleFrequencyTable::Builder builder;
    const std::string vcf = sample::sitesVcf(sites());
    std::size_t start = 0;
    while (start < vcf.size()) {
        const std::size_t end = vcf.find('\n', start);
        builder.add(std::string_view(vcf).substr(start, end - start));
        start = end + 1;
    }
    const fs::path file = AlleleFrequencyStore::fileURL();
    fs::create_directories(file.parent_path());
    const QByteArray bytes = builder.encoded();
    std::ofstream(file, std::ios::binary).write(bytes.constData(), bytes.size());
    ReferenceItems::alleleFrequencies().refresh();
}

void removeTable()
{
    useOwnSupportFolder();
    AlleleFrequencyStore::shared().remove();
    ReferenceItems::alleleFrequencies().refresh();
}

DNAFileSummary kit(const char* name, std::optional<QString> build = QStringLiteral("GRCh37"))
{
    const fs::path path = home() / name;
    if (!fs::exists(path))
        std::ofstream(path) << sample::admixedKit(sites(), {0.3, 0, 0, 0.7, 0}, 9);
    DNAFileSummary file;
    file.url = path;
    file.id = path;
    file.name = QString::fromLatin1(name);
    file.kind = DNAFileKind::autosomal;
    file.owner = QStringLiteral("Anna");
    file.provenance.referenceBuild = std::move(build);
    return file;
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

void waitFor(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

QWidget* needDataPage(const Context&)
{
    removeTable();
    return new Page(new AncestryCard(kit("genome_Anna_v5_Full.txt"), ReferenceItems::alleleFrequencies()));
}

QWidget* idlePage(const Context&)
{
    installTable();
    return new Page(new AncestryCard(kit("genome_Anna_v5_Full.txt"), ReferenceItems::alleleFrequencies()));
}

QWidget* runningPage(const Context&)
{
    installTable();
    // A run that lasts until the page closes.
    auto held = [](const fs::path&) -> AncestryRun::Finding {
        while (!jobCancelled())
            QThread::msleep(5);
        throw TaskCancelled();
    };
    auto* card = new AncestryCard(kit("genome_Anna_v5_Full.txt"), ReferenceItems::alleleFrequencies(), held);
    card->startButton()->click();
    return new Page(card);
}

QWidget* resultPage(const Context&)
{
    installTable();
    auto* card = new AncestryCard(kit("genome_Anna_v5_Full.txt"), ReferenceItems::alleleFrequencies());
    card->startButton()->click();
    waitFor([card] { return card->state() != AncestryCard::State::running; });
    return new Page(card);
}

/// The same in a narrow pane: the legend and the texts wrap.
QWidget* narrowPage(const Context& context)
{
    return resultPage(context);
}

QWidget* errorPage(const Context&)
{
    installTable();
    // A kit of a few markers, as an export cut short leaves it.
    const fs::path path = home() / "genome_Berta_short.txt";
    std::ofstream(path) << "# rsid\tchromosome\tposition\tgenotype\nrs1\t1\t20000\tAG\nrs2\t2\t20000\tCC\n";
    DNAFileSummary file = kit("genome_Anna_v5_Full.txt");
    file.url = file.id = path;
    file.name = QStringLiteral("genome_Berta_short.txt");
    auto* card = new AncestryCard(file, ReferenceItems::alleleFrequencies());
    card->startButton()->click();
    waitFor([card] { return card->state() != AncestryCard::State::running; });
    return new Page(card);
}

QWidget* otherBuildPage(const Context&)
{
    installTable();
    return new Page(
        new AncestryCard(kit("genome_Anna_b36.txt", QStringLiteral("Build 36")), ReferenceItems::alleleFrequencies()));
}

} // namespace

SORVID_GALLERY_PAGE("ancestry-need-data", 820, 420, needDataPage);
SORVID_GALLERY_PAGE("ancestry-idle", 820, 380, idlePage);
SORVID_GALLERY_PAGE("ancestry-running", 820, 380, runningPage);
SORVID_GALLERY_PAGE("ancestry-result", 820, 620, resultPage);
SORVID_GALLERY_PAGE("ancestry-narrow", 420, 760, narrowPage);
SORVID_GALLERY_PAGE("ancestry-error", 820, 420, errorPage);
SORVID_GALLERY_PAGE("ancestry-other-build", 820, 420, otherBuildPage);

} // namespace sorvid::gallery
