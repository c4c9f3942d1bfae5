#include "engine/privacy/SearchIndexer.h"

#include "platform/tasks/Error.h"

#include <set>
#include <system_error>

namespace sorvid {

namespace {

/// Size and modification time as the file system gives them now; nullopt when the file is gone.
std::optional<std::pair<std::int64_t, std::int64_t>> stampOf(const std::filesystem::path& file)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error)
        return std::nullopt;
    const auto time = std::filesystem::last_write_time(file, error);
    if (error)
        return std::nullopt;
    return std::pair{std::int64_t(size), std::int64_t(time.time_since_epoch().count())};
}

struct Pending {
    const DNAFileSummary* file;
    std::pair<std::int64_t, std::int64_t> stamp;
};

SearchIndexUpdate runUpdate(SearchIndexStore& store, const std::vector<DNAFileSummary>& files,
                            const SearchEntryReader& reader, const ProgressFn& progress)
{
    SearchIndexUpdate update;
    const auto indexed = store.stamps();

    std::set<std::filesystem::path> listed;
    std::vector<Pending> pending;
    std::int64_t bytes = 0;
    for (const DNAFileSummary& file : files) {
        if (!searchSourceOf(file) || !listed.insert(file.url).second)
            continue;
        const auto stamp = stampOf(file.url);
        if (!stamp) {
            listed.erase(file.url);
            continue;
        }
        // The same file under another person (a data folder chosen a level higher or lower) is read again,
        // so that no hit shows under the name of the person it was first indexed for.
        if (const auto it = indexed.find(file.url); it != indexed.end()
                                                    && std::pair(it->second.size, it->second.modified) == *stamp
                                                    && it->second.owner == file.owner && it->second.name == file.name) {
            ++update.unchanged;
            continue;
        }
        pending.push_back({&file, *stamp});
        bytes += stamp->first;
    }

    std::vector<std::filesystem::path> gone;
    for (const auto& [path, stamp] : indexed)
        if (!listed.count(path))
            gone.push_back(path);
    store.removeFiles(gone);
    update.removed = std::int64_t(gone.size());

    std::int64_t done = 0;
    progress(0.0);
    for (const Pending& item : pending) {
        throwIfCancelled();
        const DNAFileSummary& file = *item.file;
        std::optional<SearchEntryBatch> entries;
        try {
            entries = reader(file);
        } catch (const Error& error) {
            if (error.isCancellation())
                throw;
        }
        throwIfCancelled();
        if (entries) {
            store.replace({file.url, item.stamp.first, item.stamp.second, file.owner, file.name}, *entries);
            ++update.read;
        } else {
            // A file its reader refuses is left out, not the whole index; what the index held of it
            // would be stale, so it goes.
            update.unreadable.push_back(file.name);
            store.removeFiles({file.url});
        }
        done += item.stamp.first;
        progress(bytes > 0 ? double(done) / double(bytes) : 1.0);
    }
    progress(1.0);
    update.stats = store.stats();
    return update;
}

} // namespace

SearchIndexUpdate updateSearchIndex(SearchIndexStore& store, const std::vector<DNAFileSummary>& files,
                                    const SearchEntryReader& reader, const ProgressFn& progress)
{
    SearchIndexUpdate update = runUpdate(store, files, reader, progress);
    // Damage found while writing started the index anew: what was written before is gone, so one more
    // pass reads every file into the new index.
    if (store.takeRebuilt()) {
        update = runUpdate(store, files, reader, progress);
        update.rebuilt = true;
        store.takeRebuilt();
    }
    return update;
}

} // namespace sorvid
