#pragma once
// The results of the comparisons other than autosomal data, printed as their records' fields.

#include "engine/comparison/FileComparisonResult.h"

#include <QJsonValue>

namespace sorvid::probe {

QJsonValue record(const VariantSetComparison& result);
QJsonValue record(const MatchListComparison& result);
QJsonValue record(const YSTRComparison& result);
QJsonValue record(const MtComparison& result);
QJsonValue record(const RegionComparison& result);

} // namespace sorvid::probe
