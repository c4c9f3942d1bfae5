#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace sorvid::test {

namespace fs = std::filesystem;

TempDir::TempDir()
{
    const char* base = std::getenv("SORVID_TEST_HOME");
    m_path =
        fs::path(base ? base : "/tmp") / ("t-" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString());
    fs::create_directories(m_path);
}

TempDir::~TempDir()
{
    std::error_code ec;
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

void writeBytes(const fs::path& path, const QByteArray& bytes)
{
    fs::create_directories(path.parent_path());
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file " + path.string());
}

void writeFile(const fs::path& path, std::string_view text)
{
    writeBytes(path, QByteArray(text.data(), qsizetype(text.size())));
}

QByteArray readFile(const fs::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read test file " + path.string());
    return file.readAll();
}

std::map<std::string, QByteArray> checksums(const fs::path& folder)
{
    std::map<std::string, QByteArray> sums;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        sums[entry.path().string()] = entry.is_regular_file()
                                        ? QCryptographicHash::hash(readFile(entry.path()), QCryptographicHash::Sha256)
                                        : QByteArray("folder");
    return sums;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

bool haveTool(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool inContinuousIntegration()
{
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

ToolResult runTool(const QString& program, const QStringList& arguments, std::chrono::milliseconds timeout)
{
    // Started with posix_spawn rather than QProcess: the thread checker follows a spawned child, while
    // after QProcess's own way of starting one it no longer sees the locks of the thread that started it.
    ToolResult result;
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return result;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    const QByteArray name = QFile::encodeName(program);
    std::vector<QByteArray> texts{name};
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, name.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool timedOut = false;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    QByteArray* sinks[2] = {&result.out, &result.err};
    int reading = spawned == 0 ? 2 : 0;
    while (reading > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        if (poll(fds, 2, int(std::min<std::int64_t>(left.count(), 1000))) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[65536];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, qsizetype(got));
            } else if (got == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --reading;
            }
        }
    }
    for (const pollfd& fd : fds)
        if (fd.fd >= 0)
            close(fd.fd);
    if (spawned != 0)
        return result;
    if (timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (timedOut)
        return ToolResult{};
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::optional<fs::path> publishedData()
{
    const char* named = std::getenv("SORVID_PUBLISHED_DATA");
    fs::path folder = named && *named ? fs::path(named) : fs::path(SORVID_PUBLISHED_DATA_DEFAULT);
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return folder;
    return std::nullopt;
}

std::optional<fs::path> exampleTrees()
{
    const fs::path folder = fs::path(SORVID_SOURCE_DIR) / "build" / "examples" / "trees";
    std::error_code ec;
    if (fs::exists(folder / "sample.ged", ec) && fs::exists(folder / "example.gramps", ec))
        return folder;
    return std::nullopt;
}

fs::path toolsDir()
{
    return fs::path(SORVID_TEST_TOOLS_DIR);
}

ToolResult writeSampleFamily(const fs::path& folder, int seed, const char* size)
{
    QStringList arguments{QStringLiteral("--seed"), QString::number(seed)};
    if (size)
        arguments << QStringLiteral("--size") << QString::fromLatin1(size);
    arguments << QStringLiteral("--out") << QString::fromStdString(folder.string());
    return runTool(QString::fromStdString((toolsDir() / "sorvid-sample").string()), arguments);
}

} // namespace sorvid::test
