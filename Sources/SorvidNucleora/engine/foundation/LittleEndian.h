#pragma once
// Little-endian integers of BAM, BAI and BGZF data, assembled byte by byte so that alignment and the host's
// byte order never matter. The caller guarantees that the bytes exist.

#include <cstdint>

namespace sorvid::le {

inline std::uint16_t u16(const unsigned char* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}

inline std::uint32_t u32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

inline std::int32_t i32(const unsigned char* p)
{
    return std::int32_t(u32(p));
}

inline std::uint64_t u64(const unsigned char* p)
{
    return std::uint64_t(u32(p)) | (std::uint64_t(u32(p + 4)) << 32);
}

} // namespace sorvid::le
