#pragma once
// Byte-level helpers that the text readers share: trimming, field splitting and the per-chromosome
// tally. Everything works on string_view into the line reader's buffer and allocates nothing per line;
// texts are UTF-8 bytes as they stand in the file.

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sorvid::bytetext {

/// ASCII white space and line breaks: blank, tab, CR, LF, VT, FF.
constexpr bool isWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

/// Removes ASCII white space and line breaks from both ends.
std::string_view trimWhite(std::string_view text);

/// Removes blanks and tabs only from both ends.
std::string_view trimBlanks(std::string_view text);

/// Splits text at every separator, keeping empty pieces, into out (cleared first). At most maxPieces are
/// split off; the last piece then holds the rest of the text. Returns the number of pieces.
std::size_t splitKeepingEmpty(std::string_view text, char separator, std::vector<std::string_view>& out,
                              std::size_t maxPieces = SIZE_MAX);

/// The piece at index of text split at separator, empty pieces kept and counted; nullopt when there are
/// fewer pieces.
std::optional<std::string_view> pieceAt(std::string_view text, char separator, std::size_t index);

/// The index of the first piece equal to wanted among the pieces of text split at separator, empty pieces
/// dropped and not counted (how VCF finds GT among the keys of FORMAT); nullopt when none is.
std::optional<std::size_t> indexOfNonEmpty(std::string_view text, char separator, std::string_view wanted);

/// Splits at runs of blanks and tabs into at most fields.size() views, leaving out empty pieces; returns
/// how many. Whatever stands after the last field that fits is not looked at.
std::size_t splitAtBlankRuns(std::string_view line, std::span<std::string_view> fields);

/// Takes the next line off the front of text (up to LF, CR LF or a CR alone, or the rest) into line, without
/// its line break. Returns false, leaving line untouched, once text is empty.
bool takeLine(std::string_view& text, std::string_view& line);

/// The length of the well-formed UTF-8 sequence that starts at text[at] (at < text.size()): 1 to 4, or 0
/// when it is not one (a stray or missing continuation byte, an overlong form, a surrogate or a code
/// point above U+10FFFF).
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

/// Whether bytes are well-formed UTF-8 throughout, by utf8SequenceLength.
bool isUtf8(std::string_view bytes);

/// Calls visit(piece) for every non-empty piece between separators.
template <typename Visit>
void forEachNonEmpty(std::string_view text, char separator, Visit&& visit)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            visit(text.substr(start, end - start));
        start = end + 1;
    }
}

/// Reserves room for the rows of a file once its first lines show how long a line is: the file's size
/// divided by the average length so far, with a tenth to spare. The estimate comes from the bytes at hand,
/// never from a count written in the file. Call note() for every row; it reserves once, after sampleRows.
class RowEstimate {
public:
    static constexpr std::int64_t sampleRows = 4096;

    explicit RowEstimate(std::int64_t fileBytes)
        : m_fileBytes(fileBytes)
    {
    }

    /// rowEnd is the file offset just past the row's line; returns the row count to reserve, or 0.
    std::int64_t note(std::int64_t rowStart, std::int64_t rowEnd)
    {
        if (m_rows == 0)
            m_firstStart = rowStart;
        if (++m_rows != sampleRows)
            return 0;
        const std::int64_t span = rowEnd - m_firstStart;
        if (span <= 0 || m_fileBytes <= 0)
            return 0;
        const double perRow = double(span) / double(m_rows);
        return std::int64_t(double(m_fileBytes) / perRow * 1.1) + 1;
    }

private:
    std::int64_t m_fileBytes;
    std::int64_t m_rows = 0;
    std::int64_t m_firstStart = 0;
};

/// The sort key of a chromosome name in summaries: the name read as a decimal integer (optional sign,
/// nothing else), or 999 when it is not one.
constexpr std::int64_t nonNumericChromosomeKey = 999;
std::int64_t chromosomeSortKey(std::string_view name);

/// Records per chromosome name in order of first appearance; files are sorted, so the last name used is
/// nearly always the next one.
class ChromosomeTally {
public:
    void add(std::string_view name);
    /// Pairs sorted by chromosomeSortKey, then by the bytes of the name (which is code-point order).
    std::vector<std::pair<QString, std::int64_t>> sorted() const;
    std::int64_t count(std::string_view name) const;
    const std::vector<std::pair<std::string, std::int64_t>>& entries() const { return m_entries; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::vector<std::pair<std::string, std::int64_t>> m_entries;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> m_index;
    std::size_t m_last = SIZE_MAX;
};

} // namespace sorvid::bytetext
