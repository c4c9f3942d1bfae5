#pragma once
// SearchIndexStore: the marker search index, one SQLite file ("search-index.sqlite" in the support
// folder, in WAL mode) of the markers of every indexed file. It holds genotypes, so it is personal data
// like the raw files themselves.
//
// Layout: each place (marker name, chromosome, position) is stored once in `sites`, whoever carries it;
// `calls` holds a file's value at a site, keyed (site, file, value), so twelve kits of one chip cost one
// list of sites and twelve short rows per marker. `files` keeps each indexed file's path, size and
// modification time, so that an unchanged file is not read again.
//
// One connection, guarded by a mutex: every member may be called from any thread, and each blocks while
// another runs (a file's markers are written in one transaction). Call it from background work.
// An index that SQLite finds damaged (or of another layout) is deleted and started anew; takeRebuilt()
// tells that it happened. Opening checks every page only after a write that was cut off, which a mark
// beside the file ("search-index.sqlite-writing") tells. Every text reaches SQLite as a bound parameter.
// Other processes (the probe) may read and write the same file at the same time: SQLite's locks keep
// one writer at a time, and what this connection keeps of the file is read again when another wrote.

#include "engine/privacy/SearchEntries.h"
#include "engine/privacy/SearchQuery.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

struct sqlite3;

namespace sorvid {

/// A file as the index knows it. modified counts the file system's clock ticks, as stat gives them.
struct SearchIndexedFile {
    std::filesystem::path path;
    std::int64_t size = 0;
    std::int64_t modified = 0;
    QString owner;
    QString name;
};

struct SearchHit {
    std::filesystem::path file;
    QString owner;
    QString fileName;
    QString marker; ///< empty where the file names none
    QString chromosome;
    std::int64_t position = 0; ///< 0: the marker has no place (Y-STR, Y-SNP list)
    QString value;

    bool operator==(const SearchHit&) const = default;
};

struct SearchIndexStats {
    std::int64_t files = 0;
    std::int64_t entries = 0;
    bool operator==(const SearchIndexStats&) const = default;
};

class SearchIndexStore {
public:
    static constexpr const char* fileName = "search-index.sqlite";

    explicit SearchIndexStore(std::filesystem::path file);
    ~SearchIndexStore();
    SearchIndexStore(const SearchIndexStore&) = delete;
    SearchIndexStore& operator=(const SearchIndexStore&) = delete;

    /// The index of the application, in the support folder.
    static SearchIndexStore& shared();

    const std::filesystem::path& file() const { return m_file; }

    /// Files and markers held. Opens (or creates) the index. Throws Error when it cannot be used.
    SearchIndexStats stats();
    /// Every indexed file by path, with the size and modification time it had when it was read and the
    /// person and name it was shown under.
    std::map<std::filesystem::path, SearchIndexedFile> stamps();
    /// Replaces what the index holds of file.path by entries, in one transaction. A cancelled job rolls
    /// it back (TaskCancelled), leaving the file's earlier markers in place.
    void replace(const SearchIndexedFile& file, const SearchEntryBatch& entries);
    /// Drops the markers of these files.
    void removeFiles(const std::vector<std::filesystem::path>& files);
    /// Every marker that matches the query, by person, file name and position.
    std::vector<SearchHit> search(const SearchQuery& query);

    /// True once after the index was found damaged and started anew.
    bool takeRebuilt();
    /// How often the index was found damaged and started anew; safe from any thread without waiting, so
    /// that an observer can tell a rebuild also where another caller took the flag above.
    std::uint64_t rebuilds() const { return m_rebuilds; }

    /// Closes the connection and deletes the index with its -wal and -shm files. Throws Error naming
    /// each file that could not be deleted; a file that is not there is no failure.
    void remove();

private:
    struct Sites;
    class WriteMark;

    void open();
    void close();
    void createSchema();
    void rebuild();
    template <class F>
    auto guarded(F&& work);
    void checkAfterCutOffWrite();
    /// SQLite's count of the commits of other connections, as this one has seen them.
    std::int64_t dataVersion();
    void loadSites();
    std::filesystem::path writingMark() const;

    std::filesystem::path m_file;
    std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    std::unique_ptr<Sites> m_sites;
    std::int64_t m_sitesVersion = 0; ///< dataVersion() when m_sites was read
    bool m_rebuilt = false;
    std::atomic<std::uint64_t> m_rebuilds{0};
};

} // namespace sorvid
