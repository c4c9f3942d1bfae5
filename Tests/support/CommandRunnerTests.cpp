#include "SorvidSupport/CommandRunner.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

using namespace sorvid;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const QString shell = QStringLiteral("/bin/sh");

CommandResult sh(const char* script, double timeout = 30, std::stop_token stop = {})
{
    return CommandRunner::run(shell, {QStringLiteral("-c"), QString::fromUtf8(script)}, timeout, stop);
}

/// Scratch folders left in the temporary folder (each test process has a private one).
int scratchFolders()
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator(std::getenv("TMPDIR")))
        if (entry.path().filename().string().starts_with("SorvidCommand-"))
            ++count;
    return count;
}

/// True once pid is gone or only a zombie waiting for its new parent.
bool processGone(long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

long readPid(const fs::path& file)
{
    return std::stol(test::readFile(file).trimmed().toStdString());
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

TEST(CommandRunner, OutputStatusAndArgumentsAsGiven)
{
    const CommandResult result = sh("printf 'to out'; printf 'to err' >&2; exit 3");
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.standardOutput, QByteArray("to out"));
    EXPECT_EQ(result.standardError, QByteArray("to err"));

    // No shell in between: blanks, globs and variables reach the program untouched.
    const CommandResult echo = CommandRunner::run(
        QStringLiteral("/bin/echo"), {QStringLiteral("a b"), QStringLiteral("*"), QStringLiteral("$HOME")}, 30);
    EXPECT_EQ(echo.status, 0);
    EXPECT_EQ(echo.standardOutput, QByteArray("a b * $HOME\n"));

    // Standard input is the null device: cat ends at once.
    const CommandResult cat = CommandRunner::run(QStringLiteral("/bin/cat"), {}, 5);
    EXPECT_EQ(cat.status, 0);
    EXPECT_TRUE(cat.standardOutput.isEmpty());

    // Death by a signal is a result carrying the signal number, not an error.
    EXPECT_EQ(sh("kill -KILL $$").status, SIGKILL);
    EXPECT_EQ(scratchFolders(), 0);
}

TEST(CommandRunner, ScratchFolderIsPrivateAndOwnPerCall)
{
    const char* script = "d=$(dirname \"$(readlink /proc/$$/fd/1)\"); stat -c '%a' \"$d\" >&2; echo \"$d\"; "
                         "sleep 0.3";
    CommandResult first;
    std::thread other([&] { first = sh(script); });
    const CommandResult second = sh(script);
    other.join();
    EXPECT_EQ(first.standardError, QByteArray("700\n"));
    EXPECT_EQ(second.standardError, QByteArray("700\n"));
    EXPECT_TRUE(first.standardOutput.contains("/SorvidCommand-"));
    EXPECT_NE(first.standardOutput, second.standardOutput);
    EXPECT_EQ(scratchFolders(), 0);
}

TEST(CommandRunner, TimeLimitTerminatesThenKills)
{
    test::TempDir dir;
    const auto pidFile = dir / "pid";

    // A program that heeds SIGTERM ends at the limit.
    auto start = Clock::now();
    try {
        sh("sleep 30", 0.2);
        FAIL() << "no time-out";
    } catch (const CommandRunner::Failure& failure) {
        EXPECT_EQ(failure.kind(), CommandRunner::Failure::Kind::timedOut);
        EXPECT_EQ(failure.description(), QStringLiteral("sh did not finish in time."));
    }
    EXPECT_LT(secondsSince(start), 1.0);

    // One that ignores it (and its own child, which inherits that) is killed a second later.
    const std::string script = "trap '' TERM; echo $$ > '" + pidFile.string() + "'; sleep 30";
    start = Clock::now();
    EXPECT_THROW(sh(script.c_str(), 0.3), CommandRunner::Failure);
    const double took = secondsSince(start);
    EXPECT_GE(took, 1.25);
    EXPECT_LT(took, 3.0);
    EXPECT_TRUE(processGone(readPid(pidFile)));

    // A limit of zero or less stops a running program at the first look.
    for (double limit : {0.0, -1.0}) {
        start = Clock::now();
        EXPECT_THROW(sh("sleep 5", limit), CommandRunner::Failure);
        EXPECT_LT(secondsSince(start), 1.5);
    }
    EXPECT_EQ(scratchFolders(), 0);
}

TEST(CommandRunner, CancellationStopsTheWholeGroup)
{
    test::TempDir dir;
    const auto pidFile = dir / "pid";
    std::stop_source source;
    std::thread canceller([&] {
        // Not test::waitUntil: that one serves main-thread events.
        for (int i = 0; i < 500 && !fs::exists(pidFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        source.request_stop();
    });
    const std::string script = "sleep 30 & echo $! > '" + pidFile.string() + ".tmp'; mv '" + pidFile.string()
                             + ".tmp' '" + pidFile.string() + "'; wait";
    const auto start = Clock::now();
    EXPECT_THROW(sh(script.c_str(), 60, source.get_token()), CommandRunner::Cancelled);
    canceller.join();
    EXPECT_LT(secondsSince(start), 5.0);
    // The program's own child went with it.
    EXPECT_TRUE(test::waitUntil([&] { return processGone(readPid(pidFile)); }, std::chrono::seconds(5)));

    // Already cancelled: nothing starts and nothing is created.
    EXPECT_THROW(sh("exit 0", 30, source.get_token()), CommandRunner::Cancelled);
    EXPECT_EQ(scratchFolders(), 0);
}

TEST(CommandRunner, MissingProgramIsALaunchError)
{
    try {
        CommandRunner::run(QStringLiteral("/nonexistent/tool"), {}, 5);
        FAIL() << "started a missing program";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
        EXPECT_NE(std::string(error.what()).find("/nonexistent/tool"), std::string::npos);
    }
    EXPECT_EQ(scratchFolders(), 0);
}
