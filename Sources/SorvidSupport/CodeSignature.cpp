#include "SorvidSupport/CodeSignature.h"

#include "SorvidSupport/Crypto.h"
#include "SorvidSupport/SafePaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <system_error>
#include <variant>

namespace sorvid::CodeSignature {

namespace fs = std::filesystem;

namespace {

const QString fallback = QStringLiteral("Code signature validation failed.");
/// The seal's own folder and its three files; they are the only entries the manifest does not list.
constexpr const char* sealFolder = "Contents/CodeSignature";
constexpr const char* manifestName = "Manifest.json";
constexpr const char* signatureName = "Manifest.sig";
constexpr const char* certificateName = "Certificate.json";
/// Seal files larger than these are damaged, not read. Largest manifest: a path and a digest, some 150 bytes, for each
/// of 100,000 files of a bundle. It is parsed only after its signature is checked, with the key of the certificate.
constexpr qint64 largestManifest = 16 << 20;
/// Largest certificate or signature read: a key, a team and a signature are some hundred bytes. The
/// certificate is parsed before anything is checked, so that its bound alone keeps what the parse builds small.
constexpr qint64 largestSealNote = 64 << 10;
constexpr const char* certificateTag = "sorvid-signing-certificate\n";

struct FileEntry {
    QString sha256;
    bool executable = false;
    bool operator==(const FileEntry&) const = default;
};
struct FolderEntry {
    bool operator==(const FolderEntry&) const = default;
};
struct LinkEntry {
    QString target;
    bool operator==(const LinkEntry&) const = default;
};
using Entry = std::variant<FileEntry, FolderEntry, LinkEntry>;
using Entries = std::map<QString, Entry>;

struct Certificate {
    std::optional<QString> team;
    QByteArray key;
    QByteArray rootSignature;
};

struct Seal {
    QString identifier;
    std::optional<QString> team;
    Entries entries;
    Certificate certificate;
};

/// The bytes a certificate's root signature covers.
QByteArray certificateMessage(const QString& team, const QByteArray& key)
{
    return QByteArray(certificateTag) + "team=" + team.toUtf8() + "\nkey=" + Ed25519::keyText(key) + '\n';
}

bool isSealFile(const QString& path)
{
    const QString folder = QLatin1String(sealFolder);
    return path == folder || path == folder + u'/' + QLatin1String(manifestName)
        || path == folder + u'/' + QLatin1String(signatureName)
        || path == folder + u'/' + QLatin1String(certificateName);
}

/// Every entry of the bundle as it lies on disk, links not followed. Throws invalid for what cannot be
/// sealed: another kind of entry, or a link that leads out of the bundle.
Entries scan(const fs::path& bundle)
{
    Entries entries;
    std::error_code error;
    fs::recursive_directory_iterator it(bundle, fs::directory_options::none, error);
    if (error)
        throw Failure::invalid(QStringLiteral("The bundle cannot be read."));
    for (const fs::recursive_directory_iterator end; it != end; it.increment(error)) {
        if (error)
            throw Failure::invalid(QStringLiteral("The bundle cannot be read."));
        const fs::path path = it->path();
        const QString relative = QString::fromStdString(path.lexically_relative(bundle).generic_string());
        if (isSealFile(relative))
            continue;
        const fs::file_status status = it->symlink_status();
        if (fs::is_symlink(status)) {
            const std::string target = fs::read_symlink(path, error).string();
            if (error || !SafePaths::linkStaysInside(relative.toStdString(), target)
                || !SafePaths::resolvesInside(bundle, path))
                throw Failure::invalid(QStringLiteral("A link leads out of the bundle: ") + relative);
            entries[relative] = LinkEntry{QString::fromStdString(target)};
        } else if (fs::is_directory(status)) {
            entries[relative] = FolderEntry{};
        } else if (fs::is_regular_file(status)) {
            QString digest;
            try {
                digest = Sha256::ofFile(path);
            } catch (const fs::filesystem_error&) {
                throw Failure::invalid(QStringLiteral("A file of the bundle cannot be read: ") + relative);
            }
            entries[relative] = FileEntry{digest, (status.permissions() & fs::perms::owner_exec) != fs::perms::none};
        } else {
            throw Failure::invalid(QStringLiteral("The bundle holds an entry that cannot be sealed: ") + relative);
        }
    }
    return entries;
}

std::optional<QByteArray> readSealFile(const fs::path& file, qint64 largest)
{
    QFile handle(QString::fromStdString(file.string()));
    if (!handle.open(QIODevice::ReadOnly) || handle.size() > largest)
        return std::nullopt;
    QByteArray bytes = handle.read(largest + 1);
    if (bytes.size() > largest)
        return std::nullopt;
    return bytes;
}

QJsonObject jsonObject(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw Failure::invalid(QStringLiteral("The code signature is damaged."));
    return document.object();
}

std::optional<QByteArray> base64(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const auto decoded =
        QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? std::optional(decoded.decoded) : std::nullopt;
}

Certificate parseCertificate(const QByteArray& bytes)
{
    const QJsonObject object = jsonObject(bytes);
    const QString damaged = QStringLiteral("The code signature is damaged.");
    Certificate certificate;
    const auto key = object.value(QLatin1String("key"));
    const auto parsedKey = key.isString() ? Ed25519::keyFromText(key.toString().toLatin1()) : std::nullopt;
    if (!parsedKey)
        throw Failure::invalid(damaged);
    certificate.key = *parsedKey;
    const QJsonValue team = object.value(QLatin1String("team"));
    if (!team.isUndefined()) {
        const auto signature = base64(object.value(QLatin1String("signature")));
        if (!team.isString() || !signature)
            throw Failure::invalid(damaged);
        certificate.team = team.toString();
        certificate.rootSignature = *signature;
    }
    return certificate;
}

Entries parseEntries(const QJsonValue& value)
{
    const QString damaged = QStringLiteral("The code signature is damaged.");
    if (!value.isArray())
        throw Failure::invalid(damaged);
    Entries entries;
    for (const QJsonValue& item : value.toArray()) {
        const QJsonObject object = item.toObject();
        const QJsonValue path = object.value(QLatin1String("path"));
        if (!path.isString() || !SafePaths::isPlainRelative(path.toString().toStdString())
            || entries.contains(path.toString()))
            throw Failure::invalid(damaged);
        if (object.contains(QLatin1String("sha256"))) {
            const QJsonValue digest = object.value(QLatin1String("sha256"));
            const QJsonValue executable = object.value(QLatin1String("executable"));
            if (!digest.isString() || !executable.isBool())
                throw Failure::invalid(damaged);
            entries[path.toString()] = FileEntry{digest.toString(), executable.toBool()};
        } else if (object.value(QLatin1String("folder")) == QJsonValue(true)) {
            entries[path.toString()] = FolderEntry{};
        } else if (object.value(QLatin1String("link")).isString()) {
            entries[path.toString()] = LinkEntry{object.value(QLatin1String("link")).toString()};
        } else {
            throw Failure::invalid(damaged);
        }
    }
    return entries;
}

QJsonArray entriesJson(const Entries& entries)
{
    QJsonArray array;
    for (const auto& [path, entry] : entries) {
        QJsonObject object{{QStringLiteral("path"), path}};
        if (const auto* file = std::get_if<FileEntry>(&entry)) {
            object.insert(QStringLiteral("sha256"), file->sha256);
            object.insert(QStringLiteral("executable"), file->executable);
        } else if (const auto* link = std::get_if<LinkEntry>(&entry)) {
            object.insert(QStringLiteral("link"), link->target);
        } else {
            object.insert(QStringLiteral("folder"), true);
        }
        array.append(object);
    }
    return array;
}

/// The seal of the bundle, read and checked: the manifest's signature under the certificate's key, and
/// every entry on disk against the manifest. Throws invalid with what is wrong.
Seal checkSeal(const fs::path& bundle)
{
    const fs::path folder = bundle / sealFolder;
    std::error_code error;
    if (!fs::exists(folder / manifestName, error))
        throw Failure::invalid(QStringLiteral("The code is not signed at all."));
    const auto manifest = readSealFile(folder / manifestName, largestManifest);
    const auto signatureText = readSealFile(folder / signatureName, largestSealNote);
    const auto certificateText = readSealFile(folder / certificateName, largestSealNote);
    if (!manifest || !signatureText || !certificateText)
        throw Failure::invalid(QStringLiteral("The code signature is damaged."));

    Seal seal;
    seal.certificate = parseCertificate(*certificateText);
    const auto signature =
        QByteArray::fromBase64Encoding(signatureText->trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!signature || !Ed25519::verify(seal.certificate.key, *manifest, signature.decoded))
        throw Failure::invalid(QStringLiteral("The signature of the manifest is invalid."));

    const QJsonObject object = jsonObject(*manifest);
    const QJsonValue identifier = object.value(QLatin1String("identifier"));
    const QJsonValue team = object.value(QLatin1String("team"));
    if (!identifier.isString() || !(team.isUndefined() || team.isString()))
        throw Failure::invalid(QStringLiteral("The code signature is damaged."));
    seal.identifier = identifier.toString();
    if (team.isString())
        seal.team = team.toString();
    if (seal.team != seal.certificate.team)
        throw Failure::invalid(QStringLiteral("The manifest names another team than its certificate."));
    seal.entries = parseEntries(object.value(QLatin1String("entries")));

    const Entries actual = scan(bundle);
    for (const auto& [path, entry] : seal.entries) {
        const auto found = actual.find(path);
        if (found == actual.end())
            throw Failure::invalid(QStringLiteral("A sealed file is missing: ") + path);
        if (!(found->second == entry))
            throw Failure::invalid(QStringLiteral("A sealed file was modified: ") + path);
    }
    for (const auto& [path, entry] : actual)
        if (!seal.entries.contains(path))
            throw Failure::invalid(QStringLiteral("A file was added to the sealed bundle: ") + path);
    return seal;
}

struct Requirement {
    bool anchorTrusted = false;
    std::optional<QString> identifier;
    std::optional<QString> team;
};

/// Reads `clause and clause …`; none when the text is not one.
std::optional<Requirement> compile(const QString& text)
{
    Requirement requirement;
    qsizetype at = 0;
    const auto skipSpace = [&] {
        while (at < text.size() && text[at] == u' ')
            ++at;
    };
    const auto word = [&](QStringView expected) {
        skipSpace();
        if (QStringView(text).mid(at).startsWith(expected)
            && (at + expected.size() == text.size() || text[at + expected.size()] == u' ')) {
            at += expected.size();
            return true;
        }
        return false;
    };
    const auto quoted = [&]() -> std::optional<QString> {
        skipSpace();
        if (at >= text.size() || text[at] != u'"')
            return std::nullopt;
        const qsizetype close = text.indexOf(u'"', at + 1);
        if (close < 0)
            return std::nullopt;
        QString value = text.mid(at + 1, close - at - 1);
        at = close + 1;
        return value;
    };
    for (bool first = true;; first = false) {
        if (!first && !word(u"and"))
            break;
        if (word(u"anchor")) {
            if (!word(u"trusted"))
                return std::nullopt;
            requirement.anchorTrusted = true;
        } else if (word(u"identifier")) {
            if (!(requirement.identifier = quoted()))
                return std::nullopt;
        } else if (word(u"team")) {
            if (!(requirement.team = quoted()))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    skipSpace();
    if (at != text.size())
        return std::nullopt;
    return requirement;
}

/// Why the seal does not meet the requirement, or none when it does.
std::optional<QString> unmet(const Requirement& requirement, const Seal& seal,
                             const std::optional<QByteArray>& signingRoot)
{
    if (requirement.anchorTrusted) {
        if (!signingRoot || signingRoot->size() != Ed25519::keySize)
            return QStringLiteral("No signing root is configured, so no signature is trusted.");
        if (!seal.certificate.team
            || !Ed25519::verify(*signingRoot, certificateMessage(*seal.certificate.team, seal.certificate.key),
                                seal.certificate.rootSignature))
            return QStringLiteral("The signing certificate does not chain to the configured signing root.");
    }
    if (requirement.identifier && seal.identifier != *requirement.identifier)
        return QStringLiteral("The code is signed under another identifier.");
    if (requirement.team && seal.certificate.team != *requirement.team)
        return QStringLiteral("The code is signed by another team.");
    return std::nullopt;
}

void writeSealFile(const fs::path& file, const QByteArray& bytes)
{
    QSaveFile out(QString::fromStdString(file.string()));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw Failure::invalid(QStringLiteral("The signature cannot be written: ") + out.errorString());
}

} // namespace

Failure::Failure(Kind kind, const QString& payload)
    : std::runtime_error((kind == Kind::invalid     ? payload
                          : kind == Kind::untrusted ? QStringLiteral("untrusted: ") + payload
                                                    : QStringLiteral("unreadable"))
                             .toStdString())
    , m_kind(kind)
    , m_payload(payload)
{
}

QString Failure::description() const
{
    switch (m_kind) {
    case Kind::invalid: return m_payload;
    case Kind::untrusted:
        return QStringLiteral("The code signature is not a Developer ID signature from the expected team: ")
             + m_payload;
    case Kind::unreadable: return QStringLiteral("Could not read code signature.");
    }
    return m_payload;
}

std::optional<QString> developerIDRequirement(const QString& identifier, const QString& team)
{
    if (team.isEmpty() || identifier.isEmpty())
        return std::nullopt;
    for (char32_t c : team.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category != QChar::Letter_Uppercase && category != QChar::Letter_Titlecase
            && category != QChar::Number_DecimalDigit)
            return std::nullopt;
    }
    for (QChar c : identifier) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-'
                          || u == '.' || u == '_';
        if (!allowed)
            return std::nullopt;
    }
    return QStringLiteral("anchor trusted and identifier \"") + identifier + QStringLiteral("\" and team \"") + team
         + u'"';
}

Info validate(const fs::path& bundle, const std::optional<QString>& requirementText,
              const std::optional<QByteArray>& signingRoot)
{
    std::error_code error;
    if (!fs::is_directory(bundle, error) || !fs::is_directory(bundle / "Contents", error))
        throw Failure::unreadable();
    std::optional<Requirement> requirement;
    if (requirementText && !(requirement = compile(*requirementText)))
        throw Failure::invalid(QStringLiteral("Invalid code requirement."));
    const Seal seal = checkSeal(bundle);
    if (requirement)
        if (const auto reason = unmet(*requirement, seal, signingRoot))
            throw Failure::untrusted(reason->isEmpty() ? fallback : *reason);
    return Info{seal.identifier, seal.certificate.team};
}

void validateDeveloperID(const fs::path& bundle, const QString& identifier, const QString& team,
                         const std::optional<QByteArray>& signingRoot)
{
    const auto requirement = developerIDRequirement(identifier, team);
    if (!requirement)
        throw Failure::untrusted(QStringLiteral("Unexpected bundle or team identifier."));
    const Info info = validate(bundle, requirement, signingRoot);
    if (!info.identifier || *info.identifier != identifier || !info.teamIdentifier || *info.teamIdentifier != team)
        throw Failure::untrusted(QStringLiteral("Identifier or team does not match."));
}

QString developerIDTeam(const fs::path& bundle, const QString& identifier, const std::optional<QByteArray>& signingRoot)
{
    const Info info = validate(bundle, std::nullopt, signingRoot);
    if (!info.teamIdentifier || info.teamIdentifier->isEmpty())
        throw Failure::untrusted(QStringLiteral("No team identifier."));
    validateDeveloperID(bundle, identifier, *info.teamIdentifier, signingRoot);
    return *info.teamIdentifier;
}

QByteArray issueCertificate(const QByteArray& rootPrivateKey, const QString& team, const QByteArray& teamPublicKey)
{
    const QJsonObject object{
        {QStringLiteral("team"), team},
        {QStringLiteral("key"), QString::fromLatin1(Ed25519::keyText(teamPublicKey))},
        {QStringLiteral("signature"),
         QString::fromLatin1(Ed25519::sign(rootPrivateKey, certificateMessage(team, teamPublicKey)).toBase64())}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

void sign(const fs::path& bundle, const QString& identifier, const QByteArray& teamPrivateKey,
          const std::optional<QByteArray>& certificate)
{
    std::error_code error;
    if (!fs::is_directory(bundle / "Contents", error))
        throw Failure::unreadable();
    const QByteArray certificateBytes =
        certificate
            ? *certificate
            : QJsonDocument(QJsonObject{{QStringLiteral("key"),
                                         QString::fromLatin1(Ed25519::keyText(Ed25519::publicKeyOf(teamPrivateKey)))}})
                  .toJson(QJsonDocument::Compact);
    const Certificate parsed = parseCertificate(certificateBytes);
    if (parsed.key != Ed25519::publicKeyOf(teamPrivateKey))
        throw Failure::invalid(QStringLiteral("The certificate is not the signing key's."));

    const fs::path folder = bundle / sealFolder;
    fs::remove_all(folder, error);
    const Entries entries = scan(bundle);
    QJsonObject manifest{{QStringLiteral("identifier"), identifier}, {QStringLiteral("entries"), entriesJson(entries)}};
    if (parsed.team)
        manifest.insert(QStringLiteral("team"), *parsed.team);
    const QByteArray manifestBytes = QJsonDocument(manifest).toJson(QJsonDocument::Compact);

    fs::create_directories(folder, error);
    if (error)
        throw Failure::invalid(QStringLiteral("The signature cannot be written: ")
                               + QString::fromStdString(error.message()));
    writeSealFile(folder / manifestName, manifestBytes);
    writeSealFile(folder / signatureName, Ed25519::sign(teamPrivateKey, manifestBytes).toBase64() + '\n');
    writeSealFile(folder / certificateName, certificateBytes);
}

} // namespace sorvid::CodeSignature
