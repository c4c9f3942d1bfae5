#pragma once
// Which note explains the X chromosome's way between two people, from their inferred sexes: a man has
// his X from his mother alone, so two men can share X DNA only through women. The screen and the
// printed comparison report say the same.

#include "engine/comparison/AutosomalComparison.h"

namespace sorvid {

/// "x.path.maleMale", "x.path.maleFemale" (either order), "x.path.femaleFemale", or "x.path.unknown"
/// when either sex is unknown.
inline const char* xPathKey(InferredSex a, InferredSex b)
{
    if (a == InferredSex::unknown || b == InferredSex::unknown)
        return "x.path.unknown";
    if (a == InferredSex::male && b == InferredSex::male)
        return "x.path.maleMale";
    if (a == InferredSex::female && b == InferredSex::female)
        return "x.path.femaleFemale";
    return "x.path.maleFemale";
}

} // namespace sorvid
