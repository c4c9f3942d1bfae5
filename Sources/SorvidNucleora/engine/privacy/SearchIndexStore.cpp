#include "engine/privacy/SearchIndexStore.h"

#include "platform/folders/AppFolders.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Error.h"

#include <sqlite3.h>

#include <algorithm>
#include <system_error>
#include <unordered_map>

namespace sorvid {

namespace {

/// Raised with the layout: an index of another version is started anew.
constexpr int schemaVersion = 1;
/// Pages kept in memory, in KiB (negative for SQLite): the sites of a chip file fit.
constexpr int cacheKiB = 65536;
/// How long a second process (the probe beside the application) waits for the index.
constexpr int busyMilliseconds = 5000;
/// Rows between two looks at the job's cancellation while a file is written.
constexpr std::size_t rowsBetweenChecks = 65536;

/// SQLite found the file damaged or no database at all.
struct Damaged {};

bool isDamage(int code)
{
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

[[noreturn]] void fail(sqlite3* db, int code)
{
    if (isDamage(code))
        throw Damaged{};
    throw Error(QStringLiteral("The search index cannot be used: %1")
                    .arg(QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code))));
}

void exec(sqlite3* db, const char* sql)
{
    if (const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); code != SQLITE_OK)
        fail(db, code);
}

/// A prepared statement; binds and steps with every failure thrown.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
        : m_db(db)
    {
        if (const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
            code != SQLITE_OK)
            fail(db, code);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::string_view text)
    {
        check(sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
        return *this;
    }
    Statement& bind(int index, std::int64_t value)
    {
        check(sqlite3_bind_int64(m_statement, index, value));
        return *this;
    }
    Statement& bindNull(int index)
    {
        check(sqlite3_bind_null(m_statement, index));
        return *this;
    }
    /// True while a row is there.
    bool step()
    {
        const int code = sqlite3_step(m_statement);
        if (code == SQLITE_ROW)
            return true;
        if (code == SQLITE_DONE)
            return false;
        fail(m_db, code);
    }
    void run()
    {
        while (step()) {}
        reset();
    }
    void reset()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    std::string_view text(int column) const
    {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return bytes ? std::string_view(bytes, std::size_t(sqlite3_column_bytes(m_statement, column)))
                     : std::string_view();
    }
    QString qtext(int column) const
    {
        const std::string_view t = text(column);
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    }

private:
    void check(int code)
    {
        if (code != SQLITE_OK)
            fail(m_db, code);
    }
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

/// Rolls an open transaction back unless it was committed.
class Transaction {
public:
    explicit Transaction(sqlite3* db)
        : m_db(db)
    {
        exec(db, "BEGIN IMMEDIATE");
    }
    ~Transaction()
    {
        if (!m_done)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit()
    {
        exec(m_db, "COMMIT");
        m_done = true;
    }

private:
    sqlite3* m_db;
    bool m_done = false;
};

std::string siteKey(std::string_view marker, std::string_view chromosome, std::int64_t position)
{
    std::string key;
    key.reserve(marker.size() + chromosome.size() + 24);
    key.append(marker).push_back('\t');
    key.append(chromosome).push_back('\t');
    key.append(std::to_string(position));
    return key;
}

} // namespace

/// The sites known to the index, by marker, chromosome and position, so that writing a file asks
/// SQLite nothing per marker.
struct SearchIndexStore::Sites {
    std::unordered_map<std::string, std::int64_t> ids;
    std::int64_t next = 1;
};

SearchIndexStore::SearchIndexStore(std::filesystem::path file)
    : m_file(std::move(file))
{
}

SearchIndexStore::~SearchIndexStore()
{
    close();
}

SearchIndexStore& SearchIndexStore::shared()
{
    static SearchIndexStore store(supportFolder() / fileName);
    return store;
}

void SearchIndexStore::close()
{
    m_sites.reset();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void SearchIndexStore::createSchema()
{
    exec(m_db, "CREATE TABLE files(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, size INTEGER NOT NULL,"
               " modified INTEGER NOT NULL, owner TEXT NOT NULL, name TEXT NOT NULL, entries INTEGER NOT NULL);"
               "CREATE TABLE sites(id INTEGER PRIMARY KEY, marker TEXT NOT NULL COLLATE NOCASE,"
               " chromosome TEXT NOT NULL, position INTEGER NOT NULL);"
               "CREATE INDEX sites_by_marker ON sites(marker);"
               "CREATE INDEX sites_by_position ON sites(position);"
               "CREATE TABLE calls(site INTEGER NOT NULL, file INTEGER NOT NULL, value TEXT NOT NULL,"
               " PRIMARY KEY(site, file, value)) WITHOUT ROWID;"
               "PRAGMA user_version = 1;");
    static_assert(schemaVersion == 1, "the schema above writes its version");
}

void SearchIndexStore::open()
{
    if (m_db)
        return;
    ensurePrivateFolder(m_file.parent_path());
    const int code = sqlite3_open_v2(m_file.c_str(), &m_db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const QString message = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code));
        close();
        if (isDamage(code))
            throw Damaged{};
        throw Error(QStringLiteral("The search index cannot be opened: %1").arg(message));
    }
    try {
        sqlite3_busy_timeout(m_db, busyMilliseconds);
        {
            Statement journal(m_db, "PRAGMA journal_mode=WAL");
            if (!journal.step() || journal.text(0) != "wal")
                throw Error(QStringLiteral("The search index cannot be opened: no write-ahead log."));
        }
        exec(m_db, ("PRAGMA synchronous=NORMAL; PRAGMA cache_size=-" + std::to_string(cacheKiB)).c_str());
        std::int64_t version = 0, objects = 0;
        {
            Statement read(m_db, "PRAGMA user_version");
            if (read.step())
                version = read.integer(0);
        }
        {
            Statement read(m_db, "SELECT count(*) FROM sqlite_master WHERE type IN ('table', 'index')");
            if (read.step())
                objects = read.integer(0);
        }
        if (version == 0 && objects == 0) {
            createSchema();
            return;
        }
        if (version != schemaVersion)
            throw Damaged{};
        Statement check(m_db, "PRAGMA quick_check");
        if (!check.step() || check.text(0) != "ok")
            throw Damaged{};
    } catch (...) {
        close();
        throw;
    }
}

void SearchIndexStore::rebuild()
{
    close();
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code error;
        std::filesystem::path file = m_file;
        file += suffix;
        std::filesystem::remove(file, error);
        if (error)
            throw Error(QStringLiteral("The damaged search index cannot be deleted: %1")
                            .arg(QString::fromStdString(error.message())));
    }
    m_rebuilt = true;
    ++m_rebuilds;
    open();
}

template <class F>
auto SearchIndexStore::guarded(F&& work)
{
    std::lock_guard lock(m_mutex);
    try {
        open();
        return work();
    } catch (const Damaged&) {
        rebuild();
        return work();
    }
}

SearchIndexStats SearchIndexStore::stats()
{
    return guarded([this] {
        Statement read(m_db, "SELECT count(*), coalesce(sum(entries), 0) FROM files");
        SearchIndexStats stats;
        if (read.step())
            stats = {read.integer(0), read.integer(1)};
        return stats;
    });
}

std::map<std::filesystem::path, std::pair<std::int64_t, std::int64_t>> SearchIndexStore::stamps()
{
    return guarded([this] {
        std::map<std::filesystem::path, std::pair<std::int64_t, std::int64_t>> stamps;
        Statement read(m_db, "SELECT path, size, modified FROM files");
        while (read.step())
            stamps[std::filesystem::path(std::string(read.text(0)))] = {read.integer(1), read.integer(2)};
        return stamps;
    });
}

void SearchIndexStore::loadSites()
{
    auto sites = std::make_unique<Sites>();
    Statement read(m_db, "SELECT id, marker, chromosome, position FROM sites");
    while (read.step()) {
        const std::int64_t id = read.integer(0);
        sites->ids.emplace(siteKey(read.text(1), read.text(2), read.integer(3)), id);
        sites->next = std::max(sites->next, id + 1);
    }
    m_sites = std::move(sites);
}

void SearchIndexStore::replace(const SearchIndexedFile& file, const SearchEntryBatch& entries)
{
    guarded([&] {
        // An update cancelled for a deletion must not write into the index made after it.
        throwIfCancelled();
        if (!m_sites)
            loadSites();
        try {
            Transaction transaction(m_db);
            const std::string path = file.path.string();
            {
                Statement find(m_db, "SELECT id FROM files WHERE path = ?1");
                find.bind(1, path);
                if (find.step()) {
                    const std::int64_t old = find.integer(0);
                    Statement dropCalls(m_db, "DELETE FROM calls WHERE file = ?1");
                    dropCalls.bind(1, old).run();
                    Statement dropFile(m_db, "DELETE FROM files WHERE id = ?1");
                    dropFile.bind(1, old).run();
                }
            }
            Statement addFile(m_db, "INSERT INTO files(path, size, modified, owner, name, entries)"
                                    " VALUES(?1, ?2, ?3, ?4, ?5, 0)");
            addFile.bind(1, path).bind(2, file.size).bind(3, file.modified);
            addFile.bind(4, file.owner.toStdString()).bind(5, file.name.toStdString()).run();
            const std::int64_t fileID = sqlite3_last_insert_rowid(m_db);

            // Rows in the order of the calls key, so that SQLite appends along its tree.
            std::vector<std::pair<std::int64_t, std::uint32_t>> rows;
            rows.reserve(entries.size());
            Statement addSite(m_db, "INSERT INTO sites(id, marker, chromosome, position) VALUES(?1, ?2, ?3, ?4)");
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (i % rowsBetweenChecks == 0)
                    throwIfCancelled();
                const SearchEntry entry = entries[i];
                auto [it, added] =
                    m_sites->ids.try_emplace(siteKey(entry.marker, entry.chromosome, entry.position), m_sites->next);
                if (added) {
                    ++m_sites->next;
                    addSite.bind(1, it->second).bind(2, entry.marker).bind(3, entry.chromosome);
                    addSite.bind(4, entry.position).run();
                }
                rows.emplace_back(it->second, std::uint32_t(i));
            }
            std::sort(rows.begin(), rows.end());
            Statement addCall(m_db, "INSERT OR IGNORE INTO calls(site, file, value) VALUES(?1, ?2, ?3)");
            std::int64_t count = 0;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (i % rowsBetweenChecks == 0)
                    throwIfCancelled();
                addCall.bind(1, rows[i].first).bind(2, fileID).bind(3, entries[rows[i].second].value).run();
                count += sqlite3_changes(m_db);
            }
            Statement setCount(m_db, "UPDATE files SET entries = ?1 WHERE id = ?2");
            setCount.bind(1, count).bind(2, fileID).run();
            transaction.commit();
        } catch (...) {
            // Sites added in the rolled-back transaction are gone again; read them afresh next time.
            m_sites.reset();
            throw;
        }
    });
}

void SearchIndexStore::removeFiles(const std::vector<std::filesystem::path>& files)
{
    if (files.empty())
        return;
    guarded([&] {
        throwIfCancelled();
        Transaction transaction(m_db);
        Statement find(m_db, "SELECT id FROM files WHERE path = ?1");
        Statement dropCalls(m_db, "DELETE FROM calls WHERE file = ?1");
        Statement dropFile(m_db, "DELETE FROM files WHERE id = ?1");
        for (const std::filesystem::path& file : files) {
            find.bind(1, file.string());
            const bool found = find.step();
            const std::int64_t id = found ? find.integer(0) : 0;
            find.reset();
            if (!found)
                continue;
            dropCalls.bind(1, id).run();
            dropFile.bind(1, id).run();
        }
        // Sites nobody carries any more would only take room.
        exec(m_db, "DELETE FROM sites WHERE NOT EXISTS (SELECT 1 FROM calls WHERE calls.site = sites.id)");
        transaction.commit();
        m_sites.reset();
    });
}

std::vector<SearchHit> SearchIndexStore::search(const SearchQuery& query)
{
    return guarded([&] {
        Statement read(m_db,
                       "SELECT f.path, f.owner, f.name, s.marker, s.chromosome, s.position, c.value"
                       " FROM sites s JOIN calls c ON c.site = s.id JOIN files f ON f.id = c.file"
                       " WHERE s.marker = ?1"
                       " OR (s.position = ?2 AND (?3 IS NULL OR s.chromosome = ?3))"
                       " ORDER BY f.owner COLLATE NOCASE, f.name COLLATE NOCASE, s.chromosome, s.position, s.marker");
        read.bind(1, query.marker);
        if (query.position)
            read.bind(2, *query.position);
        else
            read.bindNull(2);
        if (query.chromosome)
            read.bind(3, *query.chromosome);
        else
            read.bindNull(3);
        std::vector<SearchHit> hits;
        while (read.step())
            hits.push_back({std::filesystem::path(std::string(read.text(0))), read.qtext(1), read.qtext(2),
                            read.qtext(3), read.qtext(4), read.integer(5), read.qtext(6)});
        return hits;
    });
}

bool SearchIndexStore::takeRebuilt()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_rebuilt, false);
}

void SearchIndexStore::remove()
{
    std::lock_guard lock(m_mutex);
    close();
    QStringList failures;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::path file = m_file;
        file += suffix;
        std::error_code error;
        std::filesystem::remove(file, error);
        if (error)
            failures << QStringLiteral("%1 (%2)").arg(toQString(file.filename()),
                                                      QString::fromStdString(error.message()));
    }
    if (!failures.isEmpty())
        throw Error(
            QStringLiteral("The search index could not be deleted: %1").arg(failures.join(QStringLiteral(", "))));
}

} // namespace sorvid
