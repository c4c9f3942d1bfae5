#include "SorvidSupport/Crypto.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>
#include <vector>

namespace sorvid {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t fileChunk = 1 << 20;

struct PkeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyDeleter>;
using MdContext = std::unique_ptr<EVP_MD_CTX, MdDeleter>;

QString lowerHex(const unsigned char* bytes, unsigned size)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), size).toHex());
}

MdContext sha256Context()
{
    MdContext context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        throw CryptoError("SHA-256 is not available.");
    return context;
}

QString finish(EVP_MD_CTX* context)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (EVP_DigestFinal_ex(context, digest, &size) != 1)
        throw CryptoError("SHA-256 failed.");
    return lowerHex(digest, size);
}

Pkey privateKey(const QByteArray& raw)
{
    if (raw.size() != Ed25519::keySize)
        throw CryptoError("An Ed25519 private key has 32 bytes.");
    Pkey key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                          reinterpret_cast<const unsigned char*>(raw.constData()), raw.size()));
    if (!key)
        throw CryptoError("The Ed25519 private key was refused.");
    return key;
}

QByteArray rawPublic(EVP_PKEY* key)
{
    QByteArray out(Ed25519::keySize, '\0');
    std::size_t size = out.size();
    if (EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(out.data()), &size) != 1
        || size != std::size_t(Ed25519::keySize))
        throw CryptoError("The Ed25519 public key cannot be read.");
    return out;
}

} // namespace

QString Sha256::hex(const QByteArray& bytes)
{
    MdContext context = sha256Context();
    if (EVP_DigestUpdate(context.get(), bytes.constData(), bytes.size()) != 1)
        throw CryptoError("SHA-256 failed.");
    return finish(context.get());
}

QString Sha256::ofFile(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw fs::filesystem_error("Cannot open the file", file, std::error_code(errno, std::generic_category()));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    MdContext context = sha256Context();
    std::vector<char> buffer(fileChunk);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw fs::filesystem_error("Cannot read the file", file, std::error_code(errno, std::generic_category()));
        }
        if (got == 0)
            break;
        if (EVP_DigestUpdate(context.get(), buffer.data(), std::size_t(got)) != 1)
            throw CryptoError("SHA-256 failed.");
    }
    return finish(context.get());
}

Ed25519::KeyPair Ed25519::generate()
{
    Pkey key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    if (!key)
        throw CryptoError("No Ed25519 key could be made.");
    KeyPair pair;
    pair.privateKey = QByteArray(keySize, '\0');
    std::size_t size = pair.privateKey.size();
    if (EVP_PKEY_get_raw_private_key(key.get(), reinterpret_cast<unsigned char*>(pair.privateKey.data()), &size) != 1
        || size != std::size_t(keySize))
        throw CryptoError("The Ed25519 private key cannot be read.");
    pair.publicKey = rawPublic(key.get());
    return pair;
}

QByteArray Ed25519::publicKeyOf(const QByteArray& raw)
{
    return rawPublic(privateKey(raw).get());
}

QByteArray Ed25519::sign(const QByteArray& raw, const QByteArray& message)
{
    Pkey key = privateKey(raw);
    MdContext context(EVP_MD_CTX_new());
    QByteArray signature(signatureSize, '\0');
    std::size_t size = signature.size();
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1
        || EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                          reinterpret_cast<const unsigned char*>(message.constData()), message.size())
               != 1
        || size != std::size_t(signatureSize))
        throw CryptoError("Ed25519 signing failed.");
    return signature;
}

bool Ed25519::verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature)
{
    if (publicKey.size() != keySize || signature.size() != signatureSize)
        return false;
    Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                         reinterpret_cast<const unsigned char*>(publicKey.constData()), keySize));
    MdContext context(EVP_MD_CTX_new());
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            signature.size(), reinterpret_cast<const unsigned char*>(message.constData()),
                            message.size())
        == 1;
}

std::optional<QByteArray> Ed25519::keyFromText(QByteArrayView text)
{
    const QByteArray trimmed = text.toByteArray().trimmed();
    if (trimmed.size() != keySize * 2)
        return std::nullopt;
    for (char c : trimmed)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return std::nullopt;
    return QByteArray::fromHex(trimmed);
}

QByteArray Ed25519::keyText(const QByteArray& key)
{
    return key.toHex();
}

} // namespace sorvid
