#pragma once
// What the update service takes from the shared support code: the build's feed address, the keys the
// bundle carries, the feed's signature check and parse, and file digests.

#include "engine/update/UpdateInfo.h"

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <optional>

namespace sorvid {

QString builtInFeedAddress();
std::optional<QByteArray> bundleFeedKey(const std::filesystem::path& bundle);
QString bundleTeamIdentifier(const std::filesystem::path& bundle);
QString feedSignatureAddress(const QString& feedURL);
/// Throws Error when the signature does not hold or the feed is malformed.
UpdateInfo readSignedFeed(const QByteArray& feed, const QByteArray& signature, const QByteArray& key);
QString fileSHA256(const std::filesystem::path& file);

} // namespace sorvid
