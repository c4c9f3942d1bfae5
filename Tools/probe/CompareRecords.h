#pragma once
// The comparisons of the categories other than autosomal data, printed as their records' fields.

#include "engine/foundation/DataFolderModel.h"
#include "engine/intake/CompareCategory.h"

#include <QJsonValue>

namespace sorvid::probe {

/// The result of comparing A with B in a category other than autosomal, as a JSON object.
QJsonValue otherComparison(CompareCategory category, const DNAFileSummary& a, const DNAFileSummary& b);

} // namespace sorvid::probe
