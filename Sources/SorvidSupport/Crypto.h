#pragma once
// The two primitives that trust rests on: SHA-256 of bytes and files, and Ed25519 signatures. Keys are the
// raw 32-byte forms; a signature is 64 bytes. Key texts (build settings, key files) are the 64 lower- or
// upper-case hexadecimal digits of a raw key, nothing else but surrounding white space.

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace sorvid {

/// A failure of the crypto library itself (out of memory, a key it refuses); never a wrong signature.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Sha256 {

/// The 64 lower-case hexadecimal digits of the digest of bytes.
QString hex(const QByteArray& bytes);

/// The digest of a file, read in chunks of 1 MiB so memory does not grow with the file. A file that cannot
/// be opened or read throws std::filesystem::filesystem_error.
QString ofFile(const std::filesystem::path& file);

} // namespace Sha256

namespace Ed25519 {

constexpr qsizetype keySize = 32;
constexpr qsizetype signatureSize = 64;

struct KeyPair {
    QByteArray privateKey;
    QByteArray publicKey;
};

KeyPair generate();
QByteArray publicKeyOf(const QByteArray& privateKey);
QByteArray sign(const QByteArray& privateKey, const QByteArray& message);

/// True only for a well-formed key and a signature that the key made over exactly message.
bool verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature);

/// The raw key written as 64 hexadecimal digits; none for anything else (an empty text included).
std::optional<QByteArray> keyFromText(QByteArrayView text);
QByteArray keyText(const QByteArray& key);

} // namespace Ed25519

} // namespace sorvid
