#pragma once
// The lines the match list shows under a selected match, as plain functions: the age of the common paternal
// ancestor from the count of differing SNPs (the SNP clock at the rate of the man's own BED region when it
// is known), the common branch on the installed YFull tree with its age, and the label of a column's tile.
// Patterns are the translated texts; the functions only fill them.

#include "engine/haplogroups/YTree.h"
#include "state/bigy/MatchRows.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace sorvid::MatchListRules {

/// Years per SNP at a callable length: the YFull rate from 1,000,001 bases on, else the usual Big Y value.
double yearsPerSNP(std::optional<std::int64_t> callableLength);

/// "matches.snpClock" filled with the differing SNPs, the age, its interval, the rate and the suffix
/// ("matches.snpClock.bed" with the length in Mb as BigYExplainer::callableMillions writes it in the reading
/// language, when it is known, else noBedSuffix). None for a row of a
/// list without a column of differences (nobody counted them) and for a row without a difference.
std::optional<QString> snpClockLine(const MatchRow& row, std::optional<std::int64_t> callableLength,
                                    const QString& pattern, const QString& bedSuffix, const QString& noBedSuffix);

/// "matches.yfullCommon" filled with the common branch of ownNode and the match's haplogroup on tree and
/// that branch's age; none when the haplogroup is not on the tree or the branch has no age.
std::optional<QString> commonBranchLine(const YTree& tree, std::ptrdiff_t ownNode, const MatchRow& row,
                                        const QString& pattern);

/// A column name as a tile label: every underscore a blank.
QString tileLabel(const QString& column);

} // namespace sorvid::MatchListRules
