#pragma once
// SearchIndexKeeper: keeps the marker search index up to date with the analyzer's files for as long as the
// application runs, whether the search window is open or not. It follows the analyzer's overview: when the
// file list changes, and when a scan ends, the index is updated in the background, reading only files that
// are new or changed. It is left alone while the analyzer scans (a scan that starts stops the running update),
// so a folder half read never empties it.
//
// Main thread only. The work runs off the main thread through LatestTask, with progress; a new update
// cancels the one before. stopWork() cancels it and follows nothing more; the application calls it on
// quit, before it waits for the background threads.

#include "engine/privacy/SearchIndexer.h"
#include "platform/tasks/LatestTask.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>
#include <vector>

namespace sorvid {

class DNAFileAnalyzer;

class SearchIndexKeeper : public QObject {
    Q_OBJECT
public:
    SearchIndexKeeper(DNAFileAnalyzer& analyzer, SearchIndexStore& store, SearchEntryReader reader = readSearchEntries,
                      QObject* parent = nullptr);
    ~SearchIndexKeeper() override;

    /// The keeper of the application, or null while it has none.
    static SearchIndexKeeper* installed();
    static void install(SearchIndexKeeper* keeper);

    DNAFileAnalyzer& analyzer() const { return m_analyzer; }
    SearchIndexStore& store() const { return m_store; }

    bool isIndexing() const { return m_indexing; }
    double progress() const { return m_progress; }
    /// Files and markers held; nullopt until the index was first asked.
    const std::optional<SearchIndexStats>& stats() const { return m_stats; }
    /// The index was found damaged and started anew; shown until clearRebuilt() or a deletion.
    bool wasRebuilt() const { return m_rebuilt; }
    /// Names of files the last update could not read.
    const std::vector<QString>& unreadable() const { return m_unreadable; }
    /// The last failure of the index (opening, writing, deleting), as its description.
    const std::optional<QString>& failure() const { return m_failure; }

    /// Brings the index up to date with the analyzer's files; nothing while the analyzer scans, without a
    /// data folder, or after stopWork().
    void updateIndex();
    /// Stops the running update; files finished until then stay indexed.
    void cancelUpdate();
    /// Reads the figures of the index unless they are known or an update runs.
    void lookAtIndex();
    /// Deletes the index with its side files; it is built again at the next change of the files or update.
    void deleteIndex();
    /// After a search: an index the search found damaged was started anew, so it is filled again; a
    /// search the user asked for otherwise ends the notice of an earlier rebuild.
    void searched(bool asked);
    /// Cancels the running work and ends the following of the analyzer.
    void stopWork();

Q_SIGNALS:
    void changed();

private:
    struct IndexWork {
        std::optional<SearchIndexUpdate> update; ///< absent for a deletion or a look at the figures
        SearchIndexStats stats;
    };

    void scheduleUpdate();
    /// Whether the store was started anew since this was last asked.
    bool takeNewRebuild();
    void finish(const Outcome<IndexWork>& outcome);

    DNAFileAnalyzer& m_analyzer;
    SearchIndexStore& m_store;
    SearchEntryReader m_reader;
    LatestTask<IndexWork> m_task;
    /// Gathers the changes of one turn of the event loop (a scan's end changes overview and loading
    /// together) into one update.
    QTimer m_pending;
    bool m_stopped = false;
    std::uint64_t m_seenRebuilds = 0;

    bool m_indexing = false;
    double m_progress = 0;
    std::optional<SearchIndexStats> m_stats;
    bool m_rebuilt = false;
    std::vector<QString> m_unreadable;
    std::optional<QString> m_failure;
};

} // namespace sorvid
