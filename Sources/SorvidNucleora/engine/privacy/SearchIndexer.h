#pragma once
// Brings the search index up to date with the files of the data folder: files no longer listed are
// dropped, and only files that are new or whose size or modification time changed are read again.
// Runs on a background job; progress is the share of bytes to read that has been read.

#include "engine/privacy/SearchIndexStore.h"
#include "platform/tasks/Cancellation.h"

#include <functional>
#include <vector>

namespace sorvid {

struct SearchIndexUpdate {
    std::int64_t read = 0; ///< files read and written
    std::int64_t unchanged = 0; ///< files left as they were
    std::int64_t removed = 0; ///< files no longer listed, dropped
    std::vector<QString> unreadable; ///< names of files whose reader failed; they are retried next time
    bool rebuilt = false; ///< the index was damaged and has been started anew
    SearchIndexStats stats;
};

/// Reads a file's markers; readSearchEntries in the application, a counting stand-in in tests.
using SearchEntryReader = std::function<SearchEntryBatch(const DNAFileSummary&)>;

/// Updates store to hold exactly the searchable files among files. Throws TaskCancelled when the job is
/// cancelled (files finished until then stay indexed) and Error when the index cannot be used.
SearchIndexUpdate updateSearchIndex(SearchIndexStore& store, const std::vector<DNAFileSummary>& files,
                                    const SearchEntryReader& reader = readSearchEntries,
                                    const ProgressFn& progress = noProgress);

} // namespace sorvid
