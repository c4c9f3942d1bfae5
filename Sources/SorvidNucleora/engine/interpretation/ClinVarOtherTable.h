#pragma once
// The compact table of ClinVar's uncertain and benign records, which are the bulk of the VCF. It is
// written by Builder as one file and searched in place, by binary search per position; only the records
// of the positions asked about ever become ClinVarEntry values. Conditions are not kept.
//
// File layout, every integer unsigned and little-endian, nothing aligned:
//   0        8        "SNCLINV2"
//   8        4        L, byte length of the gene text
//   12       L        gene names in index order joined by line feeds, UTF-8
//   12+L     4        N, the number of records
//   16+L     22 x N   records in ascending order of key; equal keys in the order they were added
// Record: key (8: (chromosome << 32) + position), alleles (1: ref code in the high four bits, alt code in
// the low four; A 0, C 1, G 2, T 3), significance code (1), review stars (1), gene index (2), variation
// number (4), rs number (4; 0 for none), a zero byte.

#include "engine/interpretation/ClinVarEntry.h"

#include <QByteArray>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sorvid {

class ClinVarOtherTable {
public:
    static constexpr std::string_view magic = "SNCLINV2";
    static constexpr std::size_t recordBytes = 22;
    /// Gene indexes are 16 bits; names beyond this many share index 0.
    static constexpr std::size_t mostGenes = 65535;

    class Builder {
    public:
        /// Appends the record of an entry: significance code, stars, first gene, variation and rs
        /// numbers (0 where the text is no unsigned 32-bit number). Skips an entry whose bases are not A,
        /// C, G or T, or whose position has no key.
        void add(const ClinVarEntry& entry);
        std::size_t size() const { return m_records.size(); }
        /// The whole file. Sorts the records by key first, keeping the order of equal keys.
        QByteArray encoded();

    private:
        struct Record {
            std::uint64_t key;
            std::array<std::uint8_t, 14> bytes;
        };
        struct TextHash {
            using is_transparent = void;
            std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
        };
        std::uint16_t geneIndex(std::string_view name);

        std::vector<Record> m_records;
        std::unordered_map<std::string, std::uint16_t, TextHash, std::equal_to<>> m_geneIndex;
        std::vector<std::string> m_genes;
        std::string m_lastGene; // consecutive records mostly share their gene
        std::uint16_t m_lastGeneIndex = 0;
        bool m_haveLastGene = false;
    };

    /// Checks and indexes a file's bytes, which owner keeps alive for the table's life. Throws
    /// FileStreamingError::invalidFormat "ClinVar table: wrong format." for another magic or fewer than
    /// 16 bytes, and "ClinVar table: truncated." when the gene text, the count or the records run past the
    /// end. Bytes after the last record are ignored.
    ClinVarOtherTable(std::string_view bytes, std::shared_ptr<const void> owner);
    /// The same over bytes held in memory (a table just encoded, a test's fixture).
    static ClinVarOtherTable fromBytes(const QByteArray& bytes);

    /// The entries stored at one position, in file order; empty when there are none or either number
    /// is negative. A record whose allele codes are damaged (above 3) is left out; a significance code
    /// above 3 reads as 3, stars above 4 as 4, and a gene index beyond the names as no gene.
    std::vector<ClinVarEntry> entries(std::int64_t chromosome, std::int64_t position) const;

    std::size_t count() const { return m_count; }
    const std::vector<std::string>& genes() const { return m_genes; }

    /// The texts a significance code and a number of stars read back as.
    static std::string_view significanceText(int code);
    static std::string_view reviewStatusText(int stars);

private:
    std::uint64_t keyAt(std::size_t index) const;

    std::shared_ptr<const void> m_owner;
    std::string_view m_bytes;
    std::vector<std::string> m_genes;
    std::size_t m_recordsOffset = 0;
    std::size_t m_count = 0;
};

} // namespace sorvid
