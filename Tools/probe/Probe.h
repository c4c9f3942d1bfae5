#pragma once
// sorvid-probe: the development tool through which benchmarks and outside cross-checks reach the engines.
// It holds no logic of its own: each command calls what the windows call and prints one JSON value.
// A failure is its description on standard error and exit status 1.

#include <QJsonValue>
#include <QStringList>

#include <functional>

namespace sorvid::probe {

using Command = std::function<QJsonValue(const QStringList& arguments)>;

/// Registers a command under name; used by the static registrars of the command files.
bool registerCommand(const char* name, const char* usage, Command command);

/// Thrown by commands for wrong arguments.
struct UsageError {
    QString message;
};

} // namespace sorvid::probe

#define SORVID_PROBE_COMMAND(name, usage, function)                                                                    \
    static const bool registered_##function = ::sorvid::probe::registerCommand(name, usage, function)
