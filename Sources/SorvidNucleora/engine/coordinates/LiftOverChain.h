#pragma once
// LiftOverChain: one UCSC chain file in memory, mapping 1-based positions of a source assembly (the
// chain's "target", t fields) to the destination assembly (the "query", q fields). Immutable once parsed
// and safe to share between threads.
//
// Mitochondrial positions are never lifted through the chain: chip files give them on the revised
// Cambridge Reference Sequence in either build, while the hg19 chain's chrM is another sequence, so
// a lift would move correct positions to wrong ones. They come back unchanged.

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvid {

struct LiftedCoordinate {
    /// Destination chromosome, in the naming style of the input ("1" in, "1" out; "chr1" in, "chr1" out).
    QString chromosome;
    /// 1-based, on the forward strand of the destination.
    std::int64_t position = 0;
    /// The block lies on the reverse strand of the destination: alleles must be complemented.
    bool reverse = false;

    bool operator==(const LiftedCoordinate&) const = default;
};

class LiftOverChain {
public:
    /// One ungapped aligned block. Positions are 0-based; qStart counts on the destination strand the
    /// chain header names.
    struct Block {
        std::int64_t tStart = 0;
        std::int64_t size = 0;
        std::int64_t qStart = 0;
        QString qChrom; ///< shared between the blocks of one chain
        std::int64_t qSize = 0;
        bool qReverse = false;
    };

    /// Source chromosome name exactly as in the chain header ("chr1", "chrUn_gl000220") to its blocks,
    /// sorted by tStart (stable).
    using BlockMap = std::map<std::string, std::vector<Block>, std::less<>>;

    /// Most blocks kept: the UCSC chains between GRCh37 and GRCh38 hold well under a million, and a block is
    /// some 64 bytes in memory from a line that may be two bytes long.
    static constexpr std::size_t largestBlocks = 3'000'000;

    /// Text without a usable chain gives a chain without blocks. Lines may end in LF or CR LF. Numbers that
    /// do not read, or whose running sums leave the 64-bit range, end their chain. Throws
    /// FileStreamingError::invalidFormat for more than most blocks, before they are kept.
    static LiftOverChain parse(std::string_view text, std::size_t most = largestBlocks);

    /// position is 1-based on the source. Nothing for a position in a gap, for a chromosome without
    /// blocks, and for positions below 1. "MT", "M", "chrM", "chrMT" return the position unchanged.
    std::optional<LiftedCoordinate> lift(std::string_view chromosome, std::int64_t position) const;
    std::optional<LiftedCoordinate> lift(const QString& chromosome, std::int64_t position) const;

    const BlockMap& blocks() const { return m_blocks; }
    bool isEmpty() const { return m_blocks.empty(); }
    std::size_t blockCount() const;
    /// The source chromosome's length from its first chain header (field 3), when one was read.
    std::optional<std::int64_t> sourceSize(std::string_view chromosome) const;

private:
    BlockMap m_blocks;
    std::map<std::string, std::int64_t, std::less<>> m_sourceSizes;
};

} // namespace sorvid
