#pragma once
// The Y-DNA result tables of some men: Y-SNP lists in the two layouts that the Y classifier reads, and Y-STR
// tables in the two layouts of the services' exports. Positions and alleles of the named Y-SNPs are those of
// the invented Y (its markers), not of a published assembly.

#include "Kit.h"

namespace sorvid::sample {

enum class SNPListLayout {
    namedVariants, // a sequencing test's list of the named variants found: name, position, alleles
    resultWords, // an SNP test's results: name (aliases joined by "/") and Positive or Negative
    resultSigns, // the same with + and -
};

/// The man's Y-SNP list: the derived SNPs of his paternal line; an SNP result list adds one SNP of each
/// branch that leaves his path, tested negative.
QJsonObject writeYSNPList(const KitContext& kit, SNPListLayout layout);

enum class YSTRLayout {
    rowPerKit, // a header of kit, name, haplogroup and the markers, then one row per kit
    transposed, // one marker and its value a row
};

/// The man's 37-marker Y-STR haplotype.
QJsonObject writeYSTR(const KitContext& kit, YSTRLayout layout);

} // namespace sorvid::sample
