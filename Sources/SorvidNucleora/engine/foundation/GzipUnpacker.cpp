// gunzip: one streaming zlib loop over all gzip members of a file, with one input chunk and one output
// buffer, so memory does not grow with the file.

#include "engine/foundation/ArchiveExtractor.h"
#include "engine/foundation/ArchiveSteps.h"
#include "engine/foundation/InflateStream.h"
#include "engine/foundation/UnpackedFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Cancellation.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <memory>
#include <system_error>

namespace sorvid::ArchiveExtractor {

namespace {

class InputFile {
public:
    explicit InputFile(const std::filesystem::path& path)
        : m_path(path)
        , m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (m_fd < 0)
            fail(errno);
    }
    ~InputFile() { ::close(m_fd); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    /// Up to capacity bytes; 0 at the end of the file.
    std::size_t read(unsigned char* buffer, std::size_t capacity)
    {
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, capacity);
            if (got >= 0)
                return std::size_t(got);
            if (errno != EINTR)
                fail(errno);
        }
    }

private:
    [[noreturn]] void fail(int error) const
    {
        throw Error(QStringLiteral("Cannot read %1: %2")
                        .arg(toQString(m_path), QString::fromStdString(std::generic_category().message(error))));
    }

    std::filesystem::path m_path;
    int m_fd;
};

Failure damaged(int code)
{
    return Failure::unreadable(QStringLiteral("The .gz file is damaged (zlib %1).").arg(code));
}

} // namespace

void gunzip(const std::filesystem::path& archive, const std::filesystem::path& output, const Limits& limits,
            UnpackBudget* budget)
{
    InputFile input(archive);
    UnpackedFile out(output, UnpackedFile::Mode::replace);
    InflateStream stream(gzipWindowBits,
                         [] { return Failure::unreadable(QStringLiteral("zlib inflateInit failed.")); });

    const auto in = std::make_unique<unsigned char[]>(unpackChunkBytes);
    const auto buffer = std::make_unique<unsigned char[]>(unpackChunkBytes);
    std::int64_t total = 0;
    std::int64_t read = 0;
    int finishedMembers = 0;
    bool pendingMember = false;

    for (;;) {
        throwIfCancelled();
        const std::size_t got = input.read(in.get(), unpackChunkBytes);
        if (got == 0)
            break;
        read += std::int64_t(got);
        stream->next_in = in.get();
        stream->avail_in = uInt(got);
        for (;;) {
            stream->next_out = buffer.get();
            stream->avail_out = uInt(unpackChunkBytes);
            const int result = inflate(stream.get(), Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END)
                throw damaged(result);

            const std::size_t produced = unpackChunkBytes - stream->avail_out;
            if (produced > 0) {
                total += std::int64_t(produced); // at most 1 MiB past a limit far below 2^63
                if (total > limits.largestUnpacked)
                    throw Failure::tooLarge();
                if (limits.inflatesTooFar(total, read - std::int64_t(stream->avail_in)))
                    throw Failure::inflatesTooFar(limits.largestRatio);
                if (budget)
                    budget->spend(std::int64_t(produced));
                out.write(reinterpret_cast<const char*>(buffer.get()), produced);
                // Also polled per output buffer: one highly compressed chunk can give gigabytes.
                throwIfCancelled();
            }

            if (result == Z_STREAM_END) {
                ++finishedMembers;
                pendingMember = false;
                if (inflateReset(stream.get()) != Z_OK)
                    throw Failure::unreadable(QStringLiteral("zlib inflateReset failed."));
                if (stream->avail_in == 0)
                    break;
                continue;
            }
            if (stream->avail_in == 0) {
                pendingMember = true;
                break;
            }
        }
    }

    if (finishedMembers == 0 || pendingMember)
        throw Failure::unreadable(QStringLiteral("The .gz file ended unexpectedly."));
    out.close();
}

} // namespace sorvid::ArchiveExtractor
