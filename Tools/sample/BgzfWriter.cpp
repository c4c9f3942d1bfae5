#include "BgzfWriter.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace sorvid::sample {

namespace {

constexpr std::size_t headerSize = 18; // gzip header with the 6-byte BC extra field
constexpr std::size_t footerSize = 8; // CRC32 and ISIZE
constexpr std::size_t maxBlockSize = 65536;

const unsigned char eofBlock[28] = {0x1f, 0x8b, 0x08, 0x04, 0,    0, 0, 0, 0, 0xff, 0x06, 0, 0x42, 0x43,
                                    0x02, 0,    0x1b, 0,    0x03, 0, 0, 0, 0, 0,    0,    0, 0,    0};

void storeLE(unsigned char* at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Raw deflate of input into out; returns the compressed size, or 0 when it did not fit.
std::size_t deflateRaw(const std::string& input, unsigned char* out, std::size_t room, int level)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib deflateInit failed");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = uInt(input.size());
    stream.next_out = out;
    stream.avail_out = uInt(room);
    const int result = deflate(&stream, Z_FINISH);
    const std::size_t size = room - stream.avail_out;
    deflateEnd(&stream);
    return result == Z_STREAM_END ? size : 0;
}

} // namespace

BgzfWriter::BgzfWriter(const std::filesystem::path& path)
    : m_path(path)
{
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
        throw std::runtime_error("cannot create " + path.string());
    m_block.reserve(maxBlockData);
}

BgzfWriter::~BgzfWriter()
{
    if (m_file)
        std::fclose(m_file);
}

void BgzfWriter::put(const void* data, std::size_t size)
{
    if (std::fwrite(data, 1, size, m_file) != size)
        throw std::runtime_error("cannot write " + m_path.string());
    m_blockAddress += size;
}

void BgzfWriter::keepTogether(std::size_t size)
{
    if (m_block.size() + size > maxBlockData)
        flush();
}

void BgzfWriter::write(const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const std::size_t part = std::min(size, maxBlockData - m_block.size());
        m_block.append(bytes, part);
        bytes += part;
        size -= part;
        if (m_block.size() == maxBlockData)
            flush();
    }
}

void BgzfWriter::flush()
{
    if (m_block.empty())
        return;
    unsigned char member[maxBlockSize];
    const std::size_t room = maxBlockSize - headerSize - footerSize;
    std::size_t compressed = deflateRaw(m_block, member + headerSize, room, Z_DEFAULT_COMPRESSION);
    if (compressed == 0) // data that does not shrink: stored blocks always fit maxBlockData
        compressed = deflateRaw(m_block, member + headerSize, room, Z_NO_COMPRESSION);
    if (compressed == 0)
        throw std::runtime_error("BGZF member too large");
    const std::size_t total = headerSize + compressed + footerSize;
    const unsigned char header[headerSize] = {0x1f, 0x8b, 0x08, 0x04, 0,    0,    0, 0, 0,
                                              0xff, 0x06, 0,    0x42, 0x43, 0x02, 0, 0, 0};
    std::memcpy(member, header, headerSize);
    storeLE(member + 16, std::uint32_t(total - 1), 2);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(m_block.data()), uInt(m_block.size()));
    storeLE(member + headerSize + compressed, std::uint32_t(crc), 4);
    storeLE(member + headerSize + compressed + 4, std::uint32_t(m_block.size()), 4);
    put(member, total);
    m_block.clear();
}

void BgzfWriter::close()
{
    if (!m_file)
        return;
    flush();
    put(eofBlock, sizeof eofBlock);
    std::FILE* file = m_file;
    m_file = nullptr;
    if (std::fclose(file) != 0)
        throw std::runtime_error("cannot write " + m_path.string());
}

} // namespace sorvid::sample
