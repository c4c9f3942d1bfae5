#include "engine/update/UpdateFeedReading.h"

#include "platform/tasks/Error.h"

#include <QCryptographicHash>
#include <QFile>

namespace sorvid {

QString builtInFeedAddress()
{
    return {};
}

std::optional<QByteArray> bundleFeedKey(const std::filesystem::path&)
{
    return std::nullopt;
}

QString bundleTeamIdentifier(const std::filesystem::path&)
{
    return {};
}

QString feedSignatureAddress(const QString& feedURL)
{
    return feedURL + QStringLiteral(".sig");
}

UpdateInfo readSignedFeed(const QByteArray&, const QByteArray&, const QByteArray&)
{
    throw Error(QStringLiteral("This build cannot check the update feed's signature."));
}

QString fileSHA256(const std::filesystem::path& file)
{
    QFile handle(QString::fromStdString(file.string()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!handle.open(QIODevice::ReadOnly) || !hash.addData(&handle))
        throw Error(QStringLiteral("Cannot read %1").arg(handle.fileName()));
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace sorvid
