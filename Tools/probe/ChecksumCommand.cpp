// checksum FILE: the SHA-256 of a file as the detail view computes it.

#include "Probe.h"
#include "engine/foundation/FileChecksum.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

#include <QJsonObject>

#include <system_error>

namespace sorvid::probe {

static QJsonValue checksumCommand(const QStringList& arguments)
{
    if (arguments.size() != 1)
        throw UsageError{QStringLiteral("one file")};
    const auto file = toPath(arguments[0]);
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    const auto digest = FileChecksum::sha256(file, error ? 1 : std::int64_t(size));
    if (!digest)
        throw Error(QStringLiteral("Cannot read ") + arguments[0]);
    return QJsonObject{{QStringLiteral("sha256"), *digest}};
}

SORVID_PROBE_COMMAND("checksum", "FILE", checksumCommand);

} // namespace sorvid::probe
