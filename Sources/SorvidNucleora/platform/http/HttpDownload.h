#pragma once
// Downloads over HTTP(S) for the reference packages. Each call blocks its (background) thread and runs
// a private event loop with a network manager of its own, so it may be called from any thread but must
// not be called on the main thread of the application. Redirects are followed, but never from HTTPS to
// plain HTTP; plain HTTP is accepted only for hosts on this machine (the tests' server).
//
// A body counts only when it is complete: an HTTP error status, fewer bytes than the announced
// Content-Length, an idle connection, or an HTML page where data was expected is an HttpError, and a
// stop of the request's stop token (or of the running job's) ends the call with TaskCancelled.

#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Error.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string_view>

namespace sorvid {

/// What the caller expects the body to be; a body that plainly is something else is refused before any
/// of it is handed on.
enum class ExpectedBody {
    any,
    gzip, ///< begins with the gzip magic 1F 8B
    zip, ///< begins with "PK"
    table, ///< text, but not an HTML page
};

struct HttpRequest {
    QUrl url;
    /// Longest time without a byte arriving before the transfer is given up. Qt sets no such limit.
    std::chrono::milliseconds idleTimeout = std::chrono::seconds(120);
    ExpectedBody expect = ExpectedBody::any;
    /// Largest body accepted, in bytes; a longer one fails as too large.
    std::int64_t maximumBytes = std::int64_t(8) << 30;
    /// Fractions from 0 to 1 of the announced length, in steps of at least 0.005, and 1 at the end.
    ProgressFn progress;
    /// An explicit cancel; the running job's stop token is honoured as well.
    std::stop_token stop;
};

class HttpError : public Error {
public:
    enum class Kind {
        status, ///< the server answered with a status outside 200 to 299 (httpStatus)
        transport, ///< no connection, TLS or protocol failure (the description is the system's)
        idle, ///< nothing arrived for the idle time-out
        shortBody, ///< fewer bytes than announced
        unexpectedBody, ///< an HTML page, or not the expected kind of data
        tooLarge, ///< longer than maximumBytes
        refused, ///< an address the layer does not fetch from (plain HTTP to another machine)
    };
    HttpError(Kind kind, int httpStatus, const QString& description);
    Kind kind() const { return m_kind; }
    /// The final HTTP status; 0 when there was no HTTP response.
    int httpStatus() const { return m_status; }

private:
    Kind m_kind;
    int m_status;
};

/// Streams the body to onChunk as it arrives (chunks of any size, in order, on the calling thread). An
/// exception from onChunk ends the transfer and is rethrown unchanged. Returns after the whole body
/// passed all checks.
void fetch(const HttpRequest& request, const std::function<void(std::string_view chunk)>& onChunk);

/// A downloaded file that is removed when the object goes, unless it was moved away.
class DownloadedFile {
public:
    explicit DownloadedFile(std::filesystem::path path)
        : m_path(std::move(path))
    {
    }
    ~DownloadedFile();
    DownloadedFile(DownloadedFile&& other) noexcept
        : m_path(std::exchange(other.m_path, {}))
    {
    }
    DownloadedFile(const DownloadedFile&) = delete;
    DownloadedFile& operator=(const DownloadedFile&) = delete;
    DownloadedFile& operator=(DownloadedFile&&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    /// Renames the file over target (same folder, one step) and gives up its ownership.
    void moveTo(const std::filesystem::path& target);

private:
    std::filesystem::path m_path;
};

/// Downloads the whole body into a new file in folder (beside the file it will replace, so that the
/// final rename stays on one file system). On any failure the partial file is removed and nothing else
/// in folder is touched.
DownloadedFile downloadToFolder(const HttpRequest& request, const std::filesystem::path& folder);

} // namespace sorvid
