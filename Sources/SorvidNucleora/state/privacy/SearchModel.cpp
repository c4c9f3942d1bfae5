#include "state/privacy/SearchModel.h"

#include "platform/tasks/Error.h"
#include "state/analyzer/DNAFileAnalyzer.h"

namespace sorvid {

SearchModel::SearchModel(DNAFileAnalyzer& analyzer, SearchIndexStore& store, SearchEntryReader reader, QObject* parent)
    : QObject(parent)
    , m_analyzer(analyzer)
    , m_store(store)
    , m_reader(std::move(reader))
{
    connect(&analyzer, &DNAFileAnalyzer::overviewChanged, this, &SearchModel::updateIndex);
    connect(&analyzer, &DNAFileAnalyzer::isLoadingChanged, this, [this] {
        if (!m_analyzer.isLoading())
            updateIndex();
    });
    if (analyzer.dataDirectory() && !analyzer.isLoading())
        updateIndex();
    else
        readStats();
}

SearchModel::~SearchModel() = default;

void SearchModel::readStats()
{
    m_indexTask.start(
        [&store = m_store](const Progress&) {
            IndexWork work;
            work.stats = store.stats();
            work.rebuilt = store.takeRebuilt();
            return work;
        },
        [this](const Outcome<IndexWork>& outcome) { finishIndexWork(outcome); });
}

void SearchModel::updateIndex()
{
    if (m_analyzer.isLoading() || !m_analyzer.dataDirectory())
        return;
    m_indexing = true;
    m_progress = 0;
    m_failure.reset();
    m_indexTask.start(
        [&store = m_store, reader = m_reader, files = m_analyzer.overview().files](const Progress& progress) {
            IndexWork work;
            work.update = updateSearchIndex(store, files, reader, progress.function());
            work.stats = work.update->stats;
            work.rebuilt = work.update->rebuilt;
            return work;
        },
        [this](const Outcome<IndexWork>& outcome) { finishIndexWork(outcome); },
        [this](double fraction) {
            m_progress = fraction;
            Q_EMIT changed();
        });
    Q_EMIT changed();
}

void SearchModel::cancelUpdate()
{
    if (!m_indexing)
        return;
    m_indexTask.cancel();
    m_indexing = false;
    // What was finished stays in the index; the figures say how much.
    readStats();
    Q_EMIT changed();
}

void SearchModel::finishIndexWork(const Outcome<IndexWork>& outcome)
{
    m_indexing = false;
    if (outcome.ok()) {
        const IndexWork& work = outcome.value();
        m_stats = work.stats;
        if (work.update)
            m_unreadable = work.update->unreadable;
        if (work.rebuilt) {
            m_rebuilt = true;
            // A damaged index found by a look at the figures is empty now: fill it again.
            if (!work.update) {
                Q_EMIT changed();
                updateIndex();
                return;
            }
        }
    } else if (!outcome.cancelled()) {
        m_failure = outcome.failure().message;
    }
    Q_EMIT changed();
}

void SearchModel::search(const QString& text)
{
    const std::optional<SearchQuery> query = SearchQuery::parse(text);
    if (!query) {
        m_searchTask.cancel();
        m_searching = false;
        m_query.reset();
        m_hits.clear();
        ++m_hitsRevision;
        Q_EMIT changed();
        return;
    }
    m_searching = true;
    m_searchTask.start(
        [&store = m_store, query = *query](const Progress&) {
            SearchWork work;
            work.hits = store.search(query);
            work.rebuilt = store.takeRebuilt();
            return work;
        },
        [this, text = text.trimmed()](const Outcome<SearchWork>& outcome) {
            m_searching = false;
            m_query = text;
            if (outcome.ok()) {
                m_hits = outcome.value().hits;
                ++m_hitsRevision;
                m_rebuilt = outcome.value().rebuilt;
                if (outcome.value().rebuilt)
                    updateIndex();
            } else if (!outcome.cancelled()) {
                m_hits.clear();
                ++m_hitsRevision;
                m_failure = outcome.failure().message;
            }
            Q_EMIT changed();
        });
    Q_EMIT changed();
}

void SearchModel::deleteIndex()
{
    m_indexing = false;
    m_searchTask.cancel();
    m_searching = false;
    m_query.reset();
    m_hits.clear();
    ++m_hitsRevision;
    m_rebuilt = false;
    m_unreadable.clear();
    m_failure.reset();
    m_indexTask.start(
        [&store = m_store](const Progress&) {
            store.remove();
            return IndexWork{};
        },
        [this](const Outcome<IndexWork>& outcome) { finishIndexWork(outcome); });
    Q_EMIT changed();
}

void SearchModel::open(const SearchHit& hit)
{
    m_analyzer.select(hit.file);
}

} // namespace sorvid
