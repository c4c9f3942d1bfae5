#pragma once
// Segment lists of match services: delimited text whose separator, encoding and column names differ from
// service to service. readDelimited reads the text tolerantly (UTF-8 or else Latin-1, a byte-order mark
// dropped, "#" comment lines and blank lines skipped, the separator chosen from the header line, quoted
// cells), importSegments recognises the columns by a fixed table of header synonyms and turns every usable
// row into a PaintedSegment, and merge appends only the segments a document does not hold yet, so that
// importing one list twice adds nothing.
//
// Positions are whole numbers: digits, optionally grouped by thousands separators, optionally with a zero
// fraction ("1,234,567", "1234567.0"). A row with any other position (a fraction, an exponent, a sign, a
// chromosome other than 1 to 22 or X, a start not below its end) is skipped. A cM cell that is missing,
// unreadable, not finite or negative takes the chromosome's average rate over the segment's span.

#include "engine/foundation/SimpleCSV.h"
#include "engine/painter/PainterDocument.h"

#include <QStringList>

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace sorvid::ChromosomePainter {

/// Largest segment list read; a list of 100,000 segments is some 10 MB.
constexpr std::int64_t maximumImportBytes = std::int64_t(64) << 20;

/// Column key and its header texts (lower case), in order of preference.
struct ColumnSynonyms {
    const char* key;
    std::vector<QString> headers;
};
/// name, chromosome, start, end, cm, snps; chromosome, start and end are required.
const std::vector<ColumnSynonyms>& synonyms();

struct DelimitedTable {
    QStringList header;
    std::vector<QStringList> rows;
};

/// The text of bytes split into header and rows; an empty header when no line remains. Throws the Error of
/// TableBudget, naming the table name, past limits.
DelimitedTable parseDelimited(const QByteArray& bytes, const TableLimits& limits = {}, const QString& name = {});
/// The file read whole and parsed. Throws Error when it cannot be read, is not a regular file or is larger
/// than maximumImportBytes (checked before anything is read).
DelimitedTable readDelimited(const std::filesystem::path& path);

/// The cells of one line split at separator, with double-quote quoting ("" inside quotes is one quote),
/// each trimmed of horizontal blanks.
QStringList splitCells(const QString& line, QChar separator);
/// The same, counting every cell and the row in budget before it is kept.
QStringList splitCells(const QString& line, QChar separator, TableBudget& budget);

/// A position or marker count: digits with optional thousands separators and an optional zero fraction;
/// none for anything else.
std::optional<std::int64_t> parseWholeNumber(const QString& cell);

/// The segments of table, in row order, each with a new id, source fileName and side unknown. Rows
/// without a name take defaultMatchName, else fileName. Throws Error "Unknown segment list. Columns found:
/// …" (translated) when the chromosome, start or end column cannot be found.
std::vector<PaintedSegment> segmentsOf(const DelimitedTable& table, const QString& fileName,
                                       const std::optional<QString>& defaultMatchName);

/// readDelimited then segmentsOf, with the file's name.
std::vector<PaintedSegment> importSegments(const std::filesystem::path& path,
                                           const std::optional<QString>& defaultMatchName = std::nullopt);

/// "matchname in lower case|chromosome|start|end": two segments with equal keys are one for the merge.
QString duplicateKey(const PaintedSegment& segment);

/// Appends to document the segments whose key it does not hold yet (nor an earlier one of segments), in
/// order; returns how many. Existing segments are never changed.
int merge(const std::vector<PaintedSegment>& segments, ChromosomeMapDocument& document);

} // namespace sorvid::ChromosomePainter
