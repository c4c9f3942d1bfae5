// The multi-person comparison and phasing windows in their states, on the sample family (--data): before
// any choice, with files ticked and one build still to confirm, while a run goes on, with a result on each
// of the three tabs, after a failed run; the phasing window before a run, with a result and a match
// followed and its segments added to the child's chromosome map, with no match ticked, and after a
// refused pair. Results come from the real engines on the sample files (the map is written into the
// gallery's own support folder); only the pages of a run under way hold a stand-in engine that waits
// until it is cancelled.

#include "Gallery.h"
#include "engine/intake/FileScanner.h"
#include "platform/tasks/Cancellation.h"
#include "state/painter/ChromosomeMapSink.h"
#include "views/multicomparison/MultiComparisonView.h"
#include "views/multicomparison/MultiResultsPane.h"
#include "views/multicomparison/PhasingResultsPane.h"
#include "views/multicomparison/PhasingView.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTableView>
#include <QThread>

#include <cstdio>

namespace sorvid::gallery {

namespace {

/// Runs the event loop until a run of the real engine has ended. Under a busy machine that can take a
/// while, so the wait is long; a page whose run did not end, or ended without a result, says so on the
/// standard error instead of passing as an empty picture.
void waitForRun(const char* page, const std::function<bool()>& ended, const std::function<QString()>& outcome)
{
    QElapsedTimer timer;
    timer.start();
    while (!ended() && timer.elapsed() < 300000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    if (!ended())
        std::fprintf(stderr, "%s: the run did not end within 300 s\n", page);
    else if (const QString text = outcome(); !text.isEmpty())
        std::fprintf(stderr, "%s: %s\n", page, qPrintable(text));
}

std::vector<DNAFileSummary> family(const Context& context)
{
    if (context.dataFolder.empty())
        return {};
    useOwnSupportFolder();
    return FileScanner::scan(context.dataFolder).value_or(std::vector<DNAFileSummary>{});
}

/// The chip kit of person (a CSV or TXT raw-data file of that owner).
std::optional<DNAFileSummary> kitOf(const std::vector<DNAFileSummary>& files, const QString& person)
{
    for (const DNAFileSummary& file : files)
        if (file.owner == person && !file.name.contains(QLatin1String("YDNA"))
            && !file.name.contains(QLatin1String("BigY")) && !file.name.contains(QLatin1String("SNP_Results"))
            && (file.name.endsWith(QLatin1String(".csv")) || file.name.endsWith(QLatin1String(".txt"))))
            return file;
    return std::nullopt;
}

/// A run that reports one step and then waits until it is cancelled.
MultiComparisonModel::Engine waitingMultiEngine()
{
    return [](const std::vector<MultiParticipant>&, const MultiComparisonEngine::ProgressCallback& progress) {
        progress({0.425, "multi.comparing", QStringLiteral("3 / 10")});
        while (!jobCancelled())
            QThread::msleep(10);
        throwIfCancelled();
        return MultiComparisonResult{};
    };
}

PhasingModel::Engine waitingPhasingEngine()
{
    return [](const MultiParticipant&, const MultiParticipant&, const std::vector<MultiParticipant>&,
              const Phasing::ProgressCallback& progress) {
        progress(0.35);
        while (!jobCancelled())
            QThread::msleep(10);
        throwIfCancelled();
        return PhasingResult{};
    };
}

const QStringList multiPeople = {QStringLiteral("Peter"), QStringLiteral("Sabine"), QStringLiteral("Jonas"),
                                 QStringLiteral("Lukas"), QStringLiteral("Noah")};

MultiComparisonView* multiView(const Context& context,
                               MultiComparisonModel::Engine engine = MultiComparisonModel::installedEngine())
{
    const auto files = family(context);
    auto* view = new MultiComparisonView(files, std::move(engine));
    for (const QString& person : multiPeople)
        if (const auto file = kitOf(files, person)) {
            view->setTicked(file->id, true);
            view->chooseBuild(file->id, GenomeBuild::grch37);
        }
    return view;
}

MultiComparisonView* multiResult(const char* page, const Context& context, int tab)
{
    MultiComparisonView* view = multiView(context);
    view->results()->setTab(tab);
    view->start();
    waitForRun(
        page, [view] { return !view->model().progress(); },
        [view] {
            return view->model().result() ? QString() : view->model().error().value_or(QStringLiteral("no result"));
        });
    return view;
}

QWidget* multiEmpty(const Context&)
{
    return new MultiComparisonView({});
}

QWidget* multiChoosing(const Context& context)
{
    // Two ticked, one of them a file whose header names no build (the sample's files all do, so Johanna's
    // kit is shown as one that does not): the start waits for a build to be chosen.
    auto files = family(context);
    const auto johanna = kitOf(files, QStringLiteral("Johanna"));
    for (DNAFileSummary& file : files)
        if (johanna && file.id == johanna->id)
            file.provenance.referenceBuild.reset();
    auto* view = new MultiComparisonView(files);
    if (const auto a = kitOf(files, QStringLiteral("Peter")))
        view->setTicked(a->id, true);
    if (johanna)
        view->setTicked(johanna->id, true);
    return view;
}

QWidget* multiRunning(const Context& context)
{
    MultiComparisonView* view = multiView(context, waitingMultiEngine());
    view->start();
    waitForRun(
        "multi-running", [view] { return view->model().progress() && view->model().progress()->fraction > 0.4; },
        [] { return QString(); });
    return view;
}

QWidget* multiPairs(const Context& context)
{
    return multiResult("multi-pairs", context, 0);
}

QWidget* multiPair(const Context& context)
{
    MultiComparisonView* view = multiResult("multi-pair", context, 1);
    if (view->model().result() && view->model().result()->pairs.size() > 2)
        view->results()->selectPair(view->model().result()->pairs[2].identity());
    return view;
}

QWidget* multiTriangulation(const Context& context)
{
    return multiResult("multi-triangulation", context, 2);
}

QWidget* multiFailed(const Context& context)
{
    const auto files = family(context);
    auto* view = new MultiComparisonView(files);
    // A file read as GRCh38 needs the lift-over chain, which the gallery's support folder lacks.
    if (const auto a = kitOf(files, QStringLiteral("Peter"))) {
        view->setTicked(a->id, true);
        view->chooseBuild(a->id, GenomeBuild::grch38);
    }
    if (const auto b = kitOf(files, QStringLiteral("Jonas")))
        view->setTicked(b->id, true);
    view->start();
    waitForRun(
        "multi-failed", [view] { return !view->model().progress(); },
        [view] { return view->model().error() ? QString() : QStringLiteral("the run did not fail"); });
    return view;
}

PhasingView* phasingView(const Context& context, const QString& child, const QString& parent,
                         const QStringList& matches, PhasingModel::Engine engine = PhasingModel::installedEngine())
{
    const auto files = family(context);
    auto* view = new PhasingView(files, std::move(engine));
    if (const auto c = kitOf(files, child))
        view->setChild(c->id);
    if (const auto p = kitOf(files, parent))
        view->setParent(p->id);
    for (const QString& person : matches)
        if (const auto m = kitOf(files, person))
            view->setMatch(m->id, true);
    return view;
}

/// Starts the real phasing and waits for it; expected says whether the page shows a result or an error.
PhasingView* phasingRun(const char* page, PhasingView* view, bool expectResult = true)
{
    view->start();
    waitForRun(
        page, [view] { return !view->model().progress(); },
        [view, expectResult] {
            if (expectResult && !view->model().result())
                return view->model().error().value_or(QStringLiteral("no result: child or parent not found"));
            if (!expectResult && !view->model().error())
                return QStringLiteral("the pair was not refused");
            return QString();
        });
    return view;
}

QWidget* phasingStart(const Context& context)
{
    return phasingView(context, QStringLiteral("Jonas"), QStringLiteral("Peter"), {QStringLiteral("Noah")});
}

QWidget* phasingRunning(const Context& context)
{
    PhasingView* view = phasingView(context, QStringLiteral("Jonas"), QStringLiteral("Peter"),
                                    {QStringLiteral("Noah"), QStringLiteral("Lukas")}, waitingPhasingEngine());
    view->start();
    waitForRun(
        "phasing-running", [view] { return view->model().progress() && *view->model().progress() > 0.3; },
        [] { return QString(); });
    return view;
}

QWidget* phasingResult(const Context& context)
{
    PhasingView* view =
        phasingRun("phasing-result", phasingView(context, QStringLiteral("Jonas"), QStringLiteral("Peter"),
                                                 {QStringLiteral("Noah"), QStringLiteral("Lukas")}));
    if (const auto& result = view->model().result(); result && !result->sides.empty())
        view->results()->selectMatch(result->sides.front().id());
    return view;
}

QWidget* phasingTransferred(const Context& context)
{
    PhasingView* view =
        phasingRun("phasing-transferred", phasingView(context, QStringLiteral("Jonas"), QStringLiteral("Peter"),
                                                      {QStringLiteral("Noah"), QStringLiteral("Lukas")}));
    // The transfer writes into the gallery's own support folder.
    static ChromosomeMapSink maps;
    PhasedSegmentSink::install(&maps);
    view->results()->setParentSide(TestedParent::paternal);
    view->results()->transfer();
    PhasedSegmentSink::install(nullptr);
    return view;
}

QWidget* phasingNoMatches(const Context& context)
{
    return phasingRun("phasing-no-matches", phasingView(context, QStringLiteral("Jonas"), QStringLiteral("Peter"), {}));
}

QWidget* phasingRefused(const Context& context)
{
    return phasingRun("phasing-refused", phasingView(context, QStringLiteral("Jonas"), QStringLiteral("Emma"), {}),
                      false);
}

} // namespace

SORVID_GALLERY_PAGE("multi-empty", 1200, 820, multiEmpty);
SORVID_GALLERY_PAGE("multi-choosing", 1200, 820, multiChoosing);
SORVID_GALLERY_PAGE("multi-running", 1200, 820, multiRunning);
SORVID_GALLERY_PAGE("multi-pairs", 1200, 820, multiPairs);
SORVID_GALLERY_PAGE("multi-pair", 1200, 820, multiPair);
SORVID_GALLERY_PAGE("multi-triangulation", 1200, 820, multiTriangulation);
SORVID_GALLERY_PAGE("multi-failed", 1200, 820, multiFailed);
SORVID_GALLERY_PAGE("phasing-start", 1200, 800, phasingStart);
SORVID_GALLERY_PAGE("phasing-running", 1200, 800, phasingRunning);
SORVID_GALLERY_PAGE("phasing-result", 1200, 800, phasingResult);
SORVID_GALLERY_PAGE("phasing-transferred", 1200, 800, phasingTransferred);
SORVID_GALLERY_PAGE("phasing-no-matches", 1200, 800, phasingNoMatches);
SORVID_GALLERY_PAGE("phasing-refused", 1200, 800, phasingRefused);

} // namespace sorvid::gallery
