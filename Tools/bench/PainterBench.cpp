// sorvid-bench-painter measures how the chromosome painter answers with a map of many segments, in its
// own window drawn offscreen: opening the person (the time until the map is shown, and the longest gap
// between the 2 ms ticks of the main thread meanwhile), repainting the map, scrolling it, zooming a chromosome
// from 1× to 12× and scrolling the zoomed drawing, typing a search, and selecting a segment. Each of these
// steps is timed from the call to the end of a synchronous repaint of the whole window. Last, five edits
// (100 segments assigned each): the longest gap of the main thread from the click until the edit is shown
// and saved ("assign"), and the time until then ("assignShown").
//
//   sorvid-bench-painter [SEGMENTS]      (default 100,000)
//
// The documents go into a temporary folder. The last line of the output is one JSON object with the worst
// time of each kind of step in seconds; everything before it is for people. Used by Tools/bench/bench.

#include "GapMeter.h"
#include "engine/comparison/SegmentFinder.h"
#include "engine/painter/PainterOperations.h"
#include "engine/painter/PainterStore.h"
#include "views/kit/Theme.h"
#include "views/painter/ChromosomeMapCanvas.h"
#include "views/painter/ChromosomeMapPainting.h"
#include "views/painter/ChromosomePainterView.h"
#include "views/painter/ChromosomeZoomView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

namespace {

using namespace sorvid;

ChromosomeMapDocument largeDocument(int count)
{
    std::mt19937_64 random(7);
    ChromosomeMapDocument document;
    for (int i = 0; i < 8; ++i)
        document.ancestors.push_back({QUuid::createUuid(), QStringLiteral("Ancestor %1").arg(i + 1),
                                      i < 4 ? ParentalSide::paternal : ParentalSide::maternal, i});
    document.segments.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const int chromosome = int(random() % 23) + 1;
        const auto length = AutosomalComparer::lengthBP[std::size_t(chromosome - 1)];
        const std::int64_t span = 1'000'000 + std::int64_t(random() % 30'000'000);
        const std::int64_t start = std::int64_t(random() % std::uint64_t(length - span));
        PaintedSegment segment;
        segment.id = QUuid::createUuid();
        segment.matchName = QStringLiteral("Match %1").arg(int(random() % 3000));
        segment.chromosome = chromosome;
        segment.start = start;
        segment.end = start + span;
        segment.centiMorgans = AutosomalComparer::flatRate(chromosome) * double(span);
        segment.snps = span / 3000;
        segment.source = QStringLiteral("matches.csv");
        segment.side = allParentalSides[random() % 3];
        if (random() % 10 < 6)
            segment.ancestorID = document.ancestors[random() % 8].id;
        document.segments.push_back(std::move(segment));
    }
    return document;
}

struct Worst {
    const char* name;
    double seconds = 0;
    int steps = 0;
};

/// Longest wait for the document to arrive before the run is given up as failed.
constexpr qint64 openTimeoutMs = 120'000;
/// After the map appears, the window finishes its layout; gaps in this time count too.
constexpr qint64 settleMs = 300;

void runFor(qint64 milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

/// Runs step, lets the layout settle and repaints the window at once; returns the seconds it all took.
double timed(QWidget* window, const std::function<void()>& step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    QApplication::processEvents();
    window->repaint();
    return double(timer.nsecsElapsed()) / 1e9;
}

void record(Worst& worst, double seconds)
{
    worst.seconds = std::max(worst.seconds, seconds);
    ++worst.steps;
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100'000;
    if (count <= 0) {
        std::fputs("usage: sorvid-bench-painter [SEGMENTS]\n", stderr);
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    kit::Theme::current().apply(kit::Theme::Mode::light);
    QTemporaryDir folder;
    ChromosomePainter::setFolderOverride(std::filesystem::path(folder.path().toStdString()));
    ChromosomePainter::save(largeDocument(count), QStringLiteral("Big"));
    ChromosomePainter::save(ChromosomeMapDocument{}, QStringLiteral("Small"));

    ChromosomePainterView view({QStringLiteral("Small"), QStringLiteral("Big")});
    view.resize(1500, 1000);
    view.show();
    settle();

    Worst open{"open"}, openGap{"openGap"}, paint{"paint"}, scroll{"scroll"}, zoomIn{"zoom"}, zoomScroll{"zoomScroll"},
        filter{"filter"}, select{"select"}, assign{"assign"}, assignShown{"assignShown"};
    {
        bench::GapMeter gaps;
        QElapsedTimer clock;
        gaps.start();
        clock.start();
        view.setOwner(QStringLiteral("Big"));
        while (view.model().doc().segments.size() != std::size_t(count)) {
            if (clock.elapsed() > openTimeoutMs) {
                std::fputs("sorvid-bench-painter: the document did not arrive\n", stderr);
                return 1;
            }
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        }
        QApplication::processEvents();
        view.repaint();
        record(open, double(clock.nsecsElapsed()) / 1e9);
        runFor(settleMs);
        openGap.seconds = gaps.stop();
        openGap.steps = 1;
    }
    for (int i = 0; i < 10; ++i)
        record(paint, timed(&view, [&] { view.painting()->canvas()->repaint(); }));
    auto* mapScroll = qobject_cast<QScrollArea*>(view.painting()->parentWidget()->parentWidget()->parentWidget());
    if (mapScroll)
        for (int i = 0; i < 20; ++i)
            record(scroll, timed(&view, [&] { mapScroll->verticalScrollBar()->setValue(i % 2 ? 0 : 400); }));

    record(zoomIn, timed(&view, [&] { view.zoom(1); }));
    settle();
    for (int step = 2; step <= 12; ++step)
        record(zoomIn, timed(&view, [&] { view.zoomView()->setZoom(step); }));
    auto* tracksScroll = view.zoomView()->findChild<QScrollArea*>();
    for (int i = 0; tracksScroll && i < 20; ++i)
        record(zoomScroll, timed(&view, [&] {
                   auto* bar = tracksScroll->horizontalScrollBar();
                   bar->setValue(bar->maximum() * i / 20);
               }));
    record(zoomIn, timed(&view, [&] { view.zoom(std::nullopt); }));
    settle();

    const QString typed = QStringLiteral("match 12");
    for (int i = 1; i <= typed.size(); ++i)
        record(filter, timed(&view, [&] { view.setSearch(typed.left(i)); }));
    for (int i = typed.size() - 1; i >= 0; --i)
        record(filter, timed(&view, [&] { view.setSearch(typed.left(i)); }));
    const auto& segments = view.model().doc().segments; // the document before the edits below
    for (int i = 0; i < 10; ++i)
        record(select, timed(&view, [&] { view.toggleSelection(segments[std::size_t(i) * 997].id); }));
    // An edit saves the whole map and lays out the table and the map again, both in the background: the
    // longest gap of the main thread from the click until the window shows the edit and the file is written,
    // and the time that took.
    const std::vector<PaintedAncestor> ancestors = view.model().doc().ancestors;
    for (int i = 0; i < 5; ++i) {
        QSet<QUuid> chosen;
        const auto document = view.model().document(); // the segments of the document as it is now
        for (int k = 0; k < 100; ++k)
            chosen.insert(document->segments[std::size_t(i * 100 + k) * 97].id);
        view.setSelection(chosen);
        settle();
        bench::GapMeter gaps;
        QElapsedTimer clock;
        gaps.start();
        clock.start();
        view.assignSelection(ancestors[std::size_t(i) % ancestors.size()].id);
        while (view.shownDocument() != view.model().document() || view.model().isSaving()) {
            if (clock.elapsed() > openTimeoutMs) {
                std::fputs("sorvid-bench-painter: the edit was not shown\n", stderr);
                return 1;
            }
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        }
        QApplication::processEvents();
        view.repaint();
        record(assignShown, double(clock.nsecsElapsed()) / 1e9);
        runFor(settleMs);
        record(assign, gaps.stop());
    }

    std::printf("%d segments\n", count);
    std::string json = "{";
    for (const Worst* worst :
         {&open, &openGap, &paint, &scroll, &zoomIn, &zoomScroll, &filter, &select, &assign, &assignShown}) {
        std::printf("%-11s worst %7.1f ms over %d steps\n", worst->name, worst->seconds * 1000, worst->steps);
        if (json.size() > 1)
            json += ", ";
        json += "\"" + std::string(worst->name) + "\": " + std::to_string(worst->seconds);
    }
    std::printf("%s}\n", json.c_str());
    return 0;
}
