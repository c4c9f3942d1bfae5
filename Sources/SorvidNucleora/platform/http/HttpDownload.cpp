#include "platform/http/HttpDownload.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/TemporaryFiles.h"
#include "platform/folders/AppFolders.h"

#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>

namespace sorvid {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string downloadPrefix = ".download-";
const std::string downloadSuffix = ".part";

/// More hops than any publisher of reference data uses; a loop ends here.
constexpr int maximumRedirects = 10;
/// How often a running transfer looks at its stop tokens.
constexpr auto stopPollInterval = 50ms;
/// Bytes looked at to tell an HTML page or the wrong kind of file before any byte is handed on.
constexpr qsizetype sniffBytes = 512;
/// Smallest change of the reported fraction.
constexpr double progressStep = 0.005;

bool isLoopback(const QUrl& url)
{
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool looksLikeHtml(const QByteArray& head)
{
    qsizetype i = 0;
    if (head.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n'))
        ++i;
    const QByteArray start = head.mid(i, 16).toLower();
    return start.startsWith("<!doctype html") || start.startsWith("<html") || start.startsWith("<head")
        || start.startsWith("<body");
}

/// The reason to refuse a body from its first bytes and its content type, or nothing.
std::optional<QString> refusal(ExpectedBody expect, const QByteArray& head, const QString& contentType)
{
    if (expect == ExpectedBody::any)
        return std::nullopt;
    const bool html = contentType.startsWith(QLatin1String("text/html"), Qt::CaseInsensitive) || looksLikeHtml(head);
    if (html)
        return QStringLiteral("The server sent a web page instead of the data.");
    if (expect == ExpectedBody::gzip && !head.startsWith("\x1F\x8B"))
        return QStringLiteral("The server did not send a gzip file.");
    if (expect == ExpectedBody::zip && !head.startsWith("PK"))
        return QStringLiteral("The server did not send a ZIP file.");
    return std::nullopt;
}

bool stopped(const HttpRequest& request)
{
    return request.stop.stop_requested() || jobCancelled();
}

} // namespace

HttpError::HttpError(Kind kind, int httpStatus, const QString& description)
    : Error(description)
    , m_kind(kind)
    , m_status(httpStatus)
{
}

void fetch(const HttpRequest& request, const std::function<void(std::string_view chunk)>& onChunk)
{
    const QUrl& url = request.url;
    const bool secure = url.scheme() == QLatin1String("https");
    if (!url.isValid() || !(secure || (url.scheme() == QLatin1String("http") && isLoopback(url))))
        throw HttpError(HttpError::Kind::refused, 0,
                        QStringLiteral("Refusing to download from %1").arg(url.toDisplayString()));
    if (stopped(request))
        throw TaskCancelled();

    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkRequest networkRequest(url);
    networkRequest.setMaximumRedirectsAllowed(maximumRedirects);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Asking for the body as it is keeps Qt from inflating it behind our back, so that the received bytes
    // can be held against Content-Length.
    networkRequest.setRawHeader("Accept-Encoding", "identity");
    networkRequest.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("SorvidNucleora/" SORVID_VERSION));

    std::unique_ptr<QNetworkReply> reply(manager.get(networkRequest));

    std::exception_ptr failure;
    std::int64_t received = 0;
    std::int64_t expected = -1;
    double lastReport = 0;
    bool started = false;
    bool judged = false;
    QString contentType;
    QByteArray head;

    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(request.idleTimeout);
    QTimer poll;
    poll.setInterval(stopPollInterval);

    auto fail = [&](std::exception_ptr error) {
        if (!failure)
            failure = std::move(error);
        reply->abort();
    };
    auto statusOf = [&] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
    auto statusError = [&](int status) {
        return HttpError(HttpError::Kind::status, status, QStringLiteral("Download failed (HTTP %1).").arg(status));
    };
    auto deliver = [&](const QByteArray& bytes) {
        if (!judged) {
            head.append(bytes);
            if (head.size() < sniffBytes)
                return;
            judged = true;
            if (auto reason = refusal(request.expect, head, contentType))
                throw HttpError(HttpError::Kind::unexpectedBody, statusOf(), *reason);
            onChunk(std::string_view(head.constData(), std::size_t(head.size())));
            head.clear();
            return;
        }
        if (!bytes.isEmpty())
            onChunk(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    };
    auto begin = [&]() {
        started = true;
        const int status = statusOf();
        if (status < 200 || status > 299)
            throw statusError(status);
        contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            expected = length.toLongLong();
        if (expected > request.maximumBytes)
            throw HttpError(HttpError::Kind::tooLarge, status, QStringLiteral("The download is too large."));
    };
    auto take = [&]() {
        if (!started)
            begin();
        const QByteArray data = reply->readAll();
        received += data.size();
        if (received > request.maximumBytes)
            throw HttpError(HttpError::Kind::tooLarge, statusOf(), QStringLiteral("The download is too large."));
        deliver(data);
        if (request.progress && expected > 0) {
            const double fraction = double(received) / double(expected);
            if (fraction - lastReport >= progressStep) {
                lastReport = fraction;
                request.progress(fraction);
            }
        }
    };

    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        if (failure) {
            reply->readAll();
            return;
        }
        idle.start();
        try {
            take();
        } catch (...) {
            fail(std::current_exception());
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] { idle.start(); });
    QObject::connect(reply.get(), &QNetworkReply::redirected, &loop, [&] { idle.start(); });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, [&] { loop.quit(); });
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        fail(std::make_exception_ptr(HttpError(HttpError::Kind::idle, 0,
                                               QStringLiteral("The server sent nothing for %1 seconds.")
                                                   .arg((request.idleTimeout.count() + 999) / 1000))));
    });
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (stopped(request))
            fail(std::make_exception_ptr(TaskCancelled()));
    });

    idle.start();
    poll.start();
    if (!reply->isFinished())
        loop.exec();
    idle.stop();
    poll.stop();

    if (failure)
        std::rethrow_exception(failure);
    const int status = statusOf();
    if (reply->error() != QNetworkReply::NoError) {
        if (status != 0 && (status < 200 || status > 299))
            throw statusError(status);
        // A server that closes before the announced end is a cut body, whatever Qt calls it.
        if (started && expected >= 0 && received + reply->bytesAvailable() < expected)
            throw HttpError(HttpError::Kind::shortBody, status,
                            QStringLiteral("The download ended after %1 of %2 bytes.")
                                .arg(received + reply->bytesAvailable())
                                .arg(expected));
        throw HttpError(HttpError::Kind::transport, status, reply->errorString());
    }
    take();
    if (!judged) {
        judged = true;
        if (auto reason = refusal(request.expect, head, contentType))
            throw HttpError(HttpError::Kind::unexpectedBody, status, *reason);
        if (!head.isEmpty())
            onChunk(std::string_view(head.constData(), std::size_t(head.size())));
    }
    if (expected >= 0 && received != expected)
        throw HttpError(HttpError::Kind::shortBody, status,
                        QStringLiteral("The download ended after %1 of %2 bytes.").arg(received).arg(expected));
    if (request.progress)
        request.progress(1.0);
}

DownloadedFile::~DownloadedFile()
{
    if (!m_path.empty()) {
        std::error_code ec;
        fs::remove(m_path, ec);
    }
}

void DownloadedFile::moveTo(const fs::path& target)
{
    replaceFile(m_path, target);
    m_path.clear();
}

DownloadedFile downloadToFolder(const HttpRequest& request, const fs::path& folder)
{
    // The parts of downloads killed on the way are removed here; a running one holds its part locked.
    removeAbandonedTemporaries(folder, downloadPrefix, downloadSuffix);
    fs::path part;
    const int fd = createTemporaryFile(folder, downloadPrefix, downloadSuffix, part);
    if (fd < 0)
        throw Error(QStringLiteral("Cannot write a download into %1: %2")
                        .arg(toQString(folder), QString::fromUtf8(std::strerror(errno))));
    DownloadedFile result(part);
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Error(QStringLiteral("Cannot write a download into %1: %2").arg(toQString(folder), file.errorString()));
    }
    fetch(request, [&](std::string_view chunk) {
        if (file.write(chunk.data(), qint64(chunk.size())) != qint64(chunk.size()))
            throw Error(QStringLiteral("Cannot write the download: %1").arg(file.errorString()));
    });
    if (!file.flush())
        throw Error(QStringLiteral("Cannot write the download: %1").arg(file.errorString()));
    file.close();
    return result;
}

} // namespace sorvid
