#pragma once
// The tables a user exports of a multi-person comparison and of a phasing run. Positions are GRCh37,
// 1-based with the end included, and every table names it in its column coordinate_reference; real
// numbers have six decimals and a point in every language; whole numbers are plain digits. The reference
// cells of the pair tables hold the build each file was read in, never its provenance text. Pure
// functions; nothing fails.

#include "engine/comparison/DelimitedTable.h"
#include "engine/multicomparison/MultiComparison.h"
#include "engine/multicomparison/Phasing.h"

namespace sorvid::MultiExport {

/// One row per pair, in the result's order.
DelimitedTable summaryTable(const MultiComparisonResult& result);
/// One row per half-identical, fully identical and X segment of every pair.
DelimitedTable segmentTable(const MultiComparisonResult& result);
/// One row per triangulated segment.
DelimitedTable triangulationTable(const MultiComparisonResult& result);
/// One row per segment of every match: its tested-side segments, then its other-side ones.
DelimitedTable sidesTable(const PhasingResult& result);

} // namespace sorvid::MultiExport
