#pragma once
// The code signature of an application bundle: a manifest that names the signing identifier, the team and
// every entry of the bundle (each file with its SHA-256 and whether it is executable, each folder, each
// link with its target), signed with Ed25519 by the team's key. The team's certificate names the team and
// its public key and is signed by the signing root. A bundle carries all three in Contents/CodeSignature:
//
//   Manifest.json      {"identifier":…, "team":…, "entries":[{"path":…, "sha256":…, "executable":…} |
//                      {"path":…, "folder":true} | {"path":…, "link":…}, …]} sorted by path
//   Manifest.sig       base64 of the team key's signature over Manifest.json's bytes
//   Certificate.json   {"team":…, "key":hex, "signature":base64 of the root's signature}; an ad-hoc
//                      signature carries only "key" and names no team
//
// Nothing else may lie in Contents/CodeSignature, and nothing in the bundle may be missing from the
// manifest: an added, changed or missing entry breaks the seal. Paths are relative to the bundle and use
// "/". A link whose target is absolute or leads out of the bundle cannot be signed and breaks the seal.
//
// A requirement is a text of clauses joined by "and": `anchor trusted` (the certificate is signed by the
// signing root), `identifier "…"` and `team "…"`. The signing root comes from the installed application
// (TrustSettings.h); with none, `anchor trusted` is never met.

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace sorvid::CodeSignature {

struct Info {
    std::optional<QString> identifier;
    std::optional<QString> teamIdentifier;
};

class Failure : public std::runtime_error {
public:
    enum class Kind { invalid, untrusted, unreadable };

    static Failure invalid(const QString& text) { return Failure(Kind::invalid, text); }
    static Failure untrusted(const QString& text) { return Failure(Kind::untrusted, text); }
    static Failure unreadable() { return Failure(Kind::unreadable, {}); }

    Kind kind() const { return m_kind; }
    const QString& payload() const { return m_payload; }
    QString description() const;
    bool operator==(const Failure& other) const { return m_kind == other.m_kind && m_payload == other.m_payload; }

private:
    Failure(Kind kind, const QString& payload);

    Kind m_kind;
    QString m_payload;
};

/// The requirement for a release of identifier by team, or none when team is not upper-case letters and
/// digits or identifier is not ASCII letters, digits, "-", "." and "_" (either empty gives none).
std::optional<QString> developerIDRequirement(const QString& identifier, const QString& team);

/// Checks the seal of the bundle and, when given, the requirement; returns who signed it. Throws
/// unreadable when path is no bundle (no folder with Contents), invalid for a broken seal or a requirement
/// that does not compile, untrusted when the seal is intact but the requirement is not met.
Info validate(const std::filesystem::path& bundle, const std::optional<QString>& requirement,
              const std::optional<QByteArray>& signingRoot);

/// Passes only for an intact bundle signed by team under identifier with a certificate of the root.
void validateDeveloperID(const std::filesystem::path& bundle, const QString& identifier, const QString& team,
                         const std::optional<QByteArray>& signingRoot);

/// The team that signed an intact bundle, once it has passed validateDeveloperID for that team.
QString developerIDTeam(const std::filesystem::path& bundle, const QString& identifier,
                        const std::optional<QByteArray>& signingRoot);

/// Signing, for the release tool and the tests. The certificate for team and the team's public key, signed
/// with the root's private key.
QByteArray issueCertificate(const QByteArray& rootPrivateKey, const QString& team, const QByteArray& teamPublicKey);

/// Seals the bundle as it now lies: writes Contents/CodeSignature with the manifest of identifier and
/// every entry, its signature with teamPrivateKey and the certificate (none: an ad-hoc certificate of the
/// key, naming no team). Throws Failure::invalid for an entry that cannot be sealed, such as an escaping link.
void sign(const std::filesystem::path& bundle, const QString& identifier, const QByteArray& teamPrivateKey,
          const std::optional<QByteArray>& certificate);

} // namespace sorvid::CodeSignature
