#pragma once
// The whole BAI index of a BAM file and the two look-ups of the SAM/BAM binning scheme that turn a
// 0-based half-open region [beg, end) into the file ranges worth reading. Offsets are BGZF virtual offsets:
// the block's file offset << 16 | the offset inside its uncompressed data.

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace sorvid {

struct BAIChunk {
    std::uint64_t begin = 0;
    std::uint64_t end = 0; ///< excluded

    bool operator==(const BAIChunk&) const = default;
};

struct BAIIndex {
    /// Bases covered by one entry of the linear index.
    static constexpr int linearWindowShift = 14;

    struct Reference {
        std::map<std::uint32_t, std::vector<BAIChunk>> bins; ///< every bin with chunks, pseudo-bin included
        std::vector<std::uint64_t> linear; ///< entry i: smallest offset of a record over window i
    };

    std::vector<Reference> references; ///< BAI order, the order of the BAM header's references

    /// Throws FileStreamingError::fileNotFound, ::invalidFormat "Keine gültige BAI-Signatur.", "BAI
    /// beschädigt." (more than 999,999 references), "BAI abgeschnitten.", or Error when unreadable.
    static BAIIndex read(const std::filesystem::path& index);

    /// The bins that can hold records overlapping [beg, end), bin 0 first; only bin 0 when beg ≥ end. A
    /// negative beg counts as 0.
    static std::vector<std::uint32_t> bins(std::int64_t beg, std::int64_t end);

    /// The chunks of those bins that end behind the linear-index entry of beg's window, sorted by begin and
    /// merged where they overlap or touch. Empty for a reference out of range.
    std::vector<BAIChunk> chunks(std::int64_t reference, std::int64_t beg, std::int64_t end) const;
};

} // namespace sorvid
