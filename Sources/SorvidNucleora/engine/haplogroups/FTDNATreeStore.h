#pragma once
// FTDNATreeStore owns the two installed FamilyTreeDNA haplotrees: per kind one compact tree file in the
// support folder ("ftdna-y-tree.tsv", "ftdna-mt-tree.tsv"; format in FTDNATree.h) and its parse, read
// once and cached. A new tree (downloaded or chosen by the user) is reduced to the compact text, read back
// to check it, and only then written over the installed file in one rename; until then the old file and
// the cached tree stay as they were.
//
// One shared instance; its operations run one at a time under its lock (a download's transfer excepted)
// and block on files and the network, so call them off the main thread.

#include "engine/haplogroups/FTDNATree.h"

#include <QUrl>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace sorvid {

class FTDNATreeStore {
public:
    /// Largest document downloaded or imported, and largest compact file read, in bytes. The Y tree's
    /// document is some 130 MB; its compact file a fraction of that. The tree read from a compact file
    /// takes some nine times its size in memory, so that its bound is the tree's: 64 MiB hold it near
    /// 600 MiB, where 512 MiB let a compact file of 120 MiB take 1.1 GiB.
    static constexpr std::int64_t maximumDocumentBytes = std::int64_t(1) << 30;
    static constexpr std::int64_t maximumFileBytes = std::int64_t(64) << 20;

    static FTDNATreeStore& shared();

    /// The compact file of kind; creates the support folder when it is missing (a failure is ignored).
    static std::filesystem::path fileURL(FTDNATree::Kind kind);
    /// FamilyTreeDNA's public haplotree service: "/public/y-dna-haplotree/get" or
    /// "/public/mt-dna-haplotree/get".
    static QUrl downloadURL(FTDNATree::Kind kind);
    /// Whether the compact file of kind is there.
    static bool isInstalled(FTDNATree::Kind kind);

    /// The installed tree of kind, read on first use and cached; null when none is installed. Throws the
    /// read or parse error of a damaged file and caches nothing then.
    std::shared_ptr<const FTDNATree> tree(FTDNATree::Kind kind);
    /// The same for a second opinion, which a damaged file must not stop: null also when the file cannot be
    /// read. A cancellation passes through.
    std::shared_ptr<const FTDNATree> readableTree(FTDNATree::Kind kind);

    /// Fetches the public document of kind and installs it. "Download failed." (FileStreamingError::
    /// invalidFormat) for an HTTP error, a short body or a web page; a transport error, an idle server
    /// (600 s) and a cancellation pass through. The installed tree stays in place on every failure.
    void download(FTDNATree::Kind kind);

    /// Installs a JSON document the user chose; the file itself is left as it is. Throws its read error
    /// or install's error, and then nothing changes.
    void importFile(const std::filesystem::path& file, FTDNATree::Kind kind,
                    std::int64_t largestFile = maximumFileBytes);

    /// Installs the bytes of a public haplotree document: compactTSV, its size against what tree() reads
    /// (largestFile), parse of that text, atomic write, cache. Throws the first failure; the installed
    /// file and cached tree are then as they were.
    void install(const QByteArray& json, FTDNATree::Kind kind, std::int64_t largestFile = maximumFileBytes);

    /// Deletes the compact file of kind (a failure is ignored) and forgets its cached tree.
    void remove(FTDNATree::Kind kind);

private:
    FTDNATreeStore() = default;
    void installLocked(std::string_view json, FTDNATree::Kind kind, std::int64_t largestFile,
                       const std::function<void(std::size_t)>& done = {});
    void importLocked(const std::filesystem::path& file, FTDNATree::Kind kind, std::int64_t largestFile);

    std::mutex m_mutex;
    std::map<FTDNATree::Kind, std::shared_ptr<const FTDNATree>> m_cached;
};

} // namespace sorvid
