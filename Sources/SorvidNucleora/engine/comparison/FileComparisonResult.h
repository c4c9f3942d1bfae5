#pragma once
// FileComparisonResult: the one result of comparing two files of the data folder, one alternative per
// comparison category. The autosomal comparison is the first alternative; the results of the other
// categories (Y variants, Y matches, Y-STR, mtDNA, regions) join this variant as their comparers are
// wired into ComparisonEngine::compare. A plain value; the caller owns it.

#include "engine/comparison/AutosomalComparison.h"

#include <variant>

namespace sorvid {

using FileComparisonResult = std::variant<AutosomalComparison>;

/// The autosomal result, or null when the result is of another category.
inline const AutosomalComparison* autosomalResult(const FileComparisonResult& result)
{
    return std::get_if<AutosomalComparison>(&result);
}

} // namespace sorvid
