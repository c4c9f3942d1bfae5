#pragma once
// The autosome-and-X number of a chromosome label, the rule shared by the comparisons and the cytoband
// tables: double quotes and blanks trimmed at both ends, a leading "chr" in any case dropped, "X", "x"
// and "23" give 23, otherwise a decimal integer (optional sign) from 1 to 22. Y, MT, M, XY, 0, 24 and
// above and contig names give none.

#include <QString>

#include <optional>
#include <string_view>

namespace sorvid {

std::optional<int> chromosomeNumber(std::string_view label);
std::optional<int> chromosomeNumber(const QString& label);

} // namespace sorvid
