#pragma once
// StreamingDownload hands every line of a (gunzipped) download to a callback while the bytes arrive, so
// that the largest reference files are never held whole, on disk or in memory. The call blocks its
// background thread; onLine and progress run on that thread.

#include "engine/coordinates/GzipLineSplitter.h"
#include "platform/tasks/Cancellation.h"

#include <QUrl>

#include <chrono>

namespace sorvid::StreamingDownload {

/// The idle time after which a silent server is given up, in seconds.
inline constexpr std::chrono::seconds idleTimeout{300};

/// Returns when the whole body was read, complete, and every line handed on. Throws
/// FileStreamingError::invalidFormat "Download failed (HTTP <code>)." for a status outside 200 to 299,
/// the splitter's errors (not gzip, a cut-off member, an absurd line), what onLine throws, the HTTP
/// layer's errors for a short body, an idle server or a web page, and TaskCancelled when the running job
/// is stopped.
void lines(const QUrl& url, bool gzip, const ProgressFn& progress, const GzipLineSplitter::LineHandler& onLine);

} // namespace sorvid::StreamingDownload
