// sorvid-bench-view measures how the detail view answers, in the whole application with its main window
// drawn offscreen. The data folder is SORVID_DATA_DIRECTORY; the file is chosen by its name.
//
//   keystroke NAME      loads NAME, then types a search into the variant browser one key at a time and
//                       reports, per key, the time from the key event to the first paint of the table that
//                       shows the filtered rows.
//   responsiveness NAME ticks a timer on the main thread every 2 ms while NAME loads into the view and while
//                       a search is typed into it, and reports the longest gap between two ticks.
//   gwasfilter COUNT    shows COUNT invented GWAS findings in the medical window's GWAS table, types a search
//                       one key at a time and back, and reports, per key, the time from the key event to the
//                       first paint of the filtered table (NAME is then a number; no data folder is read).
//   matches NAME        loads the Big Y match list NAME, then types a filter into the match list one key at a
//                       time and back, and reports, per key, the time from the key event to the first paint
//                       of the table that shows the matching rows, the longest gap between the 2 ms ticks of
//                       the main thread meanwhile, and how long the filter itself takes when it runs in place
//                       on the main thread.
//   treeimport FILE     imports the family tree FILE through the application's tree model, as the persons
//                       window does, ticking a timer on the main thread meanwhile; reports the seconds until
//                       the tree is there and the longest gap between two ticks.
//
// The last line of the output is one JSON object with the figures in seconds; everything before it is
// for people. Used by Tools/bench/bench.

#include "GapMeter.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/bigy/MatchNotesStore.h"
#include "state/bigy/MatchRows.h"
#include "state/genealogy/GedcomModel.h"
#include "views/bigy/MatchListView.h"
#include "views/detail/GenomicDetailView.h"
#include "views/detail/VariantBrowser.h"
#include "views/interpretation/GWASFindingsView.h"
#include "views/kit/Table.h"
#include "views/kit/Theme.h"
#include "views/shell/DetailPane.h"
#include "views/shell/MainWindow.h"
#include "views/shell/SorvidApplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace sorvid;
using bench::GapMeter;
using bench::tickIntervalMs;

/// Longest wait for one step (scan, load, one filtered list) before the run is given up as failed.
constexpr qint64 stepTimeoutMs = 600'000;
/// After the content appears, the view finishes its layout and the cards' background work arrives.
constexpr qint64 settleMs = 500;

/// Typed one key at a time, then taken back the same way; every key is one answer to wait for.
const QString typedSearch = QStringLiteral("rs123456");
/// The filter typed into the match list: a surname, then a haplogroup's start, as a user narrows the list.
const QString typedMatchFilter = QStringLiteral("berg r-");

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "sorvid-bench-view: %s\n", what);
    std::exit(1);
}

/// Runs the event loop until condition holds; fails the run after stepTimeoutMs.
void waitUntil(const std::function<bool()>& condition, const char* what)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > stepTimeoutMs)
            fail(what);
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
}

void runFor(qint64 milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
}

/// Notes the first paint of a widget after arm().
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    void arm() { m_painted = false; }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted = true;
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};

struct Session {
    SorvidNucleoraApp app;
    GenomicDetailView* view = nullptr;
};

/// Shows the main window on the data folder and selects the file; returns its summary.
DNAFileSummary openFile(Session& session, const QString& name)
{
    session.app.showMainWindow();
    DNAFileAnalyzer& analyzer = session.app.analyzer();
    std::optional<DNAFileSummary> file;
    waitUntil(
        [&] {
            if (analyzer.isLoading())
                return false;
            for (const DNAFileSummary& candidate : analyzer.overview().files)
                if (candidate.name == name)
                    file = candidate;
            return file.has_value();
        },
        "the file is not in the data folder");
    analyzer.select(file->url);
    session.view = session.app.mainWindow().detailPane()->detailView();
    if (!session.view)
        fail("the detail view did not appear");
    return *file;
}

/// Loads the selected file into the view and waits until the variant browser shows it.
VariantBrowser* loadIntoView(Session& session, const DNAFileSummary& file)
{
    session.app.analyzer().loadFile(file);
    waitUntil([&] { return session.view->loadSlot() == GenomicDetailView::LoadSlot::content; },
              "the file did not load");
    VariantBrowser* browser = session.view->variantBrowser();
    if (!browser)
        fail("the file has no variant records");
    return browser;
}

/// Posts one key to the search field, as the window system delivers it, and waits until the browser
/// has shown the rows for the new text and its table has painted them. Returns the seconds this took.
double typeOneKey(VariantBrowser* browser, PaintWatch& paint, int key, const QString& text)
{
    bool shown = false;
    const auto connection = QObject::connect(browser, &VariantBrowser::pageShown, [&] {
        shown = true;
        paint.arm();
    });
    QElapsedTimer timer;
    timer.start();
    QLineEdit* field = browser->searchField();
    QApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QApplication::postEvent(field, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    waitUntil([&] { return shown && paint.painted(); }, "the filtered list was never shown");
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    QObject::disconnect(connection);
    return seconds;
}

/// Types typedSearch and takes it back; the seconds of every key in order.
std::vector<double> typeSearch(Session& session, VariantBrowser* browser)
{
    QWidget* rows = browser->table()->viewport();
    session.view->ensureWidgetVisible(browser->table());
    runFor(100);
    PaintWatch paint(rows);
    std::vector<double> seconds;
    for (const QChar c : typedSearch)
        seconds.push_back(typeOneKey(browser, paint, c.toUpper().unicode(), QString(c)));
    for (qsizetype i = 0; i < typedSearch.size(); ++i)
        seconds.push_back(typeOneKey(browser, paint, Qt::Key_Backspace, QString()));
    return seconds;
}

int keystroke(const QString& name)
{
    Session session;
    const DNAFileSummary file = openFile(session, name);
    VariantBrowser* browser = loadIntoView(session, file);
    runFor(settleMs);
    const std::size_t records = browser->filteredCount();
    const std::vector<double> seconds = typeSearch(session, browser);
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    const double worst = sorted.back();
    const double median = sorted[sorted.size() / 2];
    std::printf("%zu records, %zu keys typed into the search (\"%s\" and back)\n", records, seconds.size(),
                typedSearch.toUtf8().constData());
    for (std::size_t i = 0; i < seconds.size(); ++i)
        std::printf("  key %2zu: %7.1f ms\n", i + 1, seconds[i] * 1000);
    std::printf("{\"records\": %zu, \"keys\": %zu, \"worst\": %.4f, \"median\": %.4f}\n", records, seconds.size(),
                worst, median);
    session.app.shutDown();
    return 0;
}

int responsiveness(const QString& name)
{
    Session session;
    const DNAFileSummary file = openFile(session, name);
    runFor(settleMs);
    GapMeter meter;
    QElapsedTimer clock;

    meter.start();
    clock.start();
    VariantBrowser* browser = loadIntoView(session, file);
    const double loadSeconds = double(clock.nsecsElapsed()) / 1e9;
    runFor(settleMs);
    const double loadGap = meter.stop();
    const std::size_t records = browser->filteredCount();

    meter.start();
    clock.start();
    const std::vector<double> keys = typeSearch(session, browser);
    runFor(settleMs);
    const double filterGap = meter.stop();
    const double filterSeconds = *std::max_element(keys.begin(), keys.end());

    std::printf("%zu records loaded in %.2f s; longest gap between %d ms ticks while loading: %.1f ms\n", records,
                loadSeconds, tickIntervalMs, loadGap * 1000);
    std::printf("%zu keys typed, the slowest answered in %.2f s; longest gap while filtering: %.1f ms\n", keys.size(),
                filterSeconds, filterGap * 1000);
    std::printf("{\"records\": %zu, \"load\": %.3f, \"loadGap\": %.4f, \"slowestKey\": %.3f, \"filterGap\": %.4f}\n",
                records, loadSeconds, loadGap, filterSeconds, filterGap);
    session.app.shutDown();
    return 0;
}

/// Invented findings over a few hundred traits and genes, with p-values down to 1E-400.
GWASFindingList inventedFindings(int count)
{
    static const char* const words[] = {"cholesterol", "height", "diabetes", "asthma", "migraine", "urate",
                                        "pressure",    "index",  "disease",  "levels", "colour",   "response"};
    std::vector<GWASFinding> findings;
    findings.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        GWASFinding f;
        f.association.trait = QStringLiteral("%1 %2 %3")
                                  .arg(QString::fromLatin1(words[i % 12]), QString::fromLatin1(words[(i / 12) % 12]))
                                  .arg(i % 300);
        f.association.genes = QStringLiteral("GENE%1").arg(i % 997);
        f.association.rsID = QStringLiteral("rs%1").arg(1000 + i * 7);
        f.association.riskAllele = "ACGT"[i % 4];
        f.association.pValue = *PValue::parse(std::to_string(1 + i % 9) + "E-" + std::to_string(8 + i % 393));
        f.association.author = QStringLiteral("Author A");
        f.association.date = QStringLiteral("2020");
        f.association.pubMedID = QString::number(30000000 + i % 5000);
        f.genotype = QStringLiteral("A/G");
        f.copies = 1 + i % 2;
        findings.push_back(std::move(f));
    }
    return GWASFindingList(std::move(findings));
}

/// Posts one key to field and waits for the first paint of rows after the table was filtered.
double typeInto(QLineEdit* field, QTableView* table, PaintWatch& paint, int key, const QString& text)
{
    bool filtered = false;
    const auto connection = QObject::connect(table->model(), &QAbstractItemModel::modelReset, [&] {
        filtered = true;
        paint.arm();
    });
    QElapsedTimer timer;
    timer.start();
    QApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QApplication::postEvent(field, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    waitUntil([&] { return filtered && paint.painted(); }, "the filtered table was never shown");
    QObject::disconnect(connection);
    return double(timer.nsecsElapsed()) / 1e9;
}

int gwasFilter(int count)
{
    const QString search = QStringLiteral("rs12345");
    GWASFindingsView view;
    view.resize(1160, 640);
    view.setFindings(inventedFindings(count));
    view.show();
    runFor(settleMs);
    view.searchField()->setFocus();
    PaintWatch paint(view.table()->viewport());
    std::vector<double> seconds;
    for (const QChar c : search)
        seconds.push_back(typeInto(view.searchField(), view.table(), paint, c.toUpper().unicode(), QString(c)));
    for (qsizetype i = 0; i < search.size(); ++i)
        seconds.push_back(typeInto(view.searchField(), view.table(), paint, Qt::Key_Backspace, QString()));
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%d findings, %zu keys typed into the search (\"%s\" and back)\n", count, seconds.size(),
                search.toUtf8().constData());
    for (std::size_t i = 0; i < seconds.size(); ++i)
        std::printf("  key %2zu: %7.1f ms\n", i + 1, seconds[i] * 1000);
    std::printf("{\"findings\": %d, \"keys\": %zu, \"worst\": %.4f, \"median\": %.4f}\n", count, seconds.size(),
                sorted.back(), sorted[sorted.size() / 2]);
    return 0;
}

/// Posts one key to the match list's filter and waits until the table shows the rows for the new text and
/// has painted them. Returns the seconds this took.
double typeOneMatchKey(MatchListView* list, PaintWatch& paint, int key, const QString& text)
{
    bool shown = false;
    const auto connection = QObject::connect(list->model(), &QAbstractItemModel::modelReset, [&] {
        shown = true;
        paint.arm();
    });
    QElapsedTimer timer;
    timer.start();
    QLineEdit* field = list->filterField();
    QApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QApplication::postEvent(field, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    waitUntil([&] { return shown && !list->isFiltering() && paint.painted(); },
              "the filtered matches were never shown");
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    QObject::disconnect(connection);
    return seconds;
}

int matches(const QString& name)
{
    Session session;
    const DNAFileSummary file = openFile(session, name);
    session.app.analyzer().loadFile(file);
    waitUntil([&] { return session.view->loadSlot() == GenomicDetailView::LoadSlot::content; },
              "the match list did not load");
    MatchListView* list = session.view->matchList();
    if (!list)
        fail("the file is not shown as a match list");
    // The list lies below the file's cards: scroll it into the window once the layout has settled.
    runFor(settleMs);
    session.view->ensureWidgetVisible(list->table());
    runFor(100);
    PaintWatch paint(list->table()->viewport());
    GapMeter meter;

    meter.start();
    std::vector<double> seconds;
    for (const QChar c : typedMatchFilter)
        seconds.push_back(typeOneMatchKey(list, paint, c.toUpper().unicode(), QString(c)));
    for (qsizetype i = 0; i < typedMatchFilter.size(); ++i)
        seconds.push_back(typeOneMatchKey(list, paint, Qt::Key_Backspace, QString()));
    const double gap = meter.stop();

    // The filter and sort themselves, in place on the main thread, for every prefix of the typed text.
    MatchNotesStore& notes = MatchNotesStore::shared();
    const MatchRows::NoteLookup noteOf = [&](const MatchRow& row) {
        return notes.notes().empty() ? QString() : notes.note(MatchRows::noteKey(file, row));
    };
    double inPlace = 0;
    std::size_t shownRows = 0;
    for (qsizetype length = 1; length <= typedMatchFilter.size(); ++length) {
        QElapsedTimer timer;
        timer.start();
        shownRows = MatchRows::visibleIndices(list->rows(), typedMatchFilter.left(length),
                                              QString::fromLatin1(MatchRows::defaultSort), noteOf)
                        .size();
        inPlace = std::max(inPlace, double(timer.nsecsElapsed()) / 1e9);
    }

    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    const double worst = sorted.back();
    const double median = sorted[sorted.size() / 2];
    std::printf("%zu matches, %zu keys typed into the filter (\"%s\" and back)\n", list->rows().size(), seconds.size(),
                typedMatchFilter.toUtf8().constData());
    for (std::size_t i = 0; i < seconds.size(); ++i)
        std::printf("  key %2zu: %7.1f ms\n", i + 1, seconds[i] * 1000);
    std::printf("longest gap between %d ms ticks while typing: %.1f ms\n", tickIntervalMs, gap * 1000);
    std::printf("the filter in place on the main thread, slowest prefix: %.1f ms (%zu rows left)\n", inPlace * 1000,
                shownRows);
    std::printf(
        "{\"matches\": %zu, \"keys\": %zu, \"worst\": %.4f, \"median\": %.4f, \"gap\": %.4f, \"inPlace\": %.4f}\n",
        list->rows().size(), seconds.size(), worst, median, gap, inPlace);
    session.app.shutDown();
    return 0;
}

int treeImport(const QString& file)
{
    GedcomModel model;
    waitUntil([&] { return !model.busy(); }, "the stored tree was not read");
    const std::shared_ptr<const GedcomTree> before = model.tree();
    GapMeter gaps;
    QElapsedTimer clock;
    gaps.start();
    clock.start();
    model.importFile(file.toStdString());
    waitUntil([&] { return !model.busy(); }, "the tree was not imported");
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const double gap = gaps.stop();
    if (!model.tree() || model.tree() == before || model.error())
        fail("the tree import failed");
    std::printf("%lld people in %.3f s, longest main-thread gap %.1f ms\n", qint64(model.tree()->individuals.size()),
                seconds, gap * 1000);
    std::printf("{\"import\": %.4f, \"gap\": %.4f, \"individuals\": %lld}\n", seconds, gap,
                qint64(model.tree()->individuals.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3
        || (std::strcmp(argv[1], "keystroke") != 0 && std::strcmp(argv[1], "responsiveness") != 0
            && std::strcmp(argv[1], "gwasfilter") != 0 && std::strcmp(argv[1], "matches") != 0
            && std::strcmp(argv[1], "treeimport") != 0)) {
        std::fputs("usage: sorvid-bench-view keystroke|responsiveness|matches FILE-NAME\n"
                   "       sorvid-bench-view gwasfilter COUNT\n"
                   "       sorvid-bench-view treeimport FILE\n"
                   "  the data folder is SORVID_DATA_DIRECTORY\n",
                   stderr);
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    kit::Theme::current().apply(kit::Theme::Mode::light);
    const QString name = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "gwasfilter") == 0)
        return gwasFilter(name.toInt());
    if (std::strcmp(argv[1], "matches") == 0)
        return matches(name);
    if (std::strcmp(argv[1], "treeimport") == 0)
        return treeImport(name);
    return std::strcmp(argv[1], "keystroke") == 0 ? keystroke(name) : responsiveness(name);
}
