#pragma once
// CommandRunner starts an external program the one way this system does: an absolute executable path and
// a list of arguments, passed as they are with no shell in between. Standard input is the null device;
// standard output and standard error go to two files in a private scratch folder (mode 0700) below the
// temporary folder, which are read whole after the child has ended and removed with the folder before
// run() returns. The child runs in a process group of its own, so that a forced stop also ends the
// programs it started. run() blocks its thread and polls every 20 ms; many calls may run at once.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>
#include <stop_token>

namespace sorvid {

struct CommandResult {
    /// The exit code of a child that exited, or the number of the signal that ended it.
    std::int32_t status = 0;
    QByteArray standardOutput;
    QByteArray standardError;
};

namespace CommandRunner {

/// The program ran past its time limit and was stopped.
class Failure : public std::runtime_error {
public:
    enum class Kind { timedOut };

    static Failure timedOut(const QString& programName) { return Failure(Kind::timedOut, programName); }

    Kind kind() const { return m_kind; }
    /// The last path component of the executable ("unzip" for "/usr/bin/unzip").
    const QString& programName() const { return m_programName; }
    /// The name followed by " did not finish in time.".
    QString description() const;

private:
    Failure(Kind kind, const QString& programName);

    Kind m_kind;
    QString m_programName;
};

/// The caller's stop token was triggered before or while the program ran.
class Cancelled : public std::runtime_error {
public:
    Cancelled();
};

/// Runs executable with arguments and returns its status and output once it has ended by itself. When
/// timeoutSeconds pass (a limit of zero or less stops it at once) or stop is triggered, the child's group
/// is sent SIGTERM, then SIGKILL one second later if the child is still there, and it is always reaped
/// before this throws Failure::timedOut or Cancelled. A non-zero status is no error. Scratch-folder and
/// file errors are thrown as std::filesystem::filesystem_error or std::system_error, a failed start as
/// std::system_error naming the executable.
CommandResult run(const QString& executable, const QStringList& arguments, double timeoutSeconds,
                  std::stop_token stop = {});

} // namespace CommandRunner

} // namespace sorvid
