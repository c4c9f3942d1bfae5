#include "engine/population/AlleleFrequencyStore.h"

#include "engine/coordinates/GzipLineSplitter.h"
#include "engine/coordinates/ReferenceDownload.h"
#include "engine/coordinates/StreamingDownload.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/MappedFile.h"
#include "platform/files/ReadOnlyFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/http/ReferenceHosts.h"
#include "platform/tasks/Error.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace sorvid {

namespace fs = std::filesystem;

namespace {

const char* const installedFileName = "allele-frequencies-1000G-GRCh37.bin";
const char* const publishedPath =
    "/vol1/ftp/release/20130502/ALL.wgs.phase3_shapeit2_mvncall_integrated_v5c.20130502.sites.vcf.gz";

/// A cancelled job is noticed after at most this many lines, some milliseconds of work.
constexpr std::size_t linesBetweenCancelChecks = std::size_t(1) << 16;

/// Offers lines to a builder and polls the job's cancellation now and then.
class SiteCollector {
public:
    void operator()(std::string_view line)
    {
        if (++m_lines % linesBetweenCancelChecks == 0)
            throwIfCancelled();
        m_builder.add(line);
    }
    AlleleFrequencyTable::Builder& builder() { return m_builder; }

private:
    AlleleFrequencyTable::Builder m_builder;
    std::size_t m_lines = 0;
};

} // namespace

AlleleFrequencyStore& AlleleFrequencyStore::shared()
{
    static AlleleFrequencyStore store;
    return store;
}

fs::path AlleleFrequencyStore::fileURL()
{
    return ReferenceDownload::supportFile(installedFileName);
}

QUrl AlleleFrequencyStore::downloadURL()
{
    return referenceUrl(ReferenceHost::thousandGenomes, QString::fromLatin1(publishedPath));
}

bool AlleleFrequencyStore::isInstalled() const
{
    return ReferenceDownload::isInstalled(fileURL());
}

std::shared_ptr<const AlleleFrequencyTable> AlleleFrequencyStore::table()
{
    // Held through the decode, so that concurrent callers wait and the file is decoded once. Mapping and
    // decoding only walk the 23 chromosome headers.
    std::lock_guard lock(m_lock);
    if (m_cached)
        return m_cached;
    try {
        auto file = MappedFile::open(fileURL());
        if (!file)
            return nullptr;
        m_cached = std::make_shared<const AlleleFrequencyTable>(std::move(file));
        return m_cached;
    } catch (const Error&) {
        return nullptr;
    }
}

AlleleFrequencyTable::Builder AlleleFrequencyStore::readSitesFile(const fs::path& file)
{
    ReadOnlyFile input(file);
    if (!input.isOpen())
        throw Error(QStringLiteral("Cannot read %1: %2")
                        .arg(toQString(file.filename()), QString::fromUtf8(std::strerror(errno))));
    std::vector<char> buffer(importChunkBytes);
    std::size_t got = input.readAt(0, buffer.data(), buffer.size());
    const bool gzip = got >= 2 && buffer[0] == '\x1F' && buffer[1] == '\x8B';
    SiteCollector collector;
    GzipLineSplitter splitter(gzip, [&](std::string_view line) { collector(line); });
    std::uint64_t offset = 0;
    while (got > 0) {
        splitter.feed(std::string_view(buffer.data(), got));
        offset += got;
        got = input.readAt(offset, buffer.data(), buffer.size());
    }
    splitter.finish();
    return std::move(collector.builder());
}

void AlleleFrequencyStore::download(const ProgressFn& progress)
{
    // The transfer and the build run without the locks; only the install takes them.
    SiteCollector collector;
    StreamingDownload::lines(downloadURL(), true, progress, [&](std::string_view line) { collector(line); });
    install(collector.builder());
}

void AlleleFrequencyStore::importFile(const fs::path& file)
{
    install(readSitesFile(file));
}

void AlleleFrequencyStore::install(const AlleleFrequencyTable::Builder& builder)
{
    if (builder.kept() < fewestSites)
        throw FileStreamingError::invalidFormat(QStringLiteral("No usable 1000 Genomes sites file."));
    std::lock_guard installing(m_installLock);
    {
        const QByteArray encoded = builder.encoded();
        // The check: what is written must read back. Nothing is written when it does not.
        const AlleleFrequencyTable check(encoded);
        // A removal or a newer install asked for while this one was built wins.
        throwIfCancelled();
        writeFileAtomically(fileURL(), encoded);
    }
    // The installed file is served mapped, so the heap copy of the encoding is not kept. Should the
    // fresh file not map, the next table() tries again.
    std::shared_ptr<const AlleleFrequencyTable> installed;
    try {
        if (auto file = MappedFile::open(fileURL()))
            installed = std::make_shared<const AlleleFrequencyTable>(std::move(file));
    } catch (const Error&) {
    }
    std::lock_guard lock(m_lock);
    m_cached = std::move(installed);
}

void AlleleFrequencyStore::remove()
{
    std::lock_guard installing(m_installLock);
    std::error_code ignored;
    fs::remove(fileURL(), ignored);
    std::lock_guard lock(m_lock);
    m_cached.reset();
}

} // namespace sorvid
