#pragma once
// SearchModel: the state of one search window. It keeps the search index up to date with the analyzer's
// files (when the window opens, when the file list changes, and when asked), runs searches, deletes the
// index, and opens a hit's file in the main window.
//
// Main thread only. Index work and searches run through LatestTask: a new update cancels the one before,
// a new search drops the result of the one before, so hits of an earlier query never show under a later
// one. The index is left alone while the analyzer scans, so a folder half read never empties it.

#include "engine/privacy/SearchIndexer.h"
#include "platform/tasks/LatestTask.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace sorvid {

class DNAFileAnalyzer;

class SearchModel : public QObject {
    Q_OBJECT
public:
    SearchModel(DNAFileAnalyzer& analyzer, SearchIndexStore& store, SearchEntryReader reader = readSearchEntries,
                QObject* parent = nullptr);
    ~SearchModel() override;

    // Index.
    bool isIndexing() const { return m_indexing; }
    double progress() const { return m_progress; }
    /// Files and markers held; nullopt until the index was first asked.
    const std::optional<SearchIndexStats>& stats() const { return m_stats; }
    /// The index was found damaged and started anew; shown until the next search or deletion.
    bool wasRebuilt() const { return m_rebuilt; }
    /// Names of files the last update could not read.
    const std::vector<QString>& unreadable() const { return m_unreadable; }
    /// The last failure of the index (opening, writing, deleting), as its description.
    const std::optional<QString>& failure() const { return m_failure; }

    // Search.
    bool isSearching() const { return m_searching; }
    /// The text whose hits are shown; nullopt before the first search.
    const std::optional<QString>& query() const { return m_query; }
    const std::vector<SearchHit>& hits() const { return m_hits; }
    /// Rises whenever hits() changes.
    std::uint64_t hitsRevision() const { return m_hitsRevision; }

    /// Brings the index up to date with the analyzer's files; nothing while the analyzer scans or without
    /// a data folder.
    void updateIndex();
    /// Stops the running update; files finished until then stay indexed.
    void cancelUpdate();
    /// Searches text; an empty text clears the hits.
    void search(const QString& text);
    /// Deletes the index; it is built again at the next update.
    void deleteIndex();
    /// Selects the hit's file in the main window's list.
    void open(const SearchHit& hit);

Q_SIGNALS:
    void changed();

private:
    struct IndexWork {
        std::optional<SearchIndexUpdate> update; ///< absent for a deletion or a look at the figures
        SearchIndexStats stats;
        bool rebuilt = false;
    };
    struct SearchWork {
        std::vector<SearchHit> hits;
        bool rebuilt = false;
    };

    void readStats();
    void finishIndexWork(const Outcome<IndexWork>& outcome);

    DNAFileAnalyzer& m_analyzer;
    SearchIndexStore& m_store;
    SearchEntryReader m_reader;
    LatestTask<IndexWork> m_indexTask;
    LatestTask<SearchWork> m_searchTask;

    bool m_indexing = false;
    double m_progress = 0;
    std::optional<SearchIndexStats> m_stats;
    bool m_rebuilt = false;
    std::vector<QString> m_unreadable;
    std::optional<QString> m_failure;
    bool m_searching = false;
    std::optional<QString> m_query;
    std::vector<SearchHit> m_hits;
    std::uint64_t m_hitsRevision = 0;
};

} // namespace sorvid
