#pragma once
// A coordinate-sorted BAM file and its BAI index, written from alignments given in sorted order.
// Positions are 0-based as in the BAM records.

#include "BgzfWriter.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sorvid::sample {

struct Alignment {
    std::int32_t reference = -1; // index into the header's references; -1 for a read without coordinate
    std::int32_t position = -1; // 0-based leftmost aligned base
    std::uint16_t flag = 0;
    std::uint8_t mapq = 0;
    std::string name;
    std::vector<std::pair<char, std::uint32_t>> cigar; // operation letter and length
    std::string bases; // A, C, G, T or N
    std::string qualities; // Phred values, one byte a base
};

struct ReferenceSequence {
    std::string name;
    std::int64_t length;
};

/// Bases of the reference that the CIGAR covers (M, D, N, = and X); 0 without CIGAR.
std::int64_t referenceSpan(const Alignment& alignment);

/// The smallest bin of the BAI scheme holding [begin, end), 0-based, end excluded.
std::uint32_t regionToBin(std::int64_t begin, std::int64_t end);

class BamWriter {
public:
    /// Writes the header at once; throws std::runtime_error on failure.
    BamWriter(const std::filesystem::path& path, const std::string& headerText,
              const std::vector<ReferenceSequence>& references);

    /// Alignments must come sorted by reference and position, those without coordinate last.
    void add(const Alignment& alignment);
    /// Ends the BAM and writes the index to indexPath.
    void close(const std::filesystem::path& indexPath);

private:
    struct ReferenceIndex {
        std::map<std::uint32_t, std::vector<std::pair<std::uint64_t, std::uint64_t>>> bins;
        std::vector<std::uint64_t>
            linear; // per 16 kb window, the first offset of a read overlapping it; ~0 until one does
        std::uint64_t first = ~std::uint64_t(0), last = 0;
        std::uint64_t mapped = 0, unmapped = 0;
    };

    BgzfWriter m_out;
    std::vector<ReferenceIndex> m_index;
    std::uint64_t m_noCoordinate = 0;
};

} // namespace sorvid::sample
