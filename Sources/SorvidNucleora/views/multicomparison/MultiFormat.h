#pragma once
// How the multi-comparison and phasing windows write their figures: centiMorgans with a fixed number of
// decimals, rounded as C rounds, in the separators of the window's language (1234.56 with one decimal
// gives 1,234.6 in English, 1.234,6 in German); whole numbers grouped the same way.

#include <QString>

#include <cstdint>

namespace sorvid::MultiFormat {

/// value with decimals fraction digits in the separators of the window's language.
QString localeDecimal(double value, int decimals);
/// value with the digit grouping of the window's language.
QString localeInteger(std::int64_t value);

} // namespace sorvid::MultiFormat
