#pragma once
// The rows of a Big Y match list, as the simple table reader gives them, turned into BigYMatch values.
// Columns are found by name in the lower-cased header; a row without name and haplogroup is no match, but
// its index stays used, so the ids of the matches are the 0-based row numbers of the file.

#include "engine/bigy/BigYReport.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace sorvid::BigYDatasetChecker {

std::vector<BigYMatch> parseMatches(const QStringList& header, const std::vector<QStringList>& rows);

/// text without tabs and Unicode space separators at both ends, the blanks of the table reader.
QString trimTableBlanks(const QString& text);

/// The runs of numeric characters of text that read as decimal integers of ASCII digits, in order
/// ("3 of 389" gives 3 and 389). Runs beyond 64 bits are left out.
std::vector<std::int64_t> numberRuns(const QString& text);

} // namespace sorvid::BigYDatasetChecker
