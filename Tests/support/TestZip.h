#pragma once
// A small ZIP writer for tests: exact control over every header field, so that archives with lying
// sizes, wrong checksums, unsafe names and link entries can be made without any outside tool.

#include "support/TestDeflate.h"

#include <QByteArray>

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sorvid::test {

struct ZipFixtureEntry {
    std::string name;
    QByteArray data;
    bool deflate = true;
    std::uint32_t unixMode = 0100644; ///< 040755 for a folder, 0120777 for a symlink (data = target)
    std::optional<std::uint32_t> announcedSize; ///< written in place of the real uncompressed size
    std::optional<std::uint32_t> crc; ///< written in place of the real checksum
    /// A raw deflate stream written as the entry's data, with announcedSize and crc (data is not used): an
    /// entry larger than the test would hold.
    std::optional<QByteArray> deflated;
};

inline ZipFixtureEntry zipFolder(const std::string& name)
{
    return {name, {}, false, 040755, {}, {}};
}

inline ZipFixtureEntry zipSymlink(const std::string& name, const QByteArray& target)
{
    return {name, target, false, 0120777, {}, {}};
}

inline QByteArray rawDeflate(const QByteArray& data)
{
    return deflateBytes(data, -15, Z_BEST_COMPRESSION);
}

/// The bytes of a ZIP archive holding entries in this order (no ZIP64, no data descriptors).
inline QByteArray makeZip(const std::vector<ZipFixtureEntry>& entries)
{
    auto u16 = [](QByteArray& out, std::uint32_t v) {
        out.append(char(v & 0xff));
        out.append(char((v >> 8) & 0xff));
    };
    auto u32 = [&](QByteArray& out, std::uint32_t v) {
        u16(out, v & 0xffff);
        u16(out, v >> 16);
    };
    QByteArray body;
    QByteArray directory;
    for (const ZipFixtureEntry& entry : entries) {
        const QByteArray packed = entry.deflated ? *entry.deflated
                                : entry.deflate  ? rawDeflate(entry.data)
                                                 : entry.data;
        const std::uint32_t crc = entry.crc.value_or(
            std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(entry.data.constData()), uInt(entry.data.size()))));
        const std::uint32_t size = entry.announcedSize.value_or(std::uint32_t(entry.data.size()));
        const std::uint32_t offset = std::uint32_t(body.size());
        const std::uint32_t method = entry.deflate || entry.deflated ? 8 : 0;
        const std::uint32_t dosTime = 0x5a21'6000; // 2025-01-01 12:00
        body.append("PK\x03\x04", 4);
        u16(body, 20);
        u16(body, 0x0800); // names are UTF-8
        u16(body, method);
        u32(body, dosTime);
        u32(body, crc);
        u32(body, std::uint32_t(packed.size()));
        u32(body, size);
        u16(body, std::uint32_t(entry.name.size()));
        u16(body, 0);
        body.append(entry.name.data(), qsizetype(entry.name.size()));
        body.append(packed);

        directory.append("PK\x01\x02", 4);
        u16(directory, 0x0314); // made by Unix, version 2.0
        u16(directory, 20);
        u16(directory, 0x0800);
        u16(directory, method);
        u32(directory, dosTime);
        u32(directory, crc);
        u32(directory, std::uint32_t(packed.size()));
        u32(directory, size);
        u16(directory, std::uint32_t(entry.name.size()));
        u16(directory, 0);
        u16(directory, 0);
        u16(directory, 0);
        u16(directory, 0);
        u32(directory, entry.unixMode << 16);
        u32(directory, offset);
        directory.append(entry.name.data(), qsizetype(entry.name.size()));
    }
    QByteArray zip = body + directory;
    zip.append("PK\x05\x06", 4);
    u16(zip, 0);
    u16(zip, 0);
    u16(zip, std::uint32_t(entries.size()));
    u16(zip, std::uint32_t(entries.size()));
    u32(zip, std::uint32_t(directory.size()));
    u32(zip, std::uint32_t(body.size()));
    u16(zip, 0);
    return zip;
}

} // namespace sorvid::test
