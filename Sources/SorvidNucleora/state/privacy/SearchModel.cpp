#include "state/privacy/SearchModel.h"

#include "platform/tasks/Error.h"
#include "state/analyzer/DNAFileAnalyzer.h"

namespace sorvid {

SearchModel::SearchModel(SearchIndexKeeper& keeper, QObject* parent)
    : QObject(parent)
    , m_keeper(keeper)
{
    connect(&keeper, &SearchIndexKeeper::changed, this, [this] {
        // Hits shown when an update ends are looked up again, so a file changed or gone meanwhile never
        // shows with what it held before.
        const bool indexing = m_keeper.isIndexing();
        const bool ended = m_keeperIndexing && !indexing;
        m_keeperIndexing = indexing;
        if (ended && m_query && !m_searching)
            run(*m_query, false);
        Q_EMIT changed();
    });
    m_keeperIndexing = keeper.isIndexing();
    keeper.lookAtIndex();
}

SearchModel::~SearchModel() = default;

void SearchModel::search(const QString& text)
{
    run(text, true);
}

void SearchModel::run(const QString& text, bool asked)
{
    m_failure.reset();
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
        [&store = m_keeper.store(), query = *query](const Progress&) {
            SearchWork work;
            work.hits = store.search(query);
            return work;
        },
        [this, asked, text = text.trimmed()](const Outcome<SearchWork>& outcome) {
            m_searching = false;
            m_query = text;
            if (outcome.ok()) {
                m_hits = outcome.value().hits;
                ++m_hitsRevision;
                m_keeper.searched(asked);
            } else if (!outcome.cancelled()) {
                m_hits.clear();
                ++m_hitsRevision;
                m_failure = outcome.failure().message;
                m_keeper.searched(false);
            }
            Q_EMIT changed();
        });
    Q_EMIT changed();
}

void SearchModel::deleteIndex()
{
    m_searchTask.cancel();
    m_searching = false;
    m_query.reset();
    m_hits.clear();
    ++m_hitsRevision;
    m_failure.reset();
    m_keeper.deleteIndex();
    Q_EMIT changed();
}

void SearchModel::open(const SearchHit& hit)
{
    m_keeper.analyzer().select(hit.file);
}

} // namespace sorvid
