#include "engine/foundation/FileChecksum.h"

#include "platform/tasks/Error.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <vector>

namespace sorvid::FileChecksum {

namespace {

constexpr std::size_t digestSize = 32;

QString hexText(const unsigned char* digest, std::size_t size)
{
    static constexpr char digits[] = "0123456789abcdef";
    QString text(qsizetype(size * 2), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t i = 0; i < size; ++i) {
        *out++ = QLatin1Char(digits[digest[i] >> 4]);
        *out++ = QLatin1Char(digits[digest[i] & 0xF]);
    }
    return text;
}

struct DigestContext {
    DigestContext()
        : context(EVP_MD_CTX_new())
    {
        if (!context || EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1)
            throw Error(QStringLiteral("SHA-256 is not available."));
    }
    ~DigestContext() { EVP_MD_CTX_free(context); }
    DigestContext(const DigestContext&) = delete;
    DigestContext& operator=(const DigestContext&) = delete;

    void update(const void* data, std::size_t size)
    {
        if (size > 0 && EVP_DigestUpdate(context, data, size) != 1)
            throw Error(QStringLiteral("SHA-256 failed."));
    }
    QString finish()
    {
        std::array<unsigned char, digestSize> digest{};
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(context, digest.data(), &length) != 1 || length != digestSize)
            throw Error(QStringLiteral("SHA-256 failed."));
        return hexText(digest.data(), digest.size());
    }

    EVP_MD_CTX* context;
};

struct Descriptor {
    explicit Descriptor(const std::filesystem::path& path)
        : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
    }
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd); // a failure to close a file that was only read changes nothing
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

/// Fills buffer as far as the file allows; -1 on a read error.
ssize_t readChunk(int fd, unsigned char* buffer, std::size_t size)
{
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got = ::read(fd, buffer + filled, size - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        filled += std::size_t(got);
    }
    return ssize_t(filled);
}

} // namespace

std::optional<QString> sha256(const std::filesystem::path& path, std::int64_t expectedSize,
                              const std::function<void(double)>& progress, const CancelCheck& cancelled)
{
    const auto isCancelled = [&] { return cancelled && cancelled(); };
    Descriptor file(path);
    if (file.fd < 0)
        return std::nullopt;
    ::posix_fadvise(file.fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    const double total = double(std::max<std::int64_t>(expectedSize, 1));
    DigestContext digest;
    std::vector<unsigned char> buffer(chunkSize);
    std::uint64_t hashed = 0;
    double published = 0.0;
    if (isCancelled())
        throw TaskCancelled();
    for (;;) {
        const ssize_t got = readChunk(file.fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (isCancelled())
                throw TaskCancelled();
            return std::nullopt;
        }
        if (got == 0)
            break;
        digest.update(buffer.data(), std::size_t(got));
        hashed += std::uint64_t(got);
        const double share = double(hashed) / total;
        if (share - published > progressStep) {
            published = share;
            if (progress)
                progress(share);
        }
        if (isCancelled())
            throw TaskCancelled();
        if (std::size_t(got) < buffer.size())
            break; // a short chunk is the end of the file
    }
    return digest.finish();
}

QString sha256Hex(const void* data, std::size_t size)
{
    DigestContext digest;
    digest.update(data, size);
    return digest.finish();
}

} // namespace sorvid::FileChecksum
