#include "engine/coordinates/StreamingDownload.h"

#include "engine/coordinates/ReferenceDownload.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/http/HttpDownload.h"

namespace sorvid::StreamingDownload {

void lines(const QUrl& url, bool gzip, const ProgressFn& progress, const GzipLineSplitter::LineHandler& onLine)
{
    GzipLineSplitter splitter(gzip, onLine);
    HttpRequest request;
    request.url = url;
    request.idleTimeout = idleTimeout;
    request.expect = gzip ? ExpectedBody::gzip : ExpectedBody::table;
    request.progress = progress;
    try {
        fetch(request, [&](std::string_view chunk) { splitter.feed(chunk); });
    } catch (const HttpError& error) {
        if (error.kind() == HttpError::Kind::status)
            throw FileStreamingError::invalidFormat(
                QStringLiteral("Download failed (HTTP %1).").arg(error.httpStatus()));
        throw ReferenceDownload::translatedFailure(error);
    }
    splitter.finish();
}

} // namespace sorvid::StreamingDownload
