#include "SorvidSupport/CommandRunner.h"

#include <QUuid>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace sorvid::CommandRunner {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto pollInterval = std::chrono::milliseconds(20);
/// How long a child may take to end after SIGTERM before it is sent SIGKILL.
constexpr auto terminateGrace = std::chrono::seconds(1);
/// Longest time limit honoured; larger ones (and infinity) are cut to it so the deadline stays finite.
constexpr double longestTimeoutSeconds = 1e7;

[[noreturn]] void throwErrno(int error, const std::string& what)
{
    throw std::system_error(error, std::generic_category(), what);
}

fs::path temporaryFolder()
{
    const char* value = std::getenv("TMPDIR");
    return fs::path(value && *value ? value : "/tmp");
}

/// The per-call folder; removed with its files when the call ends, errors ignored.
class ScratchFolder {
public:
    ScratchFolder()
    {
        const fs::path parent = temporaryFolder();
        fs::create_directories(parent);
        const QString name =
            QStringLiteral("SorvidCommand-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        m_path = parent / name.toStdString();
        // mkdir fails when anything stands there already, so a planted folder or link is never used.
        if (::mkdir(m_path.c_str(), S_IRWXU) != 0)
            throwErrno(errno, "Cannot create " + m_path.string());
        ::chmod(m_path.c_str(), S_IRWXU); // exactly 0700 whatever the umask
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

class FileHandle {
public:
    explicit FileHandle(int fd)
        : m_fd(fd)
    {
    }
    ~FileHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

int openForWriting(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throwErrno(errno, "Cannot open " + path.string());
    return fd;
}

QByteArray readAll(const fs::path& path)
{
    FileHandle file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.fd() < 0)
        throwErrno(errno, "Cannot read " + path.string());
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throwErrno(errno, "Cannot read " + path.string());
        }
        if (got == 0)
            return bytes;
        bytes.append(buffer, got);
    }
}

/// A launched child. Until reaped, its process identifier also names its process group, so signals to
/// the group cannot reach a stranger. The destructor kills and reaps a child that is still there, so no
/// way out of run() leaves one behind.
class Child {
public:
    explicit Child(pid_t pid)
        : m_pid(pid)
    {
    }
    ~Child()
    {
        if (!m_reaped) {
            signalGroup(SIGKILL);
            reap();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    /// True once the child has ended; it stays a zombie until reap().
    bool hasExited()
    {
        if (m_reaped)
            return true;
        siginfo_t info{};
        for (;;) {
            if (::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0)
                return info.si_pid != 0;
            if (errno != EINTR)
                return true; // ECHILD: somebody else reaped it; there is nothing left to wait for
        }
    }

    void signalGroup(int signal) { ::kill(-m_pid, signal); }

    /// Waits for the child to end and returns its exit code or the number of the signal that ended it.
    std::int32_t reap()
    {
        int status = 0;
        pid_t got;
        do
            got = ::waitpid(m_pid, &status, 0);
        while (got < 0 && errno == EINTR);
        m_reaped = true;
        if (got < 0)
            return -1;
        if (WIFEXITED(status))
            return WEXITSTATUS(status);
        if (WIFSIGNALED(status))
            return WTERMSIG(status);
        return status;
    }

private:
    pid_t m_pid;
    bool m_reaped = false;
};

class SpawnSettings {
public:
    SpawnSettings(int outFd, int errFd)
    {
        ::posix_spawn_file_actions_init(&m_actions);
        ::posix_spawnattr_init(&m_attributes);
        ::posix_spawn_file_actions_addopen(&m_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_adddup2(&m_actions, outFd, STDOUT_FILENO);
        ::posix_spawn_file_actions_adddup2(&m_actions, errFd, STDERR_FILENO);
        // The child starts with no blocked and no ignored signals whatever this thread has set up, so that
        // SIGTERM reaches it; and in a group of its own, so that the group can be stopped as one.
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        ::posix_spawnattr_setsigmask(&m_attributes, &none);
        ::posix_spawnattr_setsigdefault(&m_attributes, &all);
        ::posix_spawnattr_setpgroup(&m_attributes, 0);
        ::posix_spawnattr_setflags(&m_attributes,
                                   POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    }
    ~SpawnSettings()
    {
        ::posix_spawnattr_destroy(&m_attributes);
        ::posix_spawn_file_actions_destroy(&m_actions);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    const posix_spawn_file_actions_t* actions() const { return &m_actions; }
    const posix_spawnattr_t* attributes() const { return &m_attributes; }

private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

Clock::time_point deadlineAfter(double seconds)
{
    const Clock::time_point now = Clock::now();
    if (!(seconds > 0)) // also NaN
        return now;
    const std::chrono::duration<double> limit(std::min(seconds, longestTimeoutSeconds));
    return now + std::chrono::duration_cast<Clock::duration>(limit);
}

QString lastPathComponent(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace

Failure::Failure(Kind kind, const QString& programName)
    : std::runtime_error((programName + QStringLiteral(" did not finish in time.")).toStdString())
    , m_kind(kind)
    , m_programName(programName)
{
}

QString Failure::description() const
{
    return m_programName + QStringLiteral(" did not finish in time.");
}

Cancelled::Cancelled()
    : std::runtime_error("Cancelled")
{
}

CommandResult run(const QString& executable, const QStringList& arguments, double timeoutSeconds, std::stop_token stop)
{
    if (stop.stop_requested())
        throw Cancelled();

    // Declared in this order so that they are released in the reverse one: child, handles, folder.
    ScratchFolder scratch;
    const fs::path outPath = scratch.path() / "stdout";
    const fs::path errPath = scratch.path() / "stderr";
    FileHandle out(openForWriting(outPath));
    FileHandle err(openForWriting(errPath));

    const std::string program = executable.toStdString();
    std::vector<std::string> texts;
    texts.reserve(std::size_t(arguments.size()) + 1);
    texts.push_back(program);
    for (const QString& argument : arguments)
        texts.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    {
        SpawnSettings settings(out.fd(), err.fd());
        const int error =
            ::posix_spawn(&pid, program.c_str(), settings.actions(), settings.attributes(), argv.data(), environ);
        if (error != 0)
            throwErrno(error, "Cannot start " + program);
    }
    Child child(pid);
    const Clock::time_point deadline = deadlineAfter(timeoutSeconds);

    bool forced = false;
    while (!child.hasExited()) {
        if (stop.stop_requested() || Clock::now() >= deadline) {
            forced = true;
            break;
        }
        std::this_thread::sleep_for(pollInterval);
    }

    if (forced) {
        child.signalGroup(SIGTERM);
        const Clock::time_point killAt = Clock::now() + terminateGrace;
        while (!child.hasExited() && Clock::now() < killAt)
            std::this_thread::sleep_for(pollInterval);
        // Also sent when the child heeded SIGTERM: programs it started end with it. The unreaped child
        // keeps the group's number from being reused.
        child.signalGroup(SIGKILL);
        child.reap();
        if (stop.stop_requested())
            throw Cancelled();
        throw Failure::timedOut(lastPathComponent(executable));
    }

    CommandResult result;
    result.status = child.reap();
    result.standardOutput = readAll(outPath);
    result.standardError = readAll(errPath);
    return result;
}

} // namespace sorvid::CommandRunner
