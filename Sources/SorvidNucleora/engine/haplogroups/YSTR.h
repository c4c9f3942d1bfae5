#pragma once
// Y-STR profiles as the test services export them, and their genetic distance.
//
// A table holds one row per kit with one column per marker, or (with fewer than five marker columns) one
// marker and its value per row. Values stay text as the file holds them ("11-14" for the two copies of
// DYS385, "13.2" for a partial repeat); the comparer reads the numbers out of them.

#include "engine/foundation/YSTRHeader.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace sorvid {

struct YSTRMarker {
    QString marker; ///< upper case, inner blanks kept
    QString value; ///< as written

    bool operator==(const YSTRMarker&) const = default;
};

struct YSTRProfile {
    std::int64_t id = 0; ///< 0-based data row of a row-per-kit table; 0 for a transposed table
    std::optional<QString> name;
    std::optional<QString> kit;
    std::optional<QString> haplogroup;
    std::vector<YSTRMarker> markers; ///< column or row order; a name may repeat

    /// The test panel the marker count corresponds to: "Y-37", "Big Y-700 (389 STR)", ...
    QString panelName() const;
    /// What names the profile for people: its name, else its kit number; none when the file gives neither.
    std::optional<QString> label() const;

    bool operator==(const YSTRProfile&) const = default;
};

namespace YSTRParser {
/// The profiles of a Y-STR table, possibly none. Throws only the simple CSV reader's errors.
std::vector<YSTRProfile> parse(const std::filesystem::path& file);
} // namespace YSTRParser

struct YSTRDifference {
    QString marker;
    QString valueA;
    QString valueB;
    std::int64_t steps = 0; ///< 1 or more

    bool operator==(const YSTRDifference&) const = default;
};

struct YSTRComparisonEntry {
    YSTRProfile profile; ///< the profile compared with the base
    std::int64_t compared = 0; ///< markers compared
    std::int64_t distance = 0; ///< sum of the steps of the differences
    std::vector<YSTRDifference> differences; ///< in the base profile's marker order

    /// "ystr.insufficient", "ystr.related" or "ystr.notRelated" by the match threshold of the marker band.
    QString relationshipKey() const;
};

struct YSTRComparison {
    YSTRProfile base;
    std::vector<YSTRComparisonEntry> entries; ///< by distance, then more markers compared, then file order
};

namespace YSTRComparer {

/// Marker-name prefixes whose copies count at most one step each.
const std::set<QString>& infiniteAlleles();

/// The base profile a against profile b. Never fails.
YSTRComparisonEntry compare(const YSTRProfile& a, const YSTRProfile& b);

/// The first profile of file A against every profile of file B. Throws the parse errors and
/// FileStreamingError::invalidFormat "Keine Y-STR-Werte in Datei 1." or "... Datei 2.".
YSTRComparison compare(const std::filesystem::path& fileA, const std::filesystem::path& fileB);

/// The repeat counts of a value text in thousandths of a repeat, in text order: "11-14" gives 11000 and
/// 14000, "13.2" gives 13200, "-" and "null" give none. A value holding a number that is no repeat count
/// (beyond a million) gives none at all.
std::vector<std::int64_t> numbers(const QString& value);

} // namespace YSTRComparer

} // namespace sorvid
