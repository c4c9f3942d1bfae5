#pragma once
// The bytes of a BAI file and the cursor both index readers walk them with. Every read first checks that
// its bytes exist and otherwise throws FileStreamingError::invalidFormat "BAI abgeschnitten.".

#include <QByteArray>

#include <cstdint>
#include <filesystem>

namespace sorvid::BAIBytes {

/// The largest index read: a BAI of a deep whole genome is some tens of MiB.
constexpr std::int64_t maximumIndexBytes = std::int64_t(256) << 20;

/// The whole file, checked to begin with "BAI\1". Throws FileStreamingError::fileNotFound,
/// ::invalidFormat "Keine gültige BAI-Signatur." (also for fewer than 8 bytes), or Error when it cannot be
/// read or is larger than maximumIndexBytes.
QByteArray load(const std::filesystem::path& index);

/// Reads from offset 4 on, just behind the signature.
class Cursor {
public:
    explicit Cursor(const QByteArray& bytes)
        : m_data(reinterpret_cast<const unsigned char*>(bytes.constData()))
        , m_size(bytes.size())
    {
    }
    std::uint32_t u32();
    std::int32_t i32() { return std::int32_t(u32()); }
    std::uint64_t u64();
    /// Moves on by count bytes (count ≥ 0).
    void skip(std::int64_t count);
    std::int64_t remaining() const { return m_size - m_offset; }

private:
    void need(std::int64_t count) const;

    const unsigned char* m_data;
    std::int64_t m_size;
    std::int64_t m_offset = 4;
};

} // namespace sorvid::BAIBytes
