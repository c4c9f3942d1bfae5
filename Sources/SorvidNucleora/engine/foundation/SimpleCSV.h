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

#include <filesystem>
#include <vector>

namespace sorvid {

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
/// not valid UTF-8.
SimpleTable simpleCSV(const std::filesystem::path& file);

/// The same rules on text already in memory.
SimpleTable simpleCSVText(const QString& text);

/// The separator that simpleCSVText uses for text: ',', '\t' or ';'.
QChar separatorOf(const QString& text);

} // namespace BigYDatasetChecker

} // namespace sorvid
