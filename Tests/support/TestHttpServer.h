#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for download tests, running on a thread of its own so that a test
// may block in a download on its main thread. Each path answers as configured: a status, a body written
// in pieces of chosen sizes with pauses between them, an announced length that may lie, a redirect. Given a
// certificate and key (TestTls.h) it speaks HTTPS instead.

#include <QByteArray>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace sorvid::test {

struct HttpFixtureResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/octet-stream";
    /// Written as Content-Length; the body's size when absent. A larger value makes a cut body.
    std::optional<qint64> announcedLength;
    bool announceLength = true;
    /// The body is written in pieces of these sizes, repeated; all at once when empty.
    std::vector<int> pieces;
    /// Pause before each piece.
    std::chrono::milliseconds pause{0};
    /// For 3xx answers.
    QByteArray location;
};

class TestHttpServer {
public:
    TestHttpServer()
        : TestHttpServer(QSslCertificate(), QSslKey())
    {
    }
    TestHttpServer(const QSslCertificate& certificate, const QSslKey& key)
        : m_secure(!certificate.isNull())
    {
        m_thread.start();
        m_context = new QObject;
        m_context->moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            m_context,
            [this, certificate, key] {
                if (m_secure) {
                    auto* server = new QSslServer(m_context);
                    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
                    configuration.setLocalCertificate(certificate);
                    configuration.setPrivateKey(key);
                    server->setSslConfiguration(configuration);
                    m_server = server;
                } else {
                    m_server = new QTcpServer(m_context);
                }
                m_server->listen(QHostAddress::LocalHost, 0);
                // A TLS connection is pending only once its handshake is done.
                if (m_secure)
                    QObject::connect(m_server, &QTcpServer::pendingConnectionAvailable, m_context,
                                     [this] { accept(); });
                else
                    QObject::connect(m_server, &QTcpServer::newConnection, m_context, [this] { accept(); });
            },
            Qt::BlockingQueuedConnection);
    }
    ~TestHttpServer()
    {
        QMetaObject::invokeMethod(
            m_context, [this] { delete m_context; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    void route(const QByteArray& path, HttpFixtureResponse response)
    {
        std::lock_guard lock(m_mutex);
        m_routes[path] = std::move(response);
    }
    /// "http://127.0.0.1:PORT", or https for a secure server.
    QString base() const
    {
        return QStringLiteral("%1://127.0.0.1:%2")
            .arg(m_secure ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(m_server->serverPort());
    }
    int hits(const QByteArray& path) const
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_hits.find(path);
        return it == m_hits.end() ? 0 : it->second;
    }

private:
    void accept()
    {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            auto request = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                request->append(socket->readAll());
                const qsizetype end = request->indexOf("\r\n\r\n");
                if (end < 0 || request->isEmpty())
                    return;
                const QList<QByteArray> words = request->left(request->indexOf("\r\n")).split(' ');
                request->clear();
                answer(socket, words.size() > 1 ? words[1] : QByteArray("/"));
            });
        }
    }

    void answer(QTcpSocket* socket, const QByteArray& path)
    {
        HttpFixtureResponse response;
        {
            std::lock_guard lock(m_mutex);
            ++m_hits[path];
            const auto it = m_routes.find(path);
            if (it == m_routes.end()) {
                response.status = 404;
                response.body = "not found";
            } else {
                response = it->second;
            }
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Fixture\r\n";
        head += "Content-Type: " + response.contentType + "\r\n";
        if (response.announceLength)
            head += "Content-Length: " + QByteArray::number(response.announcedLength.value_or(response.body.size()))
                  + "\r\n";
        if (!response.location.isEmpty())
            head += "Location: " + response.location + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head);
        if (response.pieces.empty() && response.pause.count() == 0) {
            socket->write(response.body);
            socket->disconnectFromHost();
            return;
        }
        auto offset = std::make_shared<qsizetype>(0);
        auto index = std::make_shared<std::size_t>(0);
        auto* timer = new QTimer(socket);
        timer->setInterval(response.pause);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, response, offset, index] {
            const int size = response.pieces.empty() ? int(response.body.size())
                                                     : response.pieces[(*index)++ % response.pieces.size()];
            socket->write(response.body.mid(*offset, size));
            *offset += size;
            if (*offset >= response.body.size()) {
                timer->stop();
                socket->disconnectFromHost();
            }
        });
        timer->start();
    }

    bool m_secure = false;
    QThread m_thread;
    QObject* m_context = nullptr;
    QTcpServer* m_server = nullptr;
    mutable std::mutex m_mutex;
    std::map<QByteArray, HttpFixtureResponse> m_routes;
    std::map<QByteArray, int> m_hits;
};

/// Points every reference host at server for the lifetime of the scope.
class ReferenceHostsOverride {
public:
    explicit ReferenceHostsOverride(const TestHttpServer& server)
    {
        qputenv("SORVID_REFERENCE_BASE_URL", server.base().toUtf8());
    }
    ~ReferenceHostsOverride() { qunsetenv("SORVID_REFERENCE_BASE_URL"); }
};

} // namespace sorvid::test
