#pragma once
// The small comma-separated table reader of the Y-SNP lists, the Y-STR tables and the Big Y exports. It
// holds the whole file in memory; the tables it serves have at most a few thousand lines.

#include <QString>
#include <QStringList>

#include <filesystem>
#include <vector>

namespace sorvid {

struct SimpleTable {
    QStringList header; ///< the first line that is neither empty nor a "#" comment
    std::vector<QStringList> rows; ///< every later such line, as many fields as the line gave
};

namespace BigYDatasetChecker {

/// Splits at commas outside double quotes (each quote only flips the quoting and is dropped) and trims every
/// field of tabs and Unicode space separators. Lines end at LF, CR, CRLF, VT, FF, U+0085, U+2028, U+2029.
/// Throws Error when the file cannot be read or is not valid UTF-8.
SimpleTable simpleCSV(const std::filesystem::path& file);

/// The same rules on text already in memory.
SimpleTable simpleCSVText(const QString& text);

} // namespace BigYDatasetChecker

} // namespace sorvid
