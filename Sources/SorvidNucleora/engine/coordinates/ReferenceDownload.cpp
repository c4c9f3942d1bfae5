#include "engine/coordinates/ReferenceDownload.h"

#include "engine/content/Localization.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Cancellation.h"
#include "platform/text/Format.h"

#include <optional>

namespace sorvid::ReferenceDownload {

void install(const HttpRequest& request, const std::filesystem::path& target, const QString& failureDetail,
             const std::function<void(const std::filesystem::path& downloaded)>& installFile)
{
    std::optional<DownloadedFile> downloaded;
    try {
        downloaded.emplace(downloadToFolder(request, target.parent_path()));
    } catch (const HttpError& error) {
        switch (error.kind()) {
        case HttpError::Kind::status:
        case HttpError::Kind::shortBody:
        case HttpError::Kind::unexpectedBody:
        case HttpError::Kind::tooLarge:
        case HttpError::Kind::refused: throw FileStreamingError::invalidFormat(failureDetail);
        case HttpError::Kind::transport:
        case HttpError::Kind::idle: throw translatedFailure(error);
        }
        throw;
    }
    installFile(downloaded->path());
}

void install(const Source& source, const ProgressFn& progress, const std::filesystem::path& target,
             const QString& failureDetail,
             const std::function<void(const std::filesystem::path& downloaded)>& installFile)
{
    HttpRequest request;
    request.url = source.url;
    request.idleTimeout = source.idleTimeout;
    request.expect = source.expect;
    request.maximumBytes = source.maximumBytes;
    request.progress = progress;
    request.stop = currentStopToken();
    install(request, target, failureDetail, installFile);
}

std::filesystem::path supportFile(const std::string& name)
{
    const std::filesystem::path folder = supportFolder();
    try {
        ensurePrivateFolder(folder);
    } catch (const Error&) {
        // Reading then finds no file, and an install reports the write error.
    }
    return folder / name;
}

void requireReadable(std::int64_t bytes, std::int64_t largestRead)
{
    if (bytes > largestRead)
        throw FileStreamingError::invalidFormat(
            QStringLiteral("The file would install %1 MB, more than the %2 MB that are read back; it is not installed.")
                .arg((bytes + (1 << 20) - 1) >> 20)
                .arg(largestRead >> 20));
}

bool isInstalled(const std::filesystem::path& file)
{
    std::error_code ignored;
    return std::filesystem::exists(file, ignored);
}

Error translatedFailure(const HttpError& error)
{
    switch (error.kind()) {
    case HttpError::Kind::transport: return Error(formatText(t("net.transport"), {error.description()}));
    case HttpError::Kind::idle: return Error(t("net.idle"));
    case HttpError::Kind::shortBody: return Error(t("net.shortBody"));
    case HttpError::Kind::status:
    case HttpError::Kind::unexpectedBody:
    case HttpError::Kind::tooLarge:
    case HttpError::Kind::refused: break;
    }
    return Error(t("net.unexpected"));
}

} // namespace sorvid::ReferenceDownload
