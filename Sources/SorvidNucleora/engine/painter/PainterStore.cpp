#include "engine/painter/PainterStore.h"

#include "engine/content/Localization.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/TemporaryFiles.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/TaskPool.h"
#include "platform/text/Format.h"

#include <QCryptographicHash>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

namespace sorvid {

PainterStoreEvents& PainterStoreEvents::shared()
{
    static auto* events = new PainterStoreEvents; // lives as long as the process
    return *events;
}

void PainterStoreEvents::transferred(const QString& owner)
{
    m_latestTransfer = owner;
    Q_EMIT segmentsTransferred(owner);
}

namespace ChromosomePainter {
namespace {

std::optional<std::filesystem::path>& folderOverrideSlot()
{
    static std::optional<std::filesystem::path> folder;
    return folder;
}

// The readable part keeps a file name well below the file systems' 255 bytes, however long the name.
constexpr int readableGraphemes = 40;
// Hex digits of the name's SHA-256 beside the readable part: 64 bits, so that no two names of one family
// meet in one file.
constexpr int hashDigits = 16;

// Lower case, every grapheme that is neither a letter nor a number replaced by one "_": the whole stem of
// the files of earlier versions, and the readable part of today's (at most limit graphemes).
QString readableStem(const QString& owner, int limit)
{
    const QString lower = owner.toLower();
    QString stem;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, lower);
    qsizetype from = 0;
    for (int count = 0; count < limit && graphemes.toNextBoundary() != -1; ++count) {
        const qsizetype to = graphemes.position();
        const QString grapheme = lower.mid(from, to - from);
        const char32_t first = grapheme.toUcs4().value(0);
        stem += QChar::isLetterOrNumber(first) ? grapheme : QStringLiteral("_");
        from = to;
    }
    return stem;
}

// Names are compared as the data folder's owners are: in composed form.
QString ownerKey(const QString& owner)
{
    return owner.normalized(QString::NormalizationForm_C);
}

QString fileStem(const QString& owner)
{
    const QByteArray digest = QCryptographicHash::hash(ownerKey(owner).toUtf8(), QCryptographicHash::Sha256);
    return readableStem(ownerKey(owner), readableGraphemes) + QLatin1Char('-')
         + QString::fromLatin1(digest.toHex().left(hashDigits));
}

std::filesystem::path legacyURL(const std::filesystem::path& folder, const QString& owner)
{
    return folder / toPath(readableStem(owner, std::numeric_limits<int>::max()) + QStringLiteral(".json"));
}

QStringList& knownOwnersSlot()
{
    static QStringList owners;
    return owners;
}

// The owners' files that url() found shared with another owner, with the report for each: loadFile runs
// on any thread and refuses them.
std::mutex sharedFilesMutex;
std::map<std::filesystem::path, QString>& sharedFilesSlot()
{
    static std::map<std::filesystem::path, QString> files;
    return files;
}

// A file of an earlier version, named without the hash, is moved to the owner's own name on first use,
// but only when no other known owner shares its name: which of them painted it cannot be told, so such a
// file is left as it is and reported, and nothing is read from or saved over it.
void adoptLegacyFile(const std::filesystem::path& folder, const QString& owner, const std::filesystem::path& target)
{
    const std::filesystem::path legacy = legacyURL(folder, owner);
    std::error_code error;
    if (legacy == target || !std::filesystem::is_regular_file(legacy, error) || std::filesystem::exists(target, error))
        return;
    QStringList claimants{ownerKey(owner)};
    for (const QString& other : knownOwnersSlot())
        if (legacyURL(folder, other) == legacy && !claimants.contains(ownerKey(other)))
            claimants.append(ownerKey(other));
    if (claimants.size() > 1) {
        claimants.sort();
        throw Error(formatText(Localization::t("painter.error.sharedFile"),
                               {toQString(legacy.filename()), claimants.join(QStringLiteral(", "))}));
    }
    replaceFile(legacy, target);
}
/// The background writes: one pool job at a time takes them in order until none is left.
class SaveQueue {
public:
    static SaveQueue& shared()
    {
        static auto* queue = new SaveQueue; // lives as long as the process: pool jobs may still hold it
        return *queue;
    }

    void add(std::shared_ptr<const ChromosomeMapDocument> document, std::filesystem::path path, MainThreadPost channel,
             SaveDone done)
    {
        const std::lock_guard lock(m_mutex);
        auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const Write& w) { return w.path == path; });
        if (waiting == m_waiting.end()) {
            m_waiting.push_back({std::move(path), std::move(document), {}});
            waiting = std::prev(m_waiting.end());
        } else {
            waiting->document = std::move(document); // it holds every change of the one it replaces
        }
        waiting->done.emplace_back(std::move(channel), std::move(done));
        if (m_writing)
            return;
        m_writing = true;
        // No stop token: a write asked for is always made.
        runInBackground([this] { drain(); }, std::stop_token());
    }

    void wait()
    {
        std::unique_lock lock(m_mutex);
        // The job that writes may still wait for a pool thread, and a background read that waits here
        // holds one: while nobody writes, the waiter writes the queue itself, so that reads which fill
        // the pool cannot wait for ever on a job that finds no thread.
        if (m_writing && !m_draining) {
            lock.unlock();
            drain();
            lock.lock();
        }
        m_idle.wait(lock, [this] { return !m_writing; });
    }

private:
    struct Write {
        std::filesystem::path path;
        std::shared_ptr<const ChromosomeMapDocument> document;
        std::vector<std::pair<MainThreadPost, SaveDone>> done;
    };

    /// Writes until the queue is empty; returns at once while another thread does.
    void drain()
    {
        std::unique_lock lock(m_mutex);
        if (m_draining)
            return;
        m_draining = true;
        while (!m_waiting.empty()) {
            Write write = std::move(m_waiting.front());
            m_waiting.pop_front();
            lock.unlock();
            std::optional<QString> failure;
            try {
                writeFileAtomically(write.path, encode(*write.document), largestMapBytes);
            } catch (...) {
                failure = failureFrom(std::current_exception()).message;
            }
            write.document.reset();
            for (auto& [channel, done] : write.done)
                channel.post([done = std::move(done), failure] { done(failure); });
            lock.lock();
        }
        m_draining = false;
        m_writing = false;
        m_idle.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::deque<Write> m_waiting;
    bool m_writing = false; ///< writes are waiting or being made
    bool m_draining = false; ///< a thread is in drain()
};

} // namespace

void setFolderOverride(std::optional<std::filesystem::path> folder)
{
    folderOverrideSlot() = std::move(folder);
}

std::filesystem::path folder()
{
    std::filesystem::path result;
    if (folderOverrideSlot()) {
        result = *folderOverrideSlot();
        std::error_code ignored;
        std::filesystem::create_directories(result, ignored);
        return result;
    }
    result = supportFolderLocation() / "chromosome-maps";
    try {
        ensurePrivateFolder(result);
    } catch (const Error&) {
        // reported by the read or write that follows
    }
    return result;
}

void setKnownOwners(const QStringList& owners)
{
    knownOwnersSlot() = owners;
}

// url() after the adoption of a file of an earlier version; throws Error when that file is shared.
std::filesystem::path adoptedURL(const QString& owner)
{
    const std::filesystem::path where = folder();
    const std::filesystem::path target = where / toPath(fileStem(owner) + QStringLiteral(".json"));
    try {
        adoptLegacyFile(where, owner, target);
    } catch (const Error& shared) {
        const std::lock_guard lock(sharedFilesMutex);
        sharedFilesSlot()[target] = shared.description();
        throw;
    }
    const std::lock_guard lock(sharedFilesMutex);
    sharedFilesSlot().erase(target);
    return target;
}

std::filesystem::path url(const QString& owner)
{
    try {
        return adoptedURL(owner);
    } catch (const Error&) {
        // kept for loadFile, which reports it
        return folder() / toPath(fileStem(owner) + QStringLiteral(".json"));
    }
}

std::optional<ChromosomeMapDocument> load(const QString& owner)
{
    return loadFile(adoptedURL(owner));
}

std::optional<ChromosomeMapDocument> loadFile(const std::filesystem::path& file)
{
    {
        const std::lock_guard lock(sharedFilesMutex);
        const auto shared = sharedFilesSlot().find(file);
        if (shared != sharedFilesSlot().end())
            throw Error(shared->second);
    }
    waitForBackgroundSaves();
    const auto bytes = readWholeFile(file, largestMapBytes);
    if (!bytes)
        return std::nullopt;
    return decode(*bytes);
}

void save(const ChromosomeMapDocument& document, const QString& owner)
{
    const std::filesystem::path path = adoptedURL(owner);
    waitForBackgroundSaves();
    writeFileAtomically(path, encode(document), largestMapBytes);
    announceSaved(path);
}

void saveInBackground(std::shared_ptr<const ChromosomeMapDocument> document, std::filesystem::path path,
                      MainThreadPost channel, SaveDone done)
{
    SaveQueue::shared().add(std::move(document), std::move(path), std::move(channel), std::move(done));
}

void waitForBackgroundSaves()
{
    SaveQueue::shared().wait();
}

void announceSaved(const std::filesystem::path& path)
{
    Q_EMIT PainterStoreEvents::shared().documentSaved(path);
}

void removeAll()
{
    waitForBackgroundSaves();
    const std::filesystem::path where = folder();
    std::optional<Error> failure;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(where, error)) {
        // A save killed half-way leaves its part file (".name.json." and six characters) beside the
        // documents; it holds a whole map, so it goes too, unless a save of another process still writes it.
        const std::string name = entry.path().filename().string();
        if (const std::size_t stem = name.size() - std::min<std::size_t>(name.size(), 6);
            name.starts_with('.') && std::string_view(name).substr(0, stem).ends_with(".json.")) {
            removeAbandonedTemporaries(where, name.substr(0, stem), "");
            continue;
        }
        if (entry.path().extension() != ".json")
            continue;
        try {
            removeFileIfExists(entry.path());
        } catch (const Error& removal) {
            if (!failure)
                failure = removal;
        }
    }
    Q_EMIT PainterStoreEvents::shared().allRemoved();
    if (failure)
        throw *failure;
}

} // namespace ChromosomePainter
} // namespace sorvid
