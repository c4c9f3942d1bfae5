#pragma once
// ByteFields reads tab-separated fields of one line in place: the views it returns point into the line
// and live as long as it. Nothing here allocates except the list of fields.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sorvid::ByteFields {

/// Cuts at tabs into at most limit fields; the last field keeps the rest of the line, tabs included. A
/// limit of 0 or less cuts at every tab. An empty line is one empty field.
std::vector<std::string_view> split(std::string_view line, int limit);

/// 1 to 22, and 23 for "X"/"x"/"23"; an optional "chr" prefix in any case is dropped when something
/// follows it. Leading zeros are allowed ("chr01"). Y, MT, 0, 24 and anything else give none.
std::optional<int> chromosome(std::string_view field);

/// Decimal digits only, within the signed 64-bit range.
std::optional<std::int64_t> integer(std::string_view field);

/// The value of key in a VCF INFO field ("DB;AF=0.5"): the rest of the first entry "key=...", possibly
/// empty. Flags without "=" never match.
std::optional<std::string_view> info(std::string_view field, std::string_view key);

/// A decimal number: an optional "-", digits with at most one point (".5" and "5." read), an optional
/// exponent after at least one digit. "+1", "1,5", "nan", a lone point and values beyond the double
/// range give none.
std::optional<double> number(std::string_view field);

} // namespace sorvid::ByteFields
