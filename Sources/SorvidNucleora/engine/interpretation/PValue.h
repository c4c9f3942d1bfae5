#pragma once
// PValue is a p-value as the GWAS Catalog prints it, held as a decimal significand and a power of ten, so
// that the strongest associations keep their value: the catalogue lists p-values such as 1E-400, far
// below the smallest double, which a plain double would turn into 0 (and a strict parser would refuse).
// The significand lies in [1, 10), or is 0 for the value zero. Nothing here depends on the C locale.

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace sorvid {

class PValue {
public:
    PValue() = default;

    /// Reads a non-negative decimal number: digits with at most one ".", at least one digit, then
    /// optionally "e" or "E", an optional sign and digits ("2E-9", "0.00003", "1.5e-12", "1E-400").
    /// nullopt for anything else, a negative value and an exponent beyond ±100,000,000.
    static std::optional<PValue> parse(std::string_view text);

    double significand() const { return m_significand; }
    int exponent() const { return m_exponent; }
    bool isZero() const { return m_significand == 0; }

    /// The nearest double; 0 below the smallest one.
    double toDouble() const;

    /// The shortest significand that reads back the same, then "e", the signed exponent of at least two
    /// digits: "5e-08", "1.5e-12", "1e-400"; "0.0" for zero. parse() reads it back to an equal value.
    std::string text() const;

    /// One significant digit, as printf's "%.0e" writes it ("3e-09", "1e-400"); "0e+00" for zero.
    std::string oneDigitText() const;

    std::partial_ordering operator<=>(const PValue& other) const;
    bool operator==(const PValue& other) const = default;

private:
    PValue(double significand, int exponent)
        : m_significand(significand)
        , m_exponent(exponent)
    {
    }

    double m_significand = 0;
    int m_exponent = 0;
};

} // namespace sorvid
