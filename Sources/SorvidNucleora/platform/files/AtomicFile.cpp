#include "platform/files/AtomicFile.h"

#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace sorvid {

namespace fs = std::filesystem;

void writeFileAtomically(const fs::path& path, const QByteArray& bytes)
{
    QSaveFile file(toQString(path));
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Cannot write %1: %2").arg(toQString(path.filename()), file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Error(QStringLiteral("Cannot write %1: %2").arg(toQString(path.filename()), reason));
    }
    // commit() flushes and fsyncs before the rename; its result is the only proof that the data is there.
    if (!file.commit())
        throw Error(QStringLiteral("Cannot save %1: %2").arg(toQString(path.filename()), file.errorString()));
}

std::optional<QByteArray> readWholeFile(const fs::path& path, std::int64_t maxBytes)
{
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found)
        return std::nullopt;
    QFile file(toQString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read %1: %2").arg(toQString(path.filename()), file.errorString()));
    if (file.size() > maxBytes)
        throw Error(QStringLiteral("Cannot read %1: the file is too large").arg(toQString(path.filename())));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Cannot read %1: %2").arg(toQString(path.filename()), file.errorString()));
    return bytes;
}

void replaceFile(const fs::path& from, const fs::path& to)
{
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        const int error = errno;
        throw Error(QStringLiteral("Cannot move %1 into place: %2")
                        .arg(toQString(to.filename()), QString::fromUtf8(std::strerror(error))));
    }
}

void removeFileIfExists(const fs::path& path)
{
    std::error_code ec;
    fs::remove(path, ec);
    if (ec)
        throw Error(QStringLiteral("Cannot delete %1: %2")
                        .arg(toQString(path.filename()), QString::fromStdString(ec.message())));
}

} // namespace sorvid
