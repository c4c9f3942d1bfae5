#include "engine/haplogroups/AncientDNAStore.h"

#include "engine/coordinates/ReferenceDownload.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/AncientDNACatalog.h"
#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/http/HttpDownload.h"
#include "platform/text/TextUtil.h"

#include <system_error>

namespace sorvid {

namespace {
const char* const installedFileName = "aadr-samples.tsv";
// The dataset description lists a few hundred files; this only refuses a runaway answer.
constexpr std::int64_t maximumDescriptionBytes = std::int64_t(64) << 20;
// A compact file of every published sample is a few megabytes.
constexpr std::int64_t maximumCompactBytes = std::int64_t(256) << 20;

QString notFound()
{
    return QStringLiteral("AADR: annotation file not found.");
}

/// The dataset description as the server sent it. An error status, a cut body or a refused answer
/// cannot name the table, so each reads as a description without one.
QByteArray fetchDescription()
{
    HttpRequest request;
    request.url = AncientDNACatalog::datasetURL();
    request.maximumBytes = maximumDescriptionBytes;
    request.stop = currentStopToken();
    QByteArray body;
    try {
        fetch(request, [&body](std::string_view chunk) { body.append(chunk.data(), qsizetype(chunk.size())); });
    } catch (const HttpError& error) {
        if (error.kind() == HttpError::Kind::transport || error.kind() == HttpError::Kind::idle)
            throw;
        throw FileStreamingError::invalidFormat(notFound());
    }
    return body;
}
} // namespace

AncientDNAStore& AncientDNAStore::shared()
{
    static AncientDNAStore store;
    return store;
}

std::filesystem::path AncientDNAStore::fileURL()
{
    return ReferenceDownload::supportFile(installedFileName);
}

bool AncientDNAStore::isInstalled() const
{
    return ReferenceDownload::isInstalled(fileURL());
}

AncientDNAStore::Samples AncientDNAStore::samples()
{
    // The lock is held while the file is read and decoded, so concurrent first callers decode it once.
    std::lock_guard lock(m_lock);
    if (m_cached)
        return m_cached;
    std::optional<QByteArray> bytes;
    try {
        bytes = readWholeFile(fileURL(), maximumCompactBytes);
    } catch (const Error&) {
        return nullptr;
    }
    if (!bytes)
        return nullptr;
    auto decoded =
        AncientDNACatalog::decode(decodeUtf8(std::string_view(bytes->constData(), std::size_t(bytes->size()))));
    // An install never writes a file without samples: such a file is damaged, and the ancient samples
    // are left out rather than reported as "no match".
    if (decoded.empty())
        return nullptr;
    m_cached = std::make_shared<const std::vector<AncientSample>>(std::move(decoded));
    return m_cached;
}

void AncientDNAStore::download(const ProgressFn& progress)
{
    const auto id = AncientDNACatalog::annotationFileID(fetchDescription());
    if (!id)
        throw FileStreamingError::invalidFormat(notFound());
    ReferenceDownload::install(
        {AncientDNACatalog::fileURL(*id), annotationTimeout, ExpectedBody::table, maximumAnnotationBytes}, progress,
        fileURL(), QStringLiteral("Download failed."),
        [this](const std::filesystem::path& downloaded) { importFile(downloaded); });
}

void AncientDNAStore::importFile(const std::filesystem::path& file)
{
    const auto bytes = readWholeFile(file, maximumAnnotationBytes);
    if (!bytes)
        throw FileStreamingError::fileNotFound();
    install(*bytes);
}

void AncientDNAStore::install(const QByteArray& annotation)
{
    std::lock_guard installing(m_installing);
    auto parsed =
        AncientDNACatalog::parse(decodeUtf8(std::string_view(annotation.constData(), std::size_t(annotation.size()))));
    if (parsed.size() <= minimumSamples)
        throw FileStreamingError::invalidFormat(QStringLiteral("No valid AADR annotation file (.anno)."));
    const QByteArray compact = AncientDNACatalog::encode(parsed).toUtf8();
    // samples() reads at most maximumCompactBytes of it.
    ReferenceDownload::requireReadable(std::int64_t(compact.size()), maximumCompactBytes);
    writeFileAtomically(fileURL(), compact);
    auto samples = std::make_shared<const std::vector<AncientSample>>(std::move(parsed));
    std::lock_guard lock(m_lock);
    m_cached = std::move(samples);
}

void AncientDNAStore::remove()
{
    std::lock_guard installing(m_installing);
    std::error_code ignored;
    std::filesystem::remove(fileURL(), ignored);
    std::lock_guard lock(m_lock);
    m_cached.reset();
}

} // namespace sorvid
