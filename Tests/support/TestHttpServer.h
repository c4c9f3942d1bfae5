#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for download tests, running on a thread of its own so that a test
// may block in a download on its main thread; the thread is a plain one with an event loop, so that the
// thread checker sees how it starts, is called and ends. Each path answers as configured: a status, a body written
// in pieces of chosen sizes with pauses between them, an announced length that may lie, a redirect. Given a
// certificate and key (TestTls.h) it speaks HTTPS instead.

#include "platform/tasks/MainThreadPost.h"

#include <QByteArray>
#include <QEventLoop>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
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
        m_thread = std::thread([this, certificate, key] { serve(certificate, key); });
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_receiver != nullptr; });
    }
    ~TestHttpServer()
    {
        m_receiver->post([this] { m_loop->quit(); });
        m_thread.join();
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
            .arg(m_port);
    }
    int hits(const QByteArray& path) const
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_hits.find(path);
        return it == m_hits.end() ? 0 : it->second;
    }

private:
    /// The server's thread: its sockets and timers live here, in an event loop of its own, and end with it.
    void serve(const QSslCertificate& certificate, const QSslKey& key)
    {
        QEventLoop loop;
        CallReceiver receiver;
        std::unique_ptr<QTcpServer> server;
        if (m_secure) {
            auto secure = std::make_unique<QSslServer>();
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.setLocalCertificate(certificate);
            configuration.setPrivateKey(key);
            secure->setSslConfiguration(configuration);
            // A TLS connection is pending only once its handshake is done.
            QObject::connect(secure.get(), &QTcpServer::pendingConnectionAvailable, &receiver, [this] { accept(); });
            server = std::move(secure);
        } else {
            server = std::make_unique<QTcpServer>();
            QObject::connect(server.get(), &QTcpServer::newConnection, &receiver, [this] { accept(); });
        }
        server->listen(QHostAddress::LocalHost, 0);
        m_server = server.get();
        m_loop = &loop;
        {
            const std::lock_guard lock(m_mutex);
            m_port = server->serverPort();
            m_receiver = &receiver;
        }
        m_changed.notify_all();
        loop.exec();
    }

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
    std::thread m_thread;
    // Set on the server's thread before it reports itself ready, and read only there after that, except
    // the receiver, which is what other threads call it through.
    QTcpServer* m_server = nullptr;
    QEventLoop* m_loop = nullptr;
    CallReceiver* m_receiver = nullptr;
    quint16 m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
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
