#pragma once
// ComparisonExport: the tables a user saves of a two-file comparison of Y variants, Y match lists, Y-STR
// values, mtDNA sequences or BED regions. A summary of named metrics for every result and, except for
// regions, a details table of the single variants, mutations, matches or marker differences. Every line
// starts with the eight identity cells of the two files. Whole numbers are plain decimal digits; real
// numbers have six decimals and a point in every language. Pure functions; nothing fails.

#include "engine/comparison/DelimitedTable.h"
#include "engine/comparison/MatchListComparison.h"
#include "engine/comparison/MtComparison.h"
#include "engine/comparison/RegionComparison.h"
#include "engine/comparison/VariantSetComparison.h"
#include "engine/foundation/DataFolderModel.h"
#include "engine/haplogroups/YSTR.h"

#include <optional>

namespace sorvid::ComparisonExport {

/// "file_a", "person_a", "kit_a", "reference_a", then the same for B.
QStringList identityHeaders();
/// Name, owner, kit number (empty when none) and build label ("unknown" when none) of A, then of B.
QStringList identity(const DNAFileSummary& a, const DNAFileSummary& b);

/// The label of a Y-STR entry in both tables: the profile's name, else its kit, else its number.
QString ystrLabel(const YSTRComparisonEntry& entry);

DelimitedTable summary(const VariantSetComparison& result, const DNAFileSummary& a, const DNAFileSummary& b);
DelimitedTable summary(const MtComparison& result, const DNAFileSummary& a, const DNAFileSummary& b);
DelimitedTable summary(const RegionComparison& result, const DNAFileSummary& a, const DNAFileSummary& b);
DelimitedTable summary(const MatchListComparison& result, const DNAFileSummary& a, const DNAFileSummary& b);
DelimitedTable summary(const YSTRComparison& result, const DNAFileSummary& a, const DNAFileSummary& b);

std::optional<DelimitedTable> details(const VariantSetComparison& result, const DNAFileSummary& a,
                                      const DNAFileSummary& b);
std::optional<DelimitedTable> details(const MtComparison& result, const DNAFileSummary& a, const DNAFileSummary& b);
/// Regions have no details: none.
std::optional<DelimitedTable> details(const RegionComparison& result, const DNAFileSummary& a, const DNAFileSummary& b);
std::optional<DelimitedTable> details(const MatchListComparison& result, const DNAFileSummary& a,
                                      const DNAFileSummary& b);
std::optional<DelimitedTable> details(const YSTRComparison& result, const DNAFileSummary& a, const DNAFileSummary& b);

} // namespace sorvid::ComparisonExport
