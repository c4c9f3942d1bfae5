#include "engine/haplogroups/FTDNATreeStore.h"

#include "engine/coordinates/ReferenceDownload.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/MappedFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/http/ReferenceHosts.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Error.h"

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
    // The document is read in place from a mapping rather than copied whole into memory, and the pages
    // read are given back as the reading moves on: the compact text is the only thing that grows.
    const auto mapped = MappedFile::open(file);
    if (!mapped)
        throw FileStreamingError::fileNotFound();
    if (mapped->bytes().size() > std::size_t(maximumDocumentBytes))
        throw Error(QStringLiteral("Cannot read %1: the file is too large").arg(toQString(file.filename())));
    installLocked(mapped->bytes(), kind, largestFile, [&mapped](std::size_t done) { mapped->release(done); });
}

void FTDNATreeStore::install(const QByteArray& json, FTDNATree::Kind kind, std::int64_t largestFile)
{
    std::lock_guard lock(m_mutex);
    installLocked(std::string_view(json.constData(), std::size_t(json.size())), kind, largestFile);
}

void FTDNATreeStore::installLocked(std::string_view json, FTDNATree::Kind kind, std::int64_t largestFile,
                                   const std::function<void(std::size_t)>& done)
{
    // tree() reads at most largestFile bytes: a larger file would install and then never load. The
    // compaction stops as soon as its text passes that, before the rest of the document is read.
    QByteArray text = FTDNATree::compactTSV(json, kind, largestFile, done);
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
