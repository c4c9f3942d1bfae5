#include "engine/haplogroups/YTreeStore.h"

#include "engine/coordinates/ReferenceDownload.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/http/ReferenceHosts.h"
#include "platform/tasks/Cancellation.h"

#include <QFileInfo>

#include <system_error>

namespace sorvid {

namespace {
const char* const installedFileName = "yfull_current_tree.json";
// The YFull team's public repository, on the host of the reference table that serves raw files.
const char* const publicTreePath = "/YFullTeam/YTree/master/current_tree.json";
// A tree is about 15 MB; this leaves room for years of growth and refuses a runaway file, which is read
// whole before its values are counted.
constexpr std::int64_t maximumTreeBytes = std::int64_t(64) << 20;
} // namespace

YTreeStore& YTreeStore::shared()
{
    static YTreeStore store;
    return store;
}

std::filesystem::path YTreeStore::fileURL()
{
    return ReferenceDownload::supportFile(installedFileName);
}

std::optional<QDateTime> YTreeStore::installedDate()
{
    const QFileInfo info(toQString(fileURL()));
    if (!info.exists())
        return std::nullopt;
    const QDateTime modified = info.lastModified();
    if (!modified.isValid())
        return std::nullopt;
    return modified;
}

QUrl YTreeStore::downloadURL()
{
    return referenceUrl(ReferenceHost::yfull, QString::fromLatin1(publicTreePath));
}

void YTreeStore::download(const ProgressFn& progress)
{
    // The transfer runs without the lock, so that reads and removals are not held up by the network;
    // the install after it takes the lock as an import does.
    ReferenceDownload::install({downloadURL(), std::chrono::seconds(120), ExpectedBody::table, maximumTreeBytes},
                               progress, fileURL(), QStringLiteral("Download fehlgeschlagen."),
                               [this](const std::filesystem::path& downloaded) { installDownloaded(downloaded); });
}

std::optional<YTree> YTreeStore::detailedTree()
{
    std::lock_guard lock(m_mutex);
    if (m_cached)
        return m_cached;
    const auto bytes = readWholeFile(fileURL(), maximumTreeBytes);
    if (!bytes)
        return std::nullopt;
    m_cached = YTree::yfull(*bytes);
    return m_cached;
}

void YTreeStore::importTree(const std::filesystem::path& file)
{
    std::lock_guard lock(m_mutex);
    install(file, false);
}

void YTreeStore::installDownloaded(const std::filesystem::path& temporaryFile)
{
    std::lock_guard lock(m_mutex);
    install(temporaryFile, true);
}

void YTreeStore::install(const std::filesystem::path& source, bool move)
{
    const auto bytes = readWholeFile(source, maximumTreeBytes);
    if (!bytes)
        throw FileStreamingError::fileNotFound();
    YTree tree = YTree::yfull(*bytes);
    // The bytes are written anew beside the installed file and renamed over it: the old tree stays until
    // the rename, and the installed date is the time of this install.
    writeFileAtomically(fileURL(), *bytes);
    if (move) {
        std::error_code ignored;
        std::filesystem::remove(source, ignored);
    }
    m_cached = std::move(tree);
}

void YTreeStore::remove()
{
    std::lock_guard lock(m_mutex);
    std::error_code ignored;
    std::filesystem::remove(fileURL(), ignored);
    m_cached.reset();
}

} // namespace sorvid
