#pragma once
// YTreeStore owns the installed YFull tree: one JSON file, "yfull_current_tree.json" in the support folder,
// kept exactly as it was downloaded or imported and only ever replaced whole, and its parse, cached once.
// A new tree is parsed before anything on disk changes and then renamed into place; until that rename the
// old file stays, so a failed install never leaves the user without the tree they had.
//
// One shared instance; its operations run one at a time under its lock and may be called from any thread.

#include "engine/haplogroups/YTree.h"
#include "platform/tasks/Cancellation.h"

#include <QDateTime>
#include <QUrl>

#include <filesystem>
#include <mutex>
#include <optional>

namespace sorvid {

class YTreeStore {
public:
    static YTreeStore& shared();

    /// The installed file's path; creates the support folder when it is missing (a failure is ignored).
    static std::filesystem::path fileURL();
    /// The modification time of the installed file, absent when there is none.
    static std::optional<QDateTime> installedDate();
    /// Where the public tree is fetched from.
    static QUrl downloadURL();

    /// The installed tree, parsed on first use and cached; absent when none is installed. Throws the read
    /// or parse error of a damaged file and caches nothing then.
    std::optional<YTree> detailedTree();

    /// Fetches the public tree and installs it as installDownloaded does. Throws the transfer's error, or
    /// FileStreamingError::invalidFormat "Download fehlgeschlagen." for an HTTP error, a short body or a web
    /// page; an installed tree stays in place on every failure.
    void download(const ProgressFn& progress);

    /// Installs a copy of the user's file; the file itself is left as it is. Throws the read error or
    /// YTree::yfull's error, and then nothing changes.
    void importTree(const std::filesystem::path& file);

    /// Installs a file that a download left in a temporary place and removes that file. The downloader hands
    /// its finished body here after checking the transfer; errors as importTree.
    void installDownloaded(const std::filesystem::path& temporaryFile);

    /// Deletes the installed file (ignoring errors) and forgets the cached tree.
    void remove();

private:
    YTreeStore() = default;
    void install(const std::filesystem::path& source, bool move);

    std::mutex m_mutex;
    std::optional<YTree> m_cached;
};

} // namespace sorvid
