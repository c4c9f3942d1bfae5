#pragma once
// YSNPPositionTable: the named Y-SNPs of the public YBrowse list by position on the Y chromosome, each
// with its derived allele. Positions are 1-based GRCh37 (hg19) coordinates, as the list's VCF writes them;
// names are upper case, in file order, repeats kept.
//
// Built once, then read-only and shared: the entries lie in one array sorted by position and their names
// in one byte arena, so that a list of millions of SNPs costs a few bytes per name rather than a map node
// and strings each.

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sorvid {

class YSNPPositionTable {
public:
    /// The most a list may keep while it is read, in bytes of its lines (16 each) and names (4 each and their
    /// text). The published list's lines, of some hundreds of bytes of text, keep a tenth of it at most, so
    /// that the bound of its inflated text holds it well below; a text of tiny lines kept more than its own
    /// size, and as much again while it was sorted.
    static constexpr std::size_t largestKeptYSNPBytes = std::size_t(384) << 20;

    /// One position: 16 bytes, its names found through the table.
    struct Entry {
        std::int64_t position = 0;
        std::uint32_t firstName = 0; ///< index of the entry's first name; for the table's own use
        /// The derived allele as one ASCII letter A, C, G or T.
        std::uint8_t derived = 0;
    };

    /// Collects the lines of a YBrowse VCF one at a time (the text is never needed whole) and merges them
    /// by position at the end. Lines that do not describe one named SNP with one derived base are skipped.
    class Builder {
    public:
        /// Past largestKeptBytes of kept lines and names the list is refused (FileStreamingError::keptTooMuch);
        /// the arrays of lines and names grow by doubling, but never past the bound.
        explicit Builder(std::size_t largestKeptBytes = largestKeptYSNPBytes)
            : m_largestKeptBytes(largestKeptBytes)
        {
        }
        /// One line without its line feed; a carriage return at its end is ignored.
        void addLine(std::string_view line);
        /// Whether a line was refused for the bound.
        bool refused() const { return m_refused; }
        /// The finished table; the builder is empty afterwards.
        YSNPPositionTable build();

    private:
        struct Line {
            std::int64_t position;
            std::uint32_t firstName; // its names run up to the next line's first name
            std::uint8_t derived;
        };
        std::uint32_t nameCount(std::size_t line) const;
        std::size_t m_largestKeptBytes;
        std::size_t m_kept = 0;
        bool m_refused = false;
        std::vector<Line> m_lines;
        std::vector<std::uint32_t> m_nameStarts; // offset of each name in m_arena; a name ends where the next begins
        std::string m_arena;
        std::vector<std::string_view> m_fields; // reused for every line
        std::string m_upper; // reused for every name
    };

    /// A whole VCF text, lines split at line feeds. Never fails; a text without usable lines gives an
    /// empty table.
    static YSNPPositionTable parse(std::string_view text);

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    /// All entries, ascending by position, each position once.
    std::span<const Entry> entries() const { return m_entries; }
    /// The entry at a position, or nullptr.
    const Entry* find(std::int64_t position) const;

    /// The number of names of one of the table's entries (at least 1).
    std::uint32_t nameCount(const Entry& entry) const;
    /// The i-th name of entry (i < nameCount(entry)), as UTF-8 bytes.
    std::string_view name(const Entry& entry, std::uint32_t i) const;
    QStringList names(const Entry& entry) const;

private:
    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_nameStarts; // per name of every entry in entry order, into m_arena, plus the end
    std::string m_arena;
};

} // namespace sorvid
