#pragma once
// What the Y haplogroup result view shows of a placement, as plain functions: which steps of the path the
// lineage lists, which source label and note it carries, and the filled texts of its figures. Patterns are
// the translated texts; the functions only fill them, so a printed report can fill them in its own
// language.

#include "engine/haplogroups/YHaplogroupClassifier.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace sorvid::YResultRules {

/// The tree source of a placement on the installed YFull tree, exactly as the tree names itself.
inline const QString yfullSource = QStringLiteral("YFull");

/// Whether the placement was made on the installed YFull tree (the source is exactly "YFull").
bool isOnYFullTree(const YHaplogroupResult& result);

/// The names of the lineage, root first. On the YFull tree only the steps that the man's SNPs confirm (hits
/// above 0); on any other tree every step, since a backbone branch without a listed SNP is still passed.
QStringList lineageSteps(const YHaplogroupResult& result);

/// "hg.y.sourceYFull" or "hg.y.sourceBackbone".
const char* sourceKey(const YHaplogroupResult& result);

/// "hg.y.matched" filled with the SNPs on the lineage and the derived SNPs of the list.
QString matchedLine(const YHaplogroupResult& result, const QString& pattern);

/// "hg.y.ages" filled with the branch, its formation age and interval, then the age of the most recent common
/// ancestor and its interval (the formation again when the tree gives none); nothing without a formation.
std::optional<QString> agesLine(const YHaplogroupResult& result, const QString& pattern);

} // namespace sorvid::YResultRules
