#pragma once
// FileComparisonResult: the one result of comparing two files of the data folder, one alternative per
// comparison category, in this order: autosomal data, Y variants, mtDNA, regions, Y match lists and Y-STR
// values. A plain value; the caller owns it.

#include "engine/comparison/AutosomalComparison.h"
#include "engine/comparison/MatchListComparison.h"
#include "engine/comparison/MtComparison.h"
#include "engine/comparison/RegionComparison.h"
#include "engine/comparison/VariantSetComparison.h"
#include "engine/haplogroups/YSTR.h"

#include <variant>

namespace sorvid {

using FileComparisonResult = std::variant<AutosomalComparison, VariantSetComparison, MtComparison, RegionComparison,
                                          MatchListComparison, YSTRComparison>;

/// The autosomal result, or null when the result is of another category.
inline const AutosomalComparison* autosomalResult(const FileComparisonResult& result)
{
    return std::get_if<AutosomalComparison>(&result);
}

} // namespace sorvid
