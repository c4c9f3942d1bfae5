#pragma once
// BGZF output: gzip members of at most 64 KiB each, with the "BC" extra field that carries the member's size,
// and the 28-byte empty member at the end. Virtual offsets are (member start in the file << 16) | offset of a
// byte inside the member's uncompressed data.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace sorvid::sample {

class BgzfWriter {
public:
    /// Uncompressed bytes a member holds at most; the room left for zlib keeps every member below 64 KiB.
    static constexpr std::size_t maxBlockData = 0xff00;

    explicit BgzfWriter(const std::filesystem::path& path); // throws std::runtime_error
    ~BgzfWriter();
    BgzfWriter(const BgzfWriter&) = delete;
    BgzfWriter& operator=(const BgzfWriter&) = delete;

    std::uint64_t virtualOffset() const { return (m_blockAddress << 16) | std::uint64_t(m_block.size()); }
    /// Starts a new member unless size more bytes fit into the current one, so that a record of at most
    /// maxBlockData bytes never straddles two members.
    void keepTogether(std::size_t size);
    void write(const void* data, std::size_t size);
    /// Ends the current member (nothing when it is empty).
    void flush();
    /// Ends the last member, appends the end-of-file member and closes; throws std::runtime_error on failure.
    void close();

private:
    void put(const void* data, std::size_t size);

    std::FILE* m_file = nullptr;
    std::filesystem::path m_path;
    std::string m_block;
    std::uint64_t m_blockAddress = 0;
};

} // namespace sorvid::sample
