#include "engine/coordinates/CytobandStore.h"

#include "engine/coordinates/ChromosomeLengths.h"
#include "engine/coordinates/ReferenceDownload.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/ZlibInflate.h"
#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/http/ReferenceHosts.h"
#include "platform/text/TextUtil.h"

namespace sorvid {

namespace fs = std::filesystem;

namespace {

QString ucscName(GenomeBuild build)
{
    return build == GenomeBuild::grch37 ? QStringLiteral("hg19") : QStringLiteral("hg38");
}

FileStreamingError noTable()
{
    return FileStreamingError::invalidFormat(QStringLiteral("No valid UCSC cytoBand file."));
}

} // namespace

CytobandStore& CytobandStore::shared()
{
    static CytobandStore store;
    return store;
}

fs::path CytobandStore::fileURL(GenomeBuild build)
{
    return ReferenceDownload::supportFile("cytoBand-" + ucscName(build).toStdString() + ".txt");
}

QUrl CytobandStore::downloadURL(GenomeBuild build)
{
    return referenceUrl(ReferenceHost::ucsc,
                        QStringLiteral("/goldenPath/") + ucscName(build) + QStringLiteral("/database/cytoBand.txt.gz"));
}

std::shared_ptr<const CytobandMap> CytobandStore::map(GenomeBuild build)
{
    std::lock_guard lock(m_lock);
    if (const auto it = m_cached.find(build); it != m_cached.end())
        return it->second;
    try {
        const auto bytes = readWholeFile(fileURL(build), maximumBytes);
        if (!bytes)
            return nullptr;
        auto parsed = std::make_shared<const CytobandMap>(
            CytobandMap::parse(std::string_view(bytes->constData(), std::size_t(bytes->size()))));
        m_cached[build] = parsed;
        return parsed;
    } catch (const Error&) {
        return nullptr;
    }
}

bool CytobandStore::isInstalled(GenomeBuild build) const
{
    return ReferenceDownload::isInstalled(fileURL(build));
}

std::pair<QByteArray, CytobandMap> CytobandStore::check(const QByteArray& bytes, GenomeBuild build)
{
    QByteArray raw;
    try {
        raw = ZlibInflate::inflate(bytes, true, maximumBytes);
    } catch (const FileStreamingError&) {
        raw = bytes;
    }
    // Stored as UTF-8 text with invalid sequences replaced, as the table is read back.
    const QByteArray text = decodeUtf8(std::string_view(raw.constData(), std::size_t(raw.size()))).toUtf8();
    // Repaired bytes take three bytes each: the text may be longer than what map() reads.
    ReferenceDownload::requireReadable(std::int64_t(text.size()), maximumBytes);
    CytobandMap parsed = CytobandMap::parse(std::string_view(text.constData(), std::size_t(text.size())));
    for (int c = 1; c <= 22; ++c)
        if (!parsed.centromere(c))
            throw noTable();
    // A table of the other build would name wrong bands at every position.
    const auto measured = ChromosomeLengths::buildOfChromosome1(parsed.chromosome1End());
    if (measured && *measured != build)
        throw noTable();
    return {text, std::move(parsed)};
}

void CytobandStore::install(const QByteArray& bytes, GenomeBuild build)
{
    auto [text, parsed] = check(bytes, build);
    writeFileAtomically(fileURL(build), text);
    auto shared = std::make_shared<const CytobandMap>(std::move(parsed));
    std::lock_guard lock(m_lock);
    m_cached[build] = std::move(shared);
}

void CytobandStore::importFile(const fs::path& path, GenomeBuild build)
{
    const auto bytes = readWholeFile(path, maximumBytes);
    if (!bytes)
        throw FileStreamingError::fileNotFound();
    install(*bytes, build);
}

void CytobandStore::download(GenomeBuild build, const ProgressFn& progress)
{
    ReferenceDownload::install({downloadURL(build), downloadTimeout, ExpectedBody::gzip, maximumBytes}, progress,
                               fileURL(build), QStringLiteral("Download failed."),
                               [&](const fs::path& downloaded) { importFile(downloaded, build); });
}

void CytobandStore::remove(GenomeBuild build)
{
    std::error_code ec;
    fs::remove(fileURL(build), ec);
    std::lock_guard lock(m_lock);
    m_cached.erase(build);
}

} // namespace sorvid
