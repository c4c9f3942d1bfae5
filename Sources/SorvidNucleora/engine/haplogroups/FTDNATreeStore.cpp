#include "engine/haplogroups/FTDNATreeStore.h"

#include "engine/coordinates/ReferenceDownload.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/http/ReferenceHosts.h"
#include "platform/tasks/Cancellation.h"

#include <system_error>

namespace sorvid {

namespace {
// The service may take long to assemble the Y tree before its first byte.
constexpr std::chrono::seconds downloadIdleTimeout{600};
} // namespace

FTDNATreeStore& FTDNATreeStore::shared()
{
    static FTDNATreeStore store;
    return store;
}

std::filesystem::path FTDNATreeStore::fileURL(FTDNATree::Kind kind)
{
    return ReferenceDownload::supportFile("ftdna-" + FTDNATree::rawValue(kind).toStdString() + "-tree.tsv");
}

QUrl FTDNATreeStore::downloadURL(FTDNATree::Kind kind)
{
    return referenceUrl(ReferenceHost::familyTreeDNA, kind == FTDNATree::Kind::y
                                                          ? QStringLiteral("/public/y-dna-haplotree/get")
                                                          : QStringLiteral("/public/mt-dna-haplotree/get"));
}

bool FTDNATreeStore::isInstalled(FTDNATree::Kind kind)
{
    return ReferenceDownload::isInstalled(fileURL(kind));
}

std::shared_ptr<const FTDNATree> FTDNATreeStore::tree(FTDNATree::Kind kind)
{
    std::lock_guard lock(m_mutex);
    if (const auto cached = m_cached.find(kind); cached != m_cached.end())
        return cached->second;
    const auto bytes = readWholeFile(fileURL(kind), maximumFileBytes);
    if (!bytes)
        return nullptr;
    auto tree = std::make_shared<const FTDNATree>(
        FTDNATree::parse(std::string_view(bytes->constData(), std::size_t(bytes->size())), kind));
    m_cached[kind] = tree;
    return tree;
}

std::shared_ptr<const FTDNATree> FTDNATreeStore::readableTree(FTDNATree::Kind kind)
{
    try {
        return tree(kind);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void FTDNATreeStore::download(FTDNATree::Kind kind)
{
    // The transfer runs without the lock, so that reads and removals are not held up by the network; the
    // install after it takes the lock as an import does.
    ReferenceDownload::install({downloadURL(kind), downloadIdleTimeout, ExpectedBody::table, maximumDocumentBytes}, {},
                               fileURL(kind), QStringLiteral("Download failed."),
                               [this, kind](const std::filesystem::path& downloaded) {
                                   std::lock_guard lock(m_mutex);
                                   importLocked(downloaded, kind, maximumFileBytes);
                               });
}

void FTDNATreeStore::importFile(const std::filesystem::path& file, FTDNATree::Kind kind, std::int64_t largestFile)
{
    std::lock_guard lock(m_mutex);
    importLocked(file, kind, largestFile);
}

void FTDNATreeStore::importLocked(const std::filesystem::path& file, FTDNATree::Kind kind, std::int64_t largestFile)
{
    auto bytes = readWholeFile(file, maximumDocumentBytes);
    if (!bytes)
        throw FileStreamingError::fileNotFound();
    installLocked(std::move(*bytes), kind, largestFile);
}

void FTDNATreeStore::install(const QByteArray& json, FTDNATree::Kind kind, std::int64_t largestFile)
{
    std::lock_guard lock(m_mutex);
    installLocked(json, kind, largestFile);
}

void FTDNATreeStore::installLocked(QByteArray json, FTDNATree::Kind kind, std::int64_t largestFile)
{
    QByteArray text = FTDNATree::compactTSV(std::string_view(json.constData(), std::size_t(json.size())), kind);
    // The document is done with; the tree read next should not have to share the memory with it.
    json = QByteArray();
    // tree() reads at most largestFile bytes: a larger file would install and then never load.
    ReferenceDownload::requireReadable(std::int64_t(text.size()), largestFile);
    // Read back before anything on disk changes, so that the file written is known to read.
    auto tree = std::make_shared<const FTDNATree>(
        FTDNATree::parse(std::string_view(text.constData(), std::size_t(text.size())), kind));
    writeFileAtomically(fileURL(kind), text);
    m_cached[kind] = std::move(tree);
}

void FTDNATreeStore::remove(FTDNATree::Kind kind)
{
    std::lock_guard lock(m_mutex);
    std::error_code ignored;
    std::filesystem::remove(fileURL(kind), ignored);
    m_cached.erase(kind);
}

} // namespace sorvid
