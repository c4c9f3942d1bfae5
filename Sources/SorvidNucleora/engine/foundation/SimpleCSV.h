#pragma once
// The small delimited table reader of the Y-SNP lists, the Y-STR tables and the Big Y exports. It holds
// the whole file in memory; the tables it serves have at most a few thousand lines.
//
// Services export these tables with commas, tabs or semicolons. The separator is the one of the three that
// the header line (the first line that is neither empty nor a "#" comment) holds most often outside double
// quotes; on a tie, or when it holds none, a comma before a tab before a semicolon. The whole file is then
// split at that separator only.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace sorvid {

/// What one table read into cells may cost. A cell is at least some 24 bytes in memory however short it
/// is in the file, so that a file of empty cells (",,\n": three cells in three bytes) would cost some forty
/// times its size; the bounds are checked before a cell or a row is kept. The tables read so are match
/// lists and segment lists of some ten thousand rows at most, and a Y-STR table of every marker is one row
/// of some eight hundred cells.
struct TableLimits {
    std::int64_t largestRows = 1'000'000;
    std::int64_t largestCellsPerRow = 10'000;
    std::int64_t largestCells = 6'000'000;
};

/// The bounds of the names a table lists within its cells ("M269/PF6517", a match's variants "A1, B2; C3"),
/// each kept as a string of its own: a cell of a few bytes a name would otherwise cost tens of times the file.
constexpr TableLimits cellListLimits{.largestRows = 1'000'000, .largestCellsPerRow = 10'000, .largestCells = 1'000'000};

/// Counts the cells and rows of one table as it is read; past a bound of TableLimits it throws Error
/// "The table NAME has too many rows or cells; it is not read." (name is the file's name).
class TableBudget {
public:
    explicit TableBudget(QString name, const TableLimits& limits = {});
    /// count more cells of the current row, before they are kept.
    void addCells(std::int64_t count = 1);
    /// The current row is complete, before it is kept.
    void endRow();

private:
    [[noreturn]] void refuse() const;

    QString m_name;
    TableLimits m_limits;
    std::int64_t m_rowCells = 0;
    std::int64_t m_cells = 0;
    std::int64_t m_rows = 0;
};

struct SimpleTable {
    QStringList header; ///< the first line that is neither empty nor a "#" comment
    std::vector<QStringList> rows; ///< every later such record, as many fields as it gave
};

namespace BigYDatasetChecker {

/// Splits at the separator outside double quotes (each quote only flips the quoting and is dropped) and
/// trims every field of tabs and Unicode space separators. Lines end at LF, CR, CRLF, VT, FF, U+0085,
/// U+2028, U+2029. A cell that begins with a quote runs over line breaks (each kept as one line feed) until
/// its closing quote, so a multi-line note is one cell of one row; a quote that no later quote closes ends
/// with its line, as does a quote in the middle of a cell. Throws Error when the file cannot be read or is
/// not valid UTF-8, and the error of TableBudget past limits.
SimpleTable simpleCSV(const std::filesystem::path& file, const TableLimits& limits = {});

/// The same rules on text already in memory; name is what a refusal calls the table.
SimpleTable simpleCSVText(const QString& text, const TableLimits& limits = {}, const QString& name = {});

/// The separator that simpleCSVText uses for text: ',', '\t' or ';'.
QChar separatorOf(const QString& text);

} // namespace BigYDatasetChecker

} // namespace sorvid
