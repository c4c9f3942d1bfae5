#pragma once
// AlleleFrequencyTable: the bi-allelic SNP sites of the 1000 Genomes project (GRCh37, 1-based positions;
// chromosomes 1 to 22 and 23 for X) with the frequency of the ALT allele among all samples and in each of
// the five super-populations. Built once from the project's sites VCF by Builder, stored as one binary
// file, and afterwards searched in place in the file's bytes, which the table shares, never copies.
//
// File format, all integers little-endian, no padding:
//   "SNAF1000G1" (10 bytes), then 23 chromosome blocks, chromosome 1 first and X last. A block is
//   n (u32), n positions (u32 each, strictly ascending), then n site records of 7 bytes: the allele byte
//   (REF code * 16 + ALT code, codes A=0 C=1 G=2 T=3) and the frequencies AF, AFR, AMR, EAS, EUR, SAS,
//   each as round(f * 250) clamped to 0..250 (read back as q / 250). Bytes after block 23 are ignored.

#include <QByteArray>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace sorvid {

class MappedFile;

class AlleleFrequencyTable {
public:
    static constexpr std::string_view magic = "SNAF1000G1";
    static constexpr int chromosomeCount = 23;
    /// AF, then AFR, AMR, EAS, EUR, SAS: index i + 1 belongs to the super-population of raw value i.
    static constexpr int frequencyCount = 6;
    /// A stored frequency byte q means q / quantumSteps.
    static constexpr int quantumSteps = 250;
    static constexpr std::size_t recordBytes = 1 + frequencyCount;

    struct Site {
        char ref = 0; ///< 'A', 'C', 'G' or 'T'
        char alt = 0;
        std::array<double, frequencyCount> frequencies{}; ///< of the ALT allele
    };

    /// Where one chromosome's sites lie in the bytes: offset of its first position, number of sites.
    struct Block {
        std::size_t offset = 0;
        std::uint32_t count = 0;
    };

    /// Decodes file content. Throws FileStreamingError::invalidFormat "Allele frequencies: wrong format."
    /// for another magic (or fewer than 10 bytes) and "Allele frequencies: truncated." when a block runs
    /// past the end. Sortedness and the allele bits are not checked.
    explicit AlleleFrequencyTable(QByteArray data);
    explicit AlleleFrequencyTable(std::shared_ptr<const MappedFile> file);

    /// The site at a 1-based position; none outside chromosomes 1 to 23, positions 1 to 2^32 - 1, or
    /// where the table has no site. One binary search, no allocation.
    std::optional<Site> site(int chromosome, std::int64_t position) const;

    /// The position of the index-th site of a chromosome (1 to 23), index below that block's count.
    std::uint32_t position(int chromosome, std::uint32_t index) const;

    /// The 23 blocks, chromosome 1 first.
    const std::array<Block, chromosomeCount>& offsets() const { return m_offsets; }
    std::int64_t siteCount() const;
    /// The whole content the table reads.
    std::string_view data() const { return m_bytes; }

    class Builder;

private:
    /// Bytes and what keeps them alive.
    struct Held {
        std::shared_ptr<const void> owner;
        std::string_view bytes;
    };
    static Held hold(QByteArray data);
    explicit AlleleFrequencyTable(Held held);

    std::shared_ptr<const void> m_owner; ///< keeps m_bytes alive
    std::string_view m_bytes;
    std::array<Block, chromosomeCount> m_offsets{};
};

/// Collects the usable sites of a sites VCF, one line at a time, and writes the table's file content. It
/// keeps 11 bytes per kept site and nothing of the VCF.
class AlleleFrequencyTable::Builder {
public:
    /// A site is kept only when some super-population has min(f, 1 - f) at least this: elsewhere it
    /// tells the populations nothing apart.
    static constexpr double minimumMinorFrequency = 0.01;

    /// Offers one line without its line end. Kept: chromosome 1-22 or X (optional "chr"), a position from
    /// 1 to 2^32 - 1 above the chromosome's last kept one, single-base REF and ALT of A, C, G or T (either
    /// case), and finite numbers for AF, AFR_AF, AMR_AF, EAS_AF, EUR_AF and SAS_AF in INFO, one of the
    /// five populations informative. Every other line (headers, indels, multi-allelic sites, Y, MT,
    /// contigs) is dropped without a word.
    void add(std::string_view line);

    /// Sites kept so far.
    std::int64_t kept() const { return m_kept; }

    /// The complete file content; always decodable.
    QByteArray encoded() const;

    /// A=0, C=1, G=2, T=3, lower case as well; none for any other byte.
    static std::optional<int> baseCode(char base);
    /// round(f * 250), halves away from zero, clamped to 0..250.
    static std::uint8_t quantize(double frequency);

private:
    std::array<std::vector<std::uint32_t>, chromosomeCount> m_positions;
    std::array<std::vector<std::uint8_t>, chromosomeCount> m_payloads;
    std::int64_t m_kept = 0;
};

} // namespace sorvid
