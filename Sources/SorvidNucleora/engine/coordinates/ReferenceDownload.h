#pragma once
// The reference install of every store: download (or take a chosen file), check it by parsing it with
// the store's own reader, and only then rename the result into place. Until that rename the installed
// file is untouched; a short body, an HTTP error, a web page or an unfinished gzip member is a failure.

#include "platform/http/HttpDownload.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace sorvid::ReferenceDownload {

/// Downloads request into a temporary file beside target and hands its path to installFile, which
/// parses it and writes what it keeps over target atomically (or throws, leaving target as it was).
/// The temporary file is removed afterwards, whatever happened. An HTTP status outside 200 to 299, a
/// short body, a body of the wrong kind or a too large one becomes FileStreamingError::invalidFormat
/// with failureDetail; a transport error and an idle server become translatedFailure(), a cancellation
/// passes through unchanged.
void install(const HttpRequest& request, const std::filesystem::path& target, const QString& failureDetail,
             const std::function<void(const std::filesystem::path& downloaded)>& installFile);

/// What a store fetches: the address, the idle time-out, the kind of body and its largest size.
struct Source {
    QUrl url;
    std::chrono::milliseconds idleTimeout;
    ExpectedBody expect;
    std::int64_t maximumBytes;
};

/// install() of a request for source, reporting progress and honouring the running job's stop token.
void install(const Source& source, const ProgressFn& progress, const std::filesystem::path& target,
             const QString& failureDetail,
             const std::function<void(const std::filesystem::path& downloaded)>& installFile);

/// The file of this name in the support folder, where stores keep what they install. The folder is
/// created where it is missing; a failure to create it is passed over, as the read or write that follows
/// reports it.
std::filesystem::path supportFile(const std::string& name);

/// Refuses what an install is about to write when its store would not read it back: more than
/// largestRead bytes, the very limit the store's reader takes. Throws FileStreamingError::invalidFormat,
/// so that the install stops before anything on disk changes.
void requireReadable(std::int64_t bytes, std::int64_t largestRead);

/// Whether the file exists; an error asking counts as no.
bool isInstalled(const std::filesystem::path& file);

/// The failure of a transfer in the user's language: the network layer words its errors in English
/// (and a broken connection in the system's words), while the reference windows speak the user's.
Error translatedFailure(const HttpError& error);

} // namespace sorvid::ReferenceDownload
