#pragma once
// ComparisonExport: the tables a user saves of a two-file comparison. Every table begins with the eight
// identity columns of the pair (file, person, kit and reference build of A, then of B), repeated on every
// line, followed by the table's own columns: the summary holds named metrics, the details the individual
// segments of an autosomal result, the variants, mutations, matches or marker differences of the others.
// A region result has no details.
//
// Whole numbers are written as plain digits, real numbers with six decimals and always a point, so the
// files read the same whatever the language of the application. Pure functions; any thread.

#include "engine/comparison/DelimitedTable.h"
#include "engine/comparison/FileComparisonResult.h"
#include "engine/foundation/DataFolderModel.h"

#include <optional>
#include <utility>
#include <vector>

namespace sorvid::ComparisonExport {

/// "file_a", "person_a", "kit_a", "reference_a", then the same of file B.
QStringList identityHeaders();
/// Name, owner, kit number (empty without one) and build label ("unknown" without one) of A, then of B.
QStringList identity(const DNAFileSummary& a, const DNAFileSummary& b);

/// The 20 metrics of an autosomal result, from "shared_cm_approx" to "cm_method".
std::vector<std::pair<QString, QString>> autosomalMetrics(const AutosomalComparison& result);

/// The label of the build a result's positions are in: the build the result records when it records
/// one (after a change of places that is file B's build, not file A's), else fallback.
QString coordinateReference(const AutosomalComparison& result, const QString& fallback);

/// One row per segment: the half-identical, then the fully identical, then the X segments, each in its
/// stored order; type, chromosome (23 as X), start, end, markers, cM, reference, pairing.
std::vector<QStringList> segmentRows(const AutosomalComparison& result, const QString& reference);

/// The label of a Y-STR entry in both tables: the profile's name, else its kit, else its number.
QString ystrLabel(const YSTRComparisonEntry& entry);

/// Identity, then "metric" and "value".
DelimitedTable summary(const FileComparisonResult& result, const DNAFileSummary& a, const DNAFileSummary& b);
/// The details table, or none for a kind of result without one.
std::optional<DelimitedTable> details(const FileComparisonResult& result, const DNAFileSummary& a,
                                      const DNAFileSummary& b);

// The tables of each kind of result, which the two above choose between.
DelimitedTable summary(const AutosomalComparison& result, const DNAFileSummary& a, const DNAFileSummary& b);
DelimitedTable summary(const VariantSetComparison& result, const DNAFileSummary& a, const DNAFileSummary& b);
DelimitedTable summary(const MtComparison& result, const DNAFileSummary& a, const DNAFileSummary& b);
DelimitedTable summary(const RegionComparison& result, const DNAFileSummary& a, const DNAFileSummary& b);
DelimitedTable summary(const MatchListComparison& result, const DNAFileSummary& a, const DNAFileSummary& b);
DelimitedTable summary(const YSTRComparison& result, const DNAFileSummary& a, const DNAFileSummary& b);

std::optional<DelimitedTable> details(const AutosomalComparison& result, const DNAFileSummary& a,
                                      const DNAFileSummary& b);
std::optional<DelimitedTable> details(const VariantSetComparison& result, const DNAFileSummary& a,
                                      const DNAFileSummary& b);
std::optional<DelimitedTable> details(const MtComparison& result, const DNAFileSummary& a, const DNAFileSummary& b);
std::optional<DelimitedTable> details(const RegionComparison& result, const DNAFileSummary& a, const DNAFileSummary& b);
std::optional<DelimitedTable> details(const MatchListComparison& result, const DNAFileSummary& a,
                                      const DNAFileSummary& b);
std::optional<DelimitedTable> details(const YSTRComparison& result, const DNAFileSummary& a, const DNAFileSummary& b);

/// Whole numbers in plain decimal; real numbers with "%.6f" and a point.
QString whole(std::int64_t value);
QString real(double value);

} // namespace sorvid::ComparisonExport
