#include "state/privacy/SearchIndexKeeper.h"

#include "platform/tasks/Error.h"
#include "state/analyzer/DNAFileAnalyzer.h"

#include <utility>

namespace sorvid {

namespace {

SearchIndexKeeper* installedKeeper = nullptr;

} // namespace

SearchIndexKeeper::SearchIndexKeeper(DNAFileAnalyzer& analyzer, SearchIndexStore& store, SearchEntryReader reader,
                                     QObject* parent)
    : QObject(parent)
    , m_analyzer(analyzer)
    , m_store(store)
    , m_reader(std::move(reader))
    , m_seenRebuilds(store.rebuilds())
{
    m_pending.setSingleShot(true);
    m_pending.setInterval(0);
    connect(&m_pending, &QTimer::timeout, this, &SearchIndexKeeper::updateIndex);
    connect(&analyzer, &DNAFileAnalyzer::overviewChanged, this, &SearchIndexKeeper::scheduleUpdate);
    connect(&analyzer, &DNAFileAnalyzer::isLoadingChanged, this, [this] {
        if (m_analyzer.isLoading()) {
            // A scan reads the folder; the update waits for its end and then reads only what it had not.
            m_pending.stop();
            if (m_indexing) {
                m_task.cancel();
                m_indexing = false;
                Q_EMIT changed();
            }
        } else {
            scheduleUpdate();
        }
    });
    if (analyzer.dataDirectory() && !analyzer.isLoading())
        scheduleUpdate();
}

SearchIndexKeeper::~SearchIndexKeeper()
{
    if (installedKeeper == this)
        installedKeeper = nullptr;
}

SearchIndexKeeper* SearchIndexKeeper::installed()
{
    return installedKeeper;
}

void SearchIndexKeeper::install(SearchIndexKeeper* keeper)
{
    installedKeeper = keeper;
}

void SearchIndexKeeper::scheduleUpdate()
{
    if (!m_stopped && !m_analyzer.isLoading())
        m_pending.start();
}

void SearchIndexKeeper::updateIndex()
{
    m_pending.stop();
    if (m_stopped || m_analyzer.isLoading() || !m_analyzer.dataDirectory())
        return;
    m_indexing = true;
    m_progress = 0;
    m_failure.reset();
    m_task.start(
        [&store = m_store, reader = m_reader, files = m_analyzer.overview().files](const Progress& progress) {
            IndexWork work;
            work.update = updateSearchIndex(store, files, reader, progress.function());
            work.stats = work.update->stats;
            return work;
        },
        [this](const Outcome<IndexWork>& outcome) { finish(outcome); },
        [this](double fraction) {
            m_progress = fraction;
            Q_EMIT changed();
        },
        TaskPriority::utility);
    Q_EMIT changed();
}

void SearchIndexKeeper::cancelUpdate()
{
    if (!m_indexing)
        return;
    m_task.cancel();
    m_indexing = false;
    // What was finished stays in the index; the figures say how much.
    m_stats.reset();
    lookAtIndex();
    Q_EMIT changed();
}

void SearchIndexKeeper::lookAtIndex()
{
    if (m_stopped || m_indexing || m_stats || m_task.running() || m_pending.isActive())
        return;
    m_task.start(
        [&store = m_store](const Progress&) {
            IndexWork work;
            work.stats = store.stats();
            return work;
        },
        [this](const Outcome<IndexWork>& outcome) { finish(outcome); });
}

void SearchIndexKeeper::deleteIndex()
{
    if (m_stopped)
        return;
    m_pending.stop();
    m_indexing = false;
    m_stats.reset();
    m_rebuilt = false;
    m_unreadable.clear();
    m_failure.reset();
    m_task.start(
        [&store = m_store](const Progress&) {
            store.remove();
            return IndexWork{};
        },
        [this](const Outcome<IndexWork>& outcome) { finish(outcome); });
    Q_EMIT changed();
}

bool SearchIndexKeeper::takeNewRebuild()
{
    const std::uint64_t rebuilds = m_store.rebuilds();
    return std::exchange(m_seenRebuilds, rebuilds) != rebuilds;
}

void SearchIndexKeeper::searched(bool asked)
{
    if (takeNewRebuild()) {
        m_rebuilt = true;
        updateIndex();
    } else if (asked && m_rebuilt) {
        m_rebuilt = false;
    } else {
        return;
    }
    Q_EMIT changed();
}

void SearchIndexKeeper::stopWork()
{
    m_stopped = true;
    m_pending.stop();
    m_task.cancel();
    m_indexing = false;
}

void SearchIndexKeeper::finish(const Outcome<IndexWork>& outcome)
{
    m_indexing = false;
    // Any work may have found the index damaged, also work whose result was dropped for a later one.
    const bool rebuilt = takeNewRebuild();
    if (rebuilt)
        m_rebuilt = true;
    if (outcome.ok()) {
        const IndexWork& work = outcome.value();
        m_stats = work.stats;
        if (work.update)
            m_unreadable = work.update->unreadable;
        // A damaged index found by a look at the figures or a deletion is empty now: fill it again. An
        // update has read every file into the new index itself.
        if (rebuilt && !work.update) {
            Q_EMIT changed();
            updateIndex();
            return;
        }
    } else if (!outcome.cancelled()) {
        m_failure = outcome.failure().message;
    }
    Q_EMIT changed();
}

} // namespace sorvid
