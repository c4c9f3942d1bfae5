#pragma once
// What a build of the application trusts for updates: the address of its update feed, the Ed25519 key
// that signs the feed, and the signing root that every release's signing certificate must chain to. All
// three are build settings (SORVID_UPDATE_FEED_URL, SORVID_UPDATE_FEED_KEY, SORVID_SIGNING_ROOT), empty by
// default. The build writes the two keys into the bundle it makes, as key texts (Crypto.h) in
// Contents/Resources/trust/update-feed.key and Contents/Resources/trust/signing-root.key; they are read from
// the installed bundle, never from a download. A missing, empty or malformed key means none is configured,
// and then nothing signed is trusted.

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <optional>

namespace sorvid::TrustSettings {

/// The feed address the build was configured with; empty when none.
QString feedURL();

std::optional<QByteArray> feedKey(const std::filesystem::path& bundle);
std::optional<QByteArray> signingRoot(const std::filesystem::path& bundle);

std::filesystem::path feedKeyFile(const std::filesystem::path& bundle);
std::filesystem::path signingRootFile(const std::filesystem::path& bundle);

} // namespace sorvid::TrustSettings
