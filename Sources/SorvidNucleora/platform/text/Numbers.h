#pragma once
// Strict parsing and checked arithmetic. Independent of the C locale that Qt sets: nothing here reads
// or writes a decimal comma.

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorvid {

/// A decimal integer: an optional "+" or "-", then digits only; nullopt on anything else or on overflow.
std::optional<std::int64_t> parseInt64(std::string_view text);

/// Digits only, no sign; nullopt on anything else or on overflow.
std::optional<std::uint64_t> parseUnsigned(std::string_view text);

/// Digits with optional thousands separators ("12,345" or "12.345" in groups of three, or blanks);
/// nullopt on a fraction, a sign or anything else.
std::optional<std::int64_t> parseGroupedPositive(std::string_view text);

/// A decimal number with an optional sign and exponent ("+3", "-0.5", "1e-3"); nullopt on anything else,
/// on an exponent out of range and on inf or nan.
std::optional<double> parseFiniteDouble(std::string_view text);

/// Removes ASCII blanks, tabs, CR and LF at both ends.
std::string_view trimAscii(std::string_view text);

/// ASCII-only case folding for keys, names of columns and the like.
std::string lowerAscii(std::string_view text);
std::string upperAscii(std::string_view text);
bool startsWithNoCase(std::string_view text, std::string_view prefix);
bool equalsNoCase(std::string_view a, std::string_view b);

/// a + b and a * b; nullopt when the result leaves the 64-bit range.
std::optional<std::int64_t> checkedAdd(std::int64_t a, std::int64_t b);
std::optional<std::int64_t> checkedMul(std::int64_t a, std::int64_t b);

/// Decimal text of value with exactly `decimals` digits after the point, rounded as C's printf rounds
/// (62.5 with no decimals is "62"). Always a point, never a comma.
std::string formatFixed(double value, int decimals);
QString formatFixedQ(double value, int decimals);

/// The shortest text that reads back as the same double, with a point.
std::string formatShortest(double value);

} // namespace sorvid
