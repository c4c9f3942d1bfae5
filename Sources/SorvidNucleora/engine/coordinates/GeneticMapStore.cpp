#include "engine/coordinates/GeneticMapStore.h"

#include "engine/coordinates/ReferenceDownload.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/http/ReferenceHosts.h"
#include "platform/tasks/Cancellation.h"
#include "platform/zip/ZipReader.h"

#include <optional>
#include <string>
#include <vector>

namespace sorvid {

namespace fs = std::filesystem;

namespace {

QString buildWord(GenomeBuild build)
{
    return build == GenomeBuild::grch37 ? QStringLiteral("GRCh37") : QStringLiteral("GRCh38");
}

bool keepsEntry(const ZipEntry& entry)
{
    // The pseudo-autosomal maps of X are named with "par"; the map of X proper is the one without.
    return entry.type == ZipEntry::Type::file && entry.name.ends_with(".map")
        && entry.name.find("par") == std::string::npos;
}

FileStreamingError noZip()
{
    return FileStreamingError::invalidFormat(QStringLiteral("No valid ZIP file."));
}

} // namespace

GeneticMapStore& GeneticMapStore::shared()
{
    static GeneticMapStore store(GenomeBuild::grch37);
    return store;
}

GeneticMapStore& GeneticMapStore::grch38()
{
    static GeneticMapStore store(GenomeBuild::grch38);
    return store;
}

GeneticMapStore& GeneticMapStore::forBuild(GenomeBuild build)
{
    return build == GenomeBuild::grch37 ? shared() : grch38();
}

fs::path GeneticMapStore::fileURL() const
{
    return ReferenceDownload::supportFile("geneticmap-" + buildWord(m_build).toStdString() + ".bin");
}

QUrl GeneticMapStore::downloadURL() const
{
    return referenceUrl(ReferenceHost::geneticMaps, QStringLiteral("/beagle/genetic_maps/plink.") + buildWord(m_build)
                                                        + QStringLiteral(".map.zip"));
}

std::shared_ptr<const GeneticMap> GeneticMapStore::map()
{
    std::lock_guard lock(m_lock);
    if (m_cached)
        return m_cached;
    try {
        const auto bytes = readWholeFile(fileURL(), maximumCacheBytes);
        if (!bytes)
            return nullptr;
        m_cached = std::make_shared<const GeneticMap>(
            GeneticMap::decode(std::string_view(bytes->constData(), std::size_t(bytes->size()))));
        return m_cached;
    } catch (const Error&) {
        return nullptr;
    }
}

bool GeneticMapStore::isInstalled() const
{
    return ReferenceDownload::isInstalled(fileURL());
}

GeneticMap GeneticMapStore::readArchive(const fs::path& zip, std::int64_t largestCache)
{
    std::optional<ZipReader> reader;
    try {
        reader.emplace(zip);
    } catch (const Error&) {
        throw noZip();
    }
    // Each entry is parsed as soon as it is read, so that only one map text is held at a time.
    GeneticMap map;
    std::int64_t total = 0;
    std::vector<char> buffer(std::size_t(1) << 20);
    for (;;) {
        std::optional<ZipEntry> entry;
        try {
            entry = reader->nextEntry();
        } catch (const Error&) {
            throw noZip();
        }
        if (!entry)
            break;
        throwIfCancelled();
        if (!keepsEntry(*entry))
            continue;
        std::string text;
        try {
            while (const std::size_t n = reader->read(buffer.data(), buffer.size())) {
                if (std::int64_t(text.size() + n) > maximumEntryBytes
                    || total + std::int64_t(n) > maximumArchiveTextBytes)
                    throw FileStreamingError::invalidFormat(
                        QStringLiteral("The genetic map %1 in the archive is too large.")
                            .arg(QString::fromStdString(entry->name)));
                text.append(buffer.data(), n);
                total += std::int64_t(n);
            }
        } catch (const FileStreamingError&) {
            throw;
        } catch (const Error&) {
            // A damaged entry must fail the install: skipping it could leave a chromosome's map out
            // while the install reports success.
            throw FileStreamingError::invalidFormat(QStringLiteral("The genetic map %1 in the archive is damaged.")
                                                        .arg(QString::fromStdString(entry->name)));
        }
        map.add(text);
        // Checked after every entry, so that a hostile archive stops before the next one is read.
        ReferenceDownload::requireReadable(map.encodedSize(), largestCache);
    }
    map.requireAutosomes();
    return map;
}

void GeneticMapStore::install(const fs::path& zip, std::int64_t largestCache)
{
    auto built = std::make_shared<const GeneticMap>(readArchive(zip, largestCache));
    writeFileAtomically(fileURL(), built->encoded());
    std::lock_guard lock(m_lock);
    m_cached = std::move(built);
}

void GeneticMapStore::download(const ProgressFn& progress)
{
    ReferenceDownload::install({downloadURL(), downloadTimeout, ExpectedBody::zip, maximumArchiveBytes}, progress,
                               fileURL(), QStringLiteral("Download fehlgeschlagen."),
                               [&](const fs::path& downloaded) { install(downloaded); });
}

void GeneticMapStore::remove()
{
    std::error_code ec;
    fs::remove(fileURL(), ec);
    std::lock_guard lock(m_lock);
    m_cached.reset();
}

} // namespace sorvid
