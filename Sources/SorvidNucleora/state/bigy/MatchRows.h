#pragma once
// The rows of a Big Y match list as the match list shows them: each row a map from lower-cased column name
// to cell, with the display name, the Y-STR distances and the non-matching variants looked up by column;
// the note key, the filter, the four sort orders and the haplogroup tally. Plain functions, recomputed from
// the table on every display; any thread.
//
// The non-matching variants are counted by the same rule as the Big Y check's match list, so that the table
// and the explanation never disagree on how far apart two men are.

#include "engine/foundation/DataFolderModel.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace sorvid {

struct MatchRow {
    std::ptrdiff_t id = 0; ///< 0-based data row of the file
    std::map<QString, QString> fields; ///< lower-cased column name to cell, as read

    /// The first of names whose cell exists and is not empty; empty text when none.
    QString value(std::initializer_list<const char*> names) const;
    /// "full_name", else "name", else "match_name".
    QString displayName() const;
    /// The digits of the column's cell read as a number ("-2" gives 2, "1/2" gives 12); nullopt without
    /// digits or beyond 64 bits.
    std::optional<std::int64_t> distance(const char* column) const;
    /// Whether the list has a column of non-matching variants for this row.
    bool listsNonMatching() const;
    /// The names in the non-matching column split at "," and ";", trimmed, empty pieces dropped.
    QStringList nonMatchingSNPs() const;

    bool operator==(const MatchRow&) const = default;
};

namespace MatchRows {

/// A distance sort key that a row lacks counts as this.
constexpr std::int64_t missingDistance = 999;

/// Sort keys the list offers; any other key sorts by the distance of the column it names.
inline constexpr const char* sortByName = "name";
inline constexpr const char* sortByDate = "match_date";
inline constexpr const char* sortBySNPs = "snps";
inline constexpr const char* defaultSort = "y111_genetic_distance";

std::vector<MatchRow> rows(const QStringList& headers, const std::vector<QStringList>& table);

/// The kit number of file when it has one (even an empty one), else its owner: whose list a note is on.
QString noteKit(const DNAFileSummary& file);
/// The key of the note on row in the list of file: noteKit and the display name (MatchNotesFile::key).
QString noteKey(const DNAFileSummary& file, const MatchRow& row);

using NoteLookup = std::function<QString(const MatchRow&)>;

/// The rows whose cells or note contain filter (lower-cased, not trimmed), in the order of sortKey; a stable
/// sort, so rows the order does not tell apart stay in file order.
std::vector<MatchRow> visible(const std::vector<MatchRow>& rows, const QString& filter, const QString& sortKey,
                              const NoteLookup& noteOf);
/// The same rows as indices into rows, without copying them.
std::vector<std::size_t> visibleIndices(const std::vector<MatchRow>& rows, const QString& filter,
                                        const QString& sortKey, const NoteLookup& noteOf);

/// Haplogroup to the rows that carry it, over all rows, the largest count first; equal counts by text.
std::vector<std::pair<QString, std::int64_t>> haplogroupTally(const std::vector<MatchRow>& rows);

} // namespace MatchRows

} // namespace sorvid
