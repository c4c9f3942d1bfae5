#pragma once
// What the Y haplogroup result view shows of a placement, as plain functions: which source label and note
// it carries, and the filled texts of its figures (the steps of its lineage are YHaplogroupResult::lineage,
// which the reports list too). Patterns are the translated texts; the functions only fill them, so a
// printed report can fill them in its own language.

#include "engine/haplogroups/YHaplogroupClassifier.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace sorvid::YResultRules {

/// "hg.y.sourceYFull" or "hg.y.sourceBackbone".
const char* sourceKey(const YHaplogroupResult& result);

/// "hg.y.matched" filled with the SNPs on the lineage and the derived SNPs of the list.
QString matchedLine(const YHaplogroupResult& result, const QString& pattern);

/// "hg.y.ages" filled with the branch, its formation age and interval, then the age of the most recent common
/// ancestor and its interval (the formation again when the tree gives none); nothing without a formation.
std::optional<QString> agesLine(const YHaplogroupResult& result, const QString& pattern);

} // namespace sorvid::YResultRules
