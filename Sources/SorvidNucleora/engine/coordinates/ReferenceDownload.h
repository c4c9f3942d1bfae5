#pragma once
// The reference install of every store: download (or take a chosen file), check it by parsing it with
// the store's own reader, and only then rename the result into place. Until that rename the installed
// file is untouched; a short body, an HTTP error, a web page or an unfinished gzip member is a failure.

#include "platform/http/HttpDownload.h"

#include <QString>

#include <filesystem>
#include <functional>

namespace sorvid::ReferenceDownload {

/// Downloads request into a temporary file beside target and hands its path to installFile, which
/// parses it and writes what it keeps over target atomically (or throws, leaving target as it was).
/// The temporary file is removed afterwards, whatever happened. An HTTP status outside 200 to 299, a
/// short body, a body of the wrong kind or a too large one becomes FileStreamingError::invalidFormat
/// with failureDetail; a transport error and an idle server become translatedFailure(), a cancellation
/// passes through unchanged.
void install(const HttpRequest& request, const std::filesystem::path& target, const QString& failureDetail,
             const std::function<void(const std::filesystem::path& downloaded)>& installFile);

/// The failure of a transfer in the user's language: the network layer words its errors in English
/// (and a broken connection in the system's words), while the reference windows speak the user's.
Error translatedFailure(const HttpError& error);

} // namespace sorvid::ReferenceDownload
