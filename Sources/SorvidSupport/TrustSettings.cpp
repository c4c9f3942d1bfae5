#include "SorvidSupport/TrustSettings.h"

#include "SorvidSupport/Crypto.h"

#include <QFile>

#ifndef SORVID_UPDATE_FEED_URL
#define SORVID_UPDATE_FEED_URL ""
#endif

namespace sorvid::TrustSettings {

namespace fs = std::filesystem;

namespace {

/// A key file holds one key text; anything longer is no key file.
constexpr qint64 longestKeyFile = 256;

std::optional<QByteArray> keyIn(const fs::path& file)
{
    QFile handle(QString::fromStdString(file.string()));
    if (!handle.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = handle.read(longestKeyFile + 1);
    if (text.size() > longestKeyFile)
        return std::nullopt;
    return Ed25519::keyFromText(text);
}

} // namespace

QString feedURL()
{
    return QString::fromUtf8(SORVID_UPDATE_FEED_URL);
}

fs::path feedKeyFile(const fs::path& bundle)
{
    return bundle / "Contents" / "Resources" / "trust" / "update-feed.key";
}

fs::path signingRootFile(const fs::path& bundle)
{
    return bundle / "Contents" / "Resources" / "trust" / "signing-root.key";
}

std::optional<QByteArray> feedKey(const fs::path& bundle)
{
    return keyIn(feedKeyFile(bundle));
}

std::optional<QByteArray> signingRoot(const fs::path& bundle)
{
    return keyIn(signingRootFile(bundle));
}

} // namespace sorvid::TrustSettings
