// The ancestry card in each of its states: the hint to load the allele frequencies, a run under way, an
// estimate, the error below the start button and the note for a file of another build. The estimate is
// the card's real run on a kit and a frequency table that the page writes into the gallery's own support
// folder: invented sites whose frequencies drift apart per group, and a kit drawn from 70 % Europe and
// 30 % Africa.

#include "Gallery.h"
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

#include <array>
#include <charconv>
#include <fstream>
#include <random>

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

std::string number(double value)
{
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

struct Site {
    int chromosome;
    std::int64_t position;
    char ref, alt;
    std::array<double, 5> frequencies; // AFR, AMR, EAS, EUR, SAS
};

std::vector<Site> sites()
{
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> ancestral(0.05, 0.95), shift(-0.25, 0.25);
    const char pairs[4][2] = {{'A', 'G'}, {'C', 'T'}, {'A', 'C'}, {'G', 'T'}};
    std::vector<Site> result;
    for (int i = 0; i < siteCount; ++i) {
        const double p = ancestral(random);
        Site site{1 + i % 22, 20'000 + std::int64_t(i / 22) * 4'000, pairs[i % 4][0], pairs[i % 4][1], {}};
        for (double& f : site.frequencies)
            f = std::clamp(p + shift(random), 0.01, 0.99);
        result.push_back(site);
    }
    return result;
}

/// Installs the table through the catalogue's package, as an import from the reference-data window does.
void installTable()
{
    useOwnSupportFolder();
    AlleleFrequencyTable::Builder builder;
    for (const Site& s : sites()) {
        double all = 0;
        for (const double f : s.frequencies)
            all += f / 5;
        const auto& f = s.frequencies;
        builder.add(std::to_string(s.chromosome) + '\t' + std::to_string(s.position) + "\t.\t" + s.ref + '\t' + s.alt
                    + "\t100\tPASS\tAF=" + number(all) + ";EAS_AF=" + number(f[2]) + ";AMR_AF=" + number(f[1])
                    + ";AFR_AF=" + number(f[0]) + ";EUR_AF=" + number(f[3]) + ";SAS_AF=" + number(f[4]));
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
    if (!fs::exists(path)) {
        std::mt19937_64 random(9);
        std::uniform_real_distribution<double> unit(0, 1);
        std::ofstream out(path);
        out << "# rsid\tchromosome\tposition\tgenotype\n";
        for (const Site& s : sites()) {
            std::string copies;
            for (int c = 0; c < 2; ++c) {
                const double f = unit(random) < 0.3 ? s.frequencies[0] : s.frequencies[3];
                copies += unit(random) < f ? s.alt : s.ref;
            }
            out << "rs" << s.position << '\t' << s.chromosome << '\t' << s.position << '\t' << copies << '\n';
        }
    }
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
