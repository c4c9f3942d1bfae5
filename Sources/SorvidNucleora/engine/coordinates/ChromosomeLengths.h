#pragma once
// The display order of the human chromosomes and their assembled lengths in the two reference builds,
// in base pairs, and the chromosome-name rule of the chromosome overview.

#include "engine/coordinates/GenomeBuild.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>

namespace sorvid::ChromosomeLengths {

/// "1" … "22", "X", "Y", "MT".
const std::array<QString, 25>& order();

/// Name of order() to length in base pairs, 25 entries each.
const std::map<QString, std::int64_t>& grch37();
const std::map<QString, std::int64_t>& grch38();
const std::map<QString, std::int64_t>& forBuild(GenomeBuild build);

/// Upper case; a leading "CHR" dropped; "M" becomes "MT", "23" "X", "24" "Y". Blanks stay.
QString normalize(const QString& name);

/// The build whose chromosome 1 is exactly length base pairs long, or none: the mark by which a
/// reference table of the other build is told.
std::optional<GenomeBuild> buildOfChromosome1(std::int64_t length);

} // namespace sorvid::ChromosomeLengths
