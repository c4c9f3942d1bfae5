#include "engine/coordinates/ReferenceDownload.h"

#include "engine/foundation/FileStreamingError.h"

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
        case HttpError::Kind::idle: throw;
        }
        throw;
    }
    installFile(downloaded->path());
}

} // namespace sorvid::ReferenceDownload
