#include "engine/privacy/SearchIndexStore.h"

#include "platform/folders/AppFolders.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Error.h"
#include "platform/text/TextUtil.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>
#include <tuple>

namespace sorvid {

namespace {

/// Raised with the layout: an index of another version is started anew.
constexpr int schemaVersion = 2;
/// Bytes of a page of a new index: fewer, larger pages make the long appends of a kit's calls cheaper.
constexpr int pageBytes = 16384;
/// Pages kept in memory, in KiB (negative for SQLite): the sites of a chip file fit.
constexpr int cacheKiB = 65536;
/// How long a second process (the probe beside the application) waits for the index.
constexpr int busyMilliseconds = 5000;
/// Rows between two looks at the job's cancellation while a file is written.
constexpr std::size_t rowsBetweenChecks = 65536;

/// Beside the index while a write runs; left behind by a write that was cut off.
constexpr const char* writingSuffix = "-writing";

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
    Statement& bindBlob(int index, std::string_view bytes)
    {
        check(sqlite3_bind_blob64(m_statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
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
    std::string_view blob(int column) const
    {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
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

/// A 64-bit hash of a site's three parts (FNV-1a with a final mix); sites are always compared whole as
/// well, so a collision costs time, never a wrong site.
std::uint64_t siteHash(std::string_view marker, std::string_view chromosome, std::int64_t position)
{
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&](std::string_view text) {
        for (const char c : text)
            hash = (hash ^ std::uint8_t(c)) * 1099511628211ull;
        hash = (hash ^ 0xffu) * 1099511628211ull;
    };
    mix(marker);
    mix(chromosome);
    hash ^= std::uint64_t(position) + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return hash;
}

// The calls of a file are kept in blocks of sites: the row (file, block) holds, as one blob, the file's
// values at the sites block × callsPerBlock … (block + 1) × callsPerBlock − 1. Each entry is the site's
// offset in the block (one byte), the value's length (two bytes, little-endian) and its bytes, in the
// order of site and value. A family's twelve kits are then some thirty thousand rows instead of eight
// million, and a query still reads only the blocks of the sites it found.
constexpr std::int64_t callsPerBlock = 256;
constexpr std::size_t entryHead = 3;
/// Blocks written between two looks at the job's cancellation.
constexpr std::size_t blocksBetweenChecks = 256;

struct Call {
    std::int64_t site;
    std::string_view value;
};

/// Appends the entry of one call to a block's blob.
void encode(std::string& blob, const Call& call)
{
    const auto length = std::uint16_t(std::min<std::size_t>(call.value.size(), 0xffff));
    blob.push_back(char(std::uint8_t(call.site % callsPerBlock)));
    blob.push_back(char(length & 0xff));
    blob.push_back(char(length >> 8));
    blob.append(call.value.substr(0, length));
}

/// Calls visit(offset, value) for every entry of a block's blob; a blob cut short ends the walk (SQLite
/// keeps blobs whole, so that only meets a file damaged behind its back).
template <class Visit>
void decode(std::string_view blob, Visit&& visit)
{
    std::size_t at = 0;
    while (at + entryHead <= blob.size()) {
        const auto offset = std::uint8_t(blob[at]);
        const std::size_t length =
            std::size_t(std::uint8_t(blob[at + 1])) | std::size_t(std::uint8_t(blob[at + 2])) << 8;
        at += entryHead;
        if (length > blob.size() - at)
            return;
        visit(offset, blob.substr(at, length));
        at += length;
    }
}

} // namespace

/// The sites known to the index, by marker, chromosome and position, so that writing a file asks
/// SQLite nothing per marker: an open-addressing table of indexes into flat arrays of the sites' texts.
struct SearchIndexStore::Sites {
    std::vector<std::int64_t> ids;
    std::vector<std::uint64_t> hashes;
    std::vector<std::int64_t> positions;
    std::vector<std::uint64_t> texts; ///< offset into text; the marker, then the chromosome
    std::vector<std::uint16_t> markerLengths, chromosomeLengths;
    std::string text;
    std::vector<std::uint32_t> slots; ///< 0: empty, else a site's index + 1
    std::int64_t next = 1;

    std::size_t size() const { return ids.size(); }

    /// The id of the site, or 0 where it is not known. hash is siteHash of the three parts.
    std::int64_t find(std::uint64_t hash, std::string_view marker, std::string_view chromosome,
                      std::int64_t position) const
    {
        if (slots.empty())
            return 0;
        const std::size_t mask = slots.size() - 1;
        for (std::size_t slot = std::size_t(hash) & mask; slots[slot] != 0; slot = (slot + 1) & mask) {
            const std::size_t i = slots[slot] - 1;
            if (hashes[i] == hash && positions[i] == position
                && std::string_view(text).substr(texts[i], markerLengths[i]) == marker
                && std::string_view(text).substr(texts[i] + markerLengths[i], chromosomeLengths[i]) == chromosome)
                return ids[i];
        }
        return 0;
    }

    void add(std::int64_t id, std::uint64_t hash, std::string_view marker, std::string_view chromosome,
             std::int64_t position)
    {
        if ((size() + 1) * 2 > slots.size())
            grow();
        ids.push_back(id);
        hashes.push_back(hash);
        positions.push_back(position);
        texts.push_back(text.size());
        markerLengths.push_back(std::uint16_t(std::min<std::size_t>(marker.size(), 0xffff)));
        chromosomeLengths.push_back(std::uint16_t(std::min<std::size_t>(chromosome.size(), 0xffff)));
        text.append(marker.substr(0, markerLengths.back()));
        text.append(chromosome.substr(0, chromosomeLengths.back()));
        place(size() - 1);
        next = std::max(next, id + 1);
    }

private:
    void place(std::size_t index)
    {
        const std::size_t mask = slots.size() - 1;
        std::size_t slot = std::size_t(hashes[index]) & mask;
        while (slots[slot] != 0)
            slot = (slot + 1) & mask;
        slots[slot] = std::uint32_t(index + 1);
    }
    void grow()
    {
        slots.assign(std::max<std::size_t>(1024, slots.size() * 2), 0);
        for (std::size_t i = 0; i < size(); ++i)
            place(i);
    }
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
    // A file's blocks of calls lie together under its id: writing a file appends to the tree, and dropping
    // it removes one range. A query finds its few sites first and then reads their block in every file,
    // which is cheap for the tens of files of a family.
    exec(m_db, "CREATE TABLE files(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, size INTEGER NOT NULL,"
               " modified INTEGER NOT NULL, owner TEXT NOT NULL, name TEXT NOT NULL, entries INTEGER NOT NULL);"
               "CREATE TABLE sites(id INTEGER PRIMARY KEY, marker TEXT NOT NULL COLLATE NOCASE,"
               " chromosome TEXT NOT NULL, position INTEGER NOT NULL);"
               "CREATE INDEX sites_by_marker ON sites(marker);"
               "CREATE INDEX sites_by_position ON sites(position);"
               "CREATE TABLE calls(file INTEGER NOT NULL, block INTEGER NOT NULL, data BLOB NOT NULL,"
               " PRIMARY KEY(file, block)) WITHOUT ROWID;"
               "PRAGMA user_version = 2;");
    static_assert(schemaVersion == 2, "the schema above writes its version");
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
        // Takes effect only on a new, empty file; an index keeps the page size it was made with.
        exec(m_db, ("PRAGMA page_size=" + std::to_string(pageBytes)).c_str());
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
        // SQLite reports damage where a statement meets it. Only a write that never reached its end
        // (the process killed, the machine off) is worth a look over every page, which takes seconds for
        // a family's kits; a finished write leaves nothing to check.
        if (std::filesystem::exists(writingMark()))
            checkAfterCutOffWrite();
    } catch (...) {
        close();
        throw;
    }
}

void SearchIndexStore::checkAfterCutOffWrite()
{
    // Writers make the mark only while they hold SQLite's write lock and take it away before they let go,
    // so a mark found while the lock can be had is one that a dead writer left. While another connection
    // holds the lock the mark is its write's, and the file as committed so far is whole: leave both.
    sqlite3_busy_timeout(m_db, 0);
    const int code = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(m_db, busyMilliseconds);
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
        return;
    if (code != SQLITE_OK && isDamage(code))
        throw Damaged{};
    // Without the lock (an index that cannot be written) the pages are looked over all the same.
    const bool locked = code == SQLITE_OK;
    {
        Statement check(m_db, "PRAGMA quick_check");
        if (!check.step() || check.text(0) != "ok")
            throw Damaged{}; // closing the connection ends the transaction
    }
    std::error_code ignored;
    std::filesystem::remove(writingMark(), ignored);
    if (locked)
        exec(m_db, "ROLLBACK");
}

void SearchIndexStore::rebuild()
{
    close();
    for (const char* suffix : {"", "-wal", "-shm", "-journal", writingSuffix}) {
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

std::filesystem::path SearchIndexStore::writingMark() const
{
    std::filesystem::path mark = m_file;
    mark += writingSuffix;
    return mark;
}

/// Marks the index as being written for its lifetime, which lies inside a transaction that holds SQLite's
/// write lock: the mark goes before the transaction ends, committed or rolled back (SQLite's own log keeps
/// the file whole either way), so that it never outlives the lock of a writer that is still alive and no
/// writer takes away the mark of the next. Only a process that dies in the middle leaves it. A mark that
/// cannot be made leaves the write undone, since the next open could not tell that it ended half-way.
class SearchIndexStore::WriteMark {
public:
    explicit WriteMark(std::filesystem::path mark)
        : m_mark(std::move(mark))
    {
        std::FILE* file = std::fopen(m_mark.c_str(), "wb");
        if (!file)
            throw Error(QStringLiteral("The search index cannot be written: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(errno))));
        std::fclose(file);
    }
    ~WriteMark()
    {
        std::error_code ignored;
        std::filesystem::remove(m_mark, ignored);
    }
    WriteMark(const WriteMark&) = delete;
    WriteMark& operator=(const WriteMark&) = delete;

private:
    std::filesystem::path m_mark;
};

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

std::map<std::filesystem::path, SearchIndexedFile> SearchIndexStore::stamps()
{
    return guarded([this] {
        std::map<std::filesystem::path, SearchIndexedFile> stamps;
        Statement read(m_db, "SELECT path, size, modified, owner, name FROM files");
        while (read.step()) {
            std::filesystem::path path(std::string(read.text(0)));
            stamps[path] = {path, read.integer(1), read.integer(2), read.qtext(3), read.qtext(4)};
        }
        return stamps;
    });
}

std::int64_t SearchIndexStore::dataVersion()
{
    Statement read(m_db, "PRAGMA data_version");
    return read.step() ? read.integer(0) : 0;
}

void SearchIndexStore::loadSites()
{
    auto sites = std::make_unique<Sites>();
    Statement read(m_db, "SELECT id, marker, chromosome, position FROM sites ORDER BY id");
    while (read.step()) {
        const std::string_view marker = read.text(1), chromosome = read.text(2);
        const std::int64_t position = read.integer(3);
        sites->add(read.integer(0), siteHash(marker, chromosome, position), marker, chromosome, position);
    }
    m_sites = std::move(sites);
}

void SearchIndexStore::replace(const SearchIndexedFile& file, const SearchEntryBatch& entries)
{
    guarded([&] {
        // An update cancelled for a deletion must not write into the index made after it.
        throwIfCancelled();
        try {
            Transaction transaction(m_db);
            std::optional<WriteMark> mark(std::in_place, writingMark());
            // Another connection (the probe beside the application) may have written since the sites
            // were read, and dropped or made sites: they are read again under the write lock.
            if (const std::int64_t version = dataVersion(); !m_sites || version != m_sitesVersion) {
                loadSites();
                m_sitesVersion = version;
            }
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

            std::vector<Call> calls;
            calls.reserve(entries.size());
            Statement addSite(m_db, "INSERT INTO sites(id, marker, chromosome, position) VALUES(?1, ?2, ?3, ?4)");
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (i % rowsBetweenChecks == 0)
                    throwIfCancelled();
                const SearchEntry entry = entries[i];
                const std::uint64_t hash = siteHash(entry.marker, entry.chromosome, entry.position);
                std::int64_t id = m_sites->find(hash, entry.marker, entry.chromosome, entry.position);
                if (id == 0) {
                    id = m_sites->next;
                    m_sites->add(id, hash, entry.marker, entry.chromosome, entry.position);
                    addSite.bind(1, id).bind(2, entry.marker).bind(3, entry.chromosome);
                    addSite.bind(4, entry.position).run();
                }
                calls.push_back({id, entry.value});
            }
            // A value given twice at one site is kept once.
            std::sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) {
                return std::tie(a.site, a.value) < std::tie(b.site, b.value);
            });
            calls.erase(
                std::unique(calls.begin(), calls.end(),
                            [](const Call& a, const Call& b) { return a.site == b.site && a.value == b.value; }),
                calls.end());

            Statement addBlock(m_db, "INSERT INTO calls(file, block, data) VALUES(?1, ?2, ?3)");
            std::string blob;
            std::size_t rows = 0;
            for (std::size_t i = 0; i < calls.size(); ++rows) {
                if (rows % blocksBetweenChecks == 0)
                    throwIfCancelled();
                const std::int64_t block = calls[i].site / callsPerBlock;
                blob.clear();
                for (; i < calls.size() && calls[i].site / callsPerBlock == block; ++i)
                    encode(blob, calls[i]);
                addBlock.bind(1, fileID).bind(2, block);
                addBlock.bindBlob(3, blob).run();
            }
            Statement setCount(m_db, "UPDATE files SET entries = ?1 WHERE id = ?2");
            setCount.bind(1, std::int64_t(calls.size())).bind(2, fileID).run();
            mark.reset();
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
        std::optional<WriteMark> mark(std::in_place, writingMark());
        Statement find(m_db, "SELECT id FROM files WHERE path = ?1");
        Statement dropCalls(m_db, "DELETE FROM calls WHERE file = ?1");
        Statement dropFile(m_db, "DELETE FROM files WHERE id = ?1");
        bool dropped = false;
        for (const std::filesystem::path& file : files) {
            find.bind(1, file.string());
            const bool found = find.step();
            const std::int64_t id = found ? find.integer(0) : 0;
            find.reset();
            if (!found)
                continue;
            dropCalls.bind(1, id).run();
            dropFile.bind(1, id).run();
            dropped = true;
        }
        // Sites nobody carries any more would only take room.
        if (dropped) {
            std::vector<bool> carried;
            Statement blocks(m_db, "SELECT block, data FROM calls");
            while (blocks.step()) {
                const std::int64_t block = blocks.integer(0);
                decode(blocks.blob(1), [&](std::uint8_t offset, std::string_view) {
                    const auto site = std::size_t(block * callsPerBlock + offset);
                    if (site >= carried.size())
                        carried.resize(site + 1, false);
                    carried[site] = true;
                });
            }
            Statement sites(m_db, "SELECT id FROM sites");
            std::vector<std::int64_t> orphans;
            while (sites.step())
                if (const std::int64_t id = sites.integer(0);
                    std::size_t(id) >= carried.size() || !carried[std::size_t(id)])
                    orphans.push_back(id);
            Statement dropSite(m_db, "DELETE FROM sites WHERE id = ?1");
            for (const std::int64_t id : orphans)
                dropSite.bind(1, id).run();
        }
        mark.reset();
        transaction.commit();
        m_sites.reset();
    });
}

std::vector<SearchHit> SearchIndexStore::search(const SearchQuery& query)
{
    return guarded([&] {
        struct Site {
            std::int64_t id;
            QString marker, chromosome;
            std::int64_t position;
        };
        std::vector<Site> sites;
        {
            Statement read(m_db, "SELECT id, marker, chromosome, position FROM sites WHERE marker = ?1"
                                 " OR (position = ?2 AND (?3 IS NULL OR chromosome = ?3))");
            read.bind(1, query.marker);
            if (query.position)
                read.bind(2, *query.position);
            else
                read.bindNull(2);
            if (query.chromosome)
                read.bind(3, *query.chromosome);
            else
                read.bindNull(3);
            while (read.step())
                sites.push_back({read.integer(0), read.qtext(1), read.qtext(2), read.integer(3)});
        }
        std::vector<SearchHit> hits;
        Statement read(m_db, "SELECT f.path, f.owner, f.name, c.data FROM files f CROSS JOIN calls c"
                             " ON c.file = f.id AND c.block = ?1");
        for (const Site& site : sites) {
            read.bind(1, site.id / callsPerBlock);
            while (read.step()) {
                const auto offset = std::uint8_t(site.id % callsPerBlock);
                decode(read.blob(3), [&](std::uint8_t at, std::string_view value) {
                    if (at == offset)
                        hits.push_back({std::filesystem::path(std::string(read.text(0))), read.qtext(1), read.qtext(2),
                                        site.marker, site.chromosome, site.position,
                                        QString::fromUtf8(value.data(), qsizetype(value.size()))});
                });
            }
            read.reset();
        }
        // By person and file name in the order the file list gives them, then by place, marker and value.
        std::stable_sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) {
            if (const int c = naturalCompare(a.owner, b.owner))
                return c < 0;
            if (const int c = naturalCompare(a.fileName, b.fileName))
                return c < 0;
            if (a.chromosome != b.chromosome)
                return a.chromosome < b.chromosome;
            if (a.position != b.position)
                return a.position < b.position;
            if (a.marker != b.marker)
                return a.marker < b.marker;
            return a.value < b.value;
        });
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
    for (const char* suffix : {"", "-wal", "-shm", "-journal", writingSuffix}) {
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
