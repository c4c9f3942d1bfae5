#pragma once
// The update feed: one JSON object that describes the newest release, and beside it, at the feed's address
// with ".sig" added to its path, a detached Ed25519 signature of exactly the feed's bytes. The signature
// file holds the base64 text of the 64 signature bytes, optionally followed by a line feed. Members:
//
//   "version"        text, required: the release's short version, such as "1.2.0"
//   "build"          text: its build number
//   "size"           integer, required: the disk image's size in bytes
//   "sha256"         text, required: the disk image's SHA-256, 64 hexadecimal digits
//   "download_url"   text, required: an http or https address of the disk image
//   "release_notes"  text
//   "published_at"   text: the release date as the maker wrote it
//
// Other members are ignored. A member of the wrong type is an error, never a default. The feed is trusted
// only after its signature has been checked with the key of the installed application; with no key
// configured no feed is trusted at all.

#include "SorvidSupport/Crypto.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace sorvid {

struct UpdateInfo {
    QString version;
    std::optional<QString> build;
    std::int64_t size = 0;
    /// Lower-case hexadecimal.
    QString sha256;
    QString downloadURL;
    std::optional<QString> releaseNotes;
    std::optional<QString> publishedAt;

    bool operator==(const UpdateInfo&) const = default;
};

namespace UpdateFeed {

class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& description);
    const QString& description() const { return m_description; }

private:
    QString m_description;
};

/// The address of the signature: the feed's address with ".sig" added to its path ("…/appcast.json" gives
/// "…/appcast.json.sig"); query and fragment stay as they are.
QString signatureURL(const QString& feedURL);

/// Checks the signature with key, then parses the feed. Without a key (none configured) this always fails.
UpdateInfo read(const QByteArray& feed, const QByteArray& signatureFile, const std::optional<QByteArray>& key);

/// Parses a feed whose signature has been checked.
UpdateInfo parse(const QByteArray& feed);

/// The feed's bytes for info (compact JSON), and the signature file for feed bytes; used by the signing tool.
QByteArray encode(const UpdateInfo& info);
QByteArray signatureFile(const QByteArray& feed, const QByteArray& privateKey);

} // namespace UpdateFeed

} // namespace sorvid
