#pragma once
// SearchModel: the state of one search window. It runs searches over the marker search index, opens a
// hit's file in the main window, and shows and steers the SearchIndexKeeper that keeps the index up to
// date (its progress, figures, update, cancel and deletion).
//
// Main thread only. Searches run through LatestTask: a new search drops the result of the one before, so
// hits of an earlier query never show under a later one.

#include "engine/privacy/SearchIndexer.h"
#include "platform/tasks/LatestTask.h"
#include "state/privacy/SearchIndexKeeper.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace sorvid {

class SearchModel : public QObject {
    Q_OBJECT
public:
    explicit SearchModel(SearchIndexKeeper& keeper, QObject* parent = nullptr);
    ~SearchModel() override;

    SearchIndexKeeper& keeper() const { return m_keeper; }

    // Index.
    bool isIndexing() const { return m_keeper.isIndexing(); }
    double progress() const { return m_keeper.progress(); }
    /// Files and markers held; nullopt until the index was first asked.
    const std::optional<SearchIndexStats>& stats() const { return m_keeper.stats(); }
    /// The index was found damaged and started anew; shown until the next search or deletion.
    bool wasRebuilt() const { return m_keeper.wasRebuilt(); }
    /// Names of files the last update could not read.
    const std::vector<QString>& unreadable() const { return m_keeper.unreadable(); }
    /// The last failure of the index (opening, writing, deleting) or of a search, as its description.
    const std::optional<QString>& failure() const { return m_failure ? m_failure : m_keeper.failure(); }

    // Search.
    bool isSearching() const { return m_searching; }
    /// The text whose hits are shown; nullopt before the first search.
    const std::optional<QString>& query() const { return m_query; }
    const std::vector<SearchHit>& hits() const { return m_hits; }
    /// Rises whenever hits() changes.
    std::uint64_t hitsRevision() const { return m_hitsRevision; }

    /// Brings the index up to date with the analyzer's files.
    void updateIndex() { m_keeper.updateIndex(); }
    /// Stops the running update; files finished until then stay indexed.
    void cancelUpdate() { m_keeper.cancelUpdate(); }
    /// Searches text; an empty text clears the hits.
    void search(const QString& text);
    /// Deletes the index; it is built again at the next update.
    void deleteIndex();
    /// Selects the hit's file in the main window's list.
    void open(const SearchHit& hit);

Q_SIGNALS:
    void changed();

private:
    struct SearchWork {
        std::vector<SearchHit> hits;
    };

    void run(const QString& text, bool asked);

    SearchIndexKeeper& m_keeper;
    bool m_keeperIndexing = false;
    LatestTask<SearchWork> m_searchTask;

    std::optional<QString> m_failure;
    bool m_searching = false;
    std::optional<QString> m_query;
    std::vector<SearchHit> m_hits;
    std::uint64_t m_hitsRevision = 0;
};

} // namespace sorvid
