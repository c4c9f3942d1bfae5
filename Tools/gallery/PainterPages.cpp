// The chromosome painter: an empty folder, a family's map with ancestors and painted segments, the same
// with a search that highlights one match, a zoomed chromosome, the spot panel, and a damaged map. The
// documents are invented and written into the gallery's own support folder.

#include "Gallery.h"
#include "engine/comparison/SegmentFinder.h"
#include "engine/painter/PainterStore.h"
#include "platform/folders/AppFolders.h"
#include "views/kit/Layout.h"
#include "views/painter/ChromosomeMapPainting.h"
#include "views/painter/ChromosomePainterView.h"
#include "views/painter/ChromosomeSpotPanel.h"
#include "views/painter/ChromosomeZoomView.h"

#include <QTemporaryDir>

#include <fstream>
#include <random>

namespace sorvid::gallery {

namespace {

/// A map as a family builds it over a few months: four grandparent couples' lines, a dozen matches from
/// two services and the phasing, some segments assigned, some still open.
ChromosomeMapDocument familyDocument()
{
    ChromosomeMapDocument document;
    const std::pair<const char*, ParentalSide> ancestors[] = {{"Johann & Maria Weber", ParentalSide::paternal},
                                                              {"Heinrich & Anna Brandt", ParentalSide::paternal},
                                                              {"Pieter & Els de Vries", ParentalSide::maternal},
                                                              {"Jules & Marthe Lambert", ParentalSide::maternal}};
    for (const auto& [name, side] : ancestors)
        document.ancestors.push_back({QUuid::createUuid(), QString::fromUtf8(name), side,
                                      ChromosomePainter::nextColorIndex(document.ancestors)});
    struct Match {
        const char* name;
        int ancestor; // -1: not yet assigned
        ParentalSide side;
        int segments;
    };
    const Match matches[] = {
        {"Karl Weber", 0, ParentalSide::paternal, 14},       {"Greta Hoffmann", 0, ParentalSide::unknown, 6},
        {"Lukas Brandt", 1, ParentalSide::paternal, 11},     {"Sabine Krüger", 1, ParentalSide::unknown, 5},
        {"Marieke de Vries", 2, ParentalSide::maternal, 13}, {"Joost Bakker", 2, ParentalSide::unknown, 7},
        {"Camille Lambert", 3, ParentalSide::maternal, 12},  {"Élodie Martin", 3, ParentalSide::unknown, 6},
        {"Tom Jansen", -1, ParentalSide::unknown, 5},        {"Ingrid Larsen", -1, ParentalSide::unknown, 4},
        {"Paul Schmitz", -1, ParentalSide::paternal, 4},     {"Noor Visser", -1, ParentalSide::maternal, 4}};
    std::mt19937 random(20240611);
    for (const Match& match : matches) {
        for (int i = 0; i < match.segments; ++i) {
            const int chromosome = std::uniform_int_distribution<int>(1, 23)(random);
            const auto length = AutosomalComparer::lengthBP[std::size_t(chromosome - 1)];
            const std::int64_t span = std::uniform_int_distribution<std::int64_t>(4'000'000, 32'000'000)(random);
            const std::int64_t start = std::uniform_int_distribution<std::int64_t>(100'000, length - span)(random);
            PaintedSegment segment;
            segment.id = QUuid::createUuid();
            segment.matchName = QString::fromUtf8(match.name);
            segment.chromosome = chromosome;
            segment.start = start;
            segment.end = start + span;
            segment.centiMorgans = AutosomalComparer::flatRate(chromosome) * double(span)
                                 * std::uniform_real_distribution<double>(0.7, 1.3)(random);
            segment.snps = span / 3'000;
            segment.source = match.side == ParentalSide::unknown ? QStringLiteral("matches.csv")
                                                                 : QString::fromUtf8(ChromosomePainter::phasingSource);
            segment.side = match.side;
            if (match.ancestor >= 0 && i % 4 != 3)
                segment.ancestorID = document.ancestors[std::size_t(match.ancestor)].id;
            document.segments.push_back(segment);
        }
    }
    return document;
}

/// The gallery's own painter folder, with Anna's family map and a damaged map for Ben.
void preparePainterFolder()
{
    static bool done = [] {
        useOwnSupportFolder();
        static QTemporaryDir folder;
        ChromosomePainter::setFolderOverride(std::filesystem::path(folder.path().toStdString()) / "chromosome-maps");
        ChromosomePainter::save(familyDocument(), QStringLiteral("Anna Weber"));
        std::ofstream(ChromosomePainter::url(QStringLiteral("Ben Weber"))) << "{\"ancestors\": [], \"segments\": [";
        installedBands();
        return true;
    }();
    (void)done;
}

QWidget* emptyPage(const Context&)
{
    preparePainterFolder();
    return new ChromosomePainterView({});
}

/// The family's window on owner, once that person's document has been read.
ChromosomePainterView* familyView(const QString& owner = QStringLiteral("Anna Weber"))
{
    preparePainterFolder();
    auto* view =
        new ChromosomePainterView({QStringLiteral("Anna Weber"), QStringLiteral("Ben Weber"), QStringLiteral("Clara")});
    view->setOwner(owner);
    waitFor([view] { return !view->model().isLoading(); });
    return view;
}

QWidget* familyPage(const Context&)
{
    auto* view = familyView();
    return view;
}

QWidget* searchPage(const Context&)
{
    auto* view = familyView();
    view->setSearch(QStringLiteral("lambert"));
    return view;
}

QWidget* selectionPage(const Context&)
{
    auto* view = familyView();
    QSet<QUuid> karl;
    for (const PaintedSegment& segment : view->model().doc().segments)
        if (segment.matchName == QStringLiteral("Karl Weber"))
            karl.insert(segment.id);
    view->setSelection(karl);
    return view;
}

QWidget* zoomPage(const Context&)
{
    auto* view = familyView();
    // The chromosome with the most segments, to show the stacking.
    std::array<int, 23> counts{};
    for (const PaintedSegment& segment : view->model().doc().segments)
        ++counts[std::size_t(segment.chromosome - 1)];
    view->zoom(int(std::max_element(counts.begin(), counts.end()) - counts.begin()) + 1);
    return view;
}

QWidget* damagedPage(const Context&)
{
    auto* view = familyView(QStringLiteral("Ben Weber"));
    return view;
}

QWidget* spotPage(const Context&)
{
    preparePainterFolder();
    static const ChromosomeMapDocument document = *ChromosomePainter::load(QStringLiteral("Anna Weber"));
    // The busiest spot of the busiest chromosome.
    int bestChromosome = 1;
    std::int64_t bestPosition = 0;
    std::size_t best = 0;
    for (int chromosome = 1; chromosome <= 23; ++chromosome)
        for (std::int64_t position = 0; position < AutosomalComparer::lengthBP[std::size_t(chromosome - 1)];
             position += 1'000'000) {
            const auto found = ChromosomePainter::segmentsAround(document, chromosome, position, 0);
            if (found.size() > best) {
                best = found.size();
                bestChromosome = chromosome;
                bestPosition = position;
            }
        }
    auto* panel = new ChromosomeSpotPanel(document, bestChromosome, bestPosition,
                                          ChromosomePainter::segmentsAround(document, bestChromosome, bestPosition, 0));
    auto* frame = new QWidget;
    frame->setLayout(kit::vbox({panel, kit::stretch()}, 0));
    frame->setAutoFillBackground(true);
    return frame;
}

} // namespace

SORVID_GALLERY_PAGE("painter-empty", 1500, 1000, emptyPage);
SORVID_GALLERY_PAGE("painter-family", 1500, 1000, familyPage);
SORVID_GALLERY_PAGE("painter-search", 1500, 1000, searchPage);
SORVID_GALLERY_PAGE("painter-selection", 1500, 1000, selectionPage);
SORVID_GALLERY_PAGE("painter-zoom", 1500, 1000, zoomPage);
SORVID_GALLERY_PAGE("painter-damaged", 1500, 1000, damagedPage);
SORVID_GALLERY_PAGE("painter-spot", 380, 480, spotPage);

} // namespace sorvid::gallery
