#include "engine/interpretation/PValue.h"

#include "platform/text/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace sorvid {

namespace {

/// Exponents beyond this are refused, so that shifting by the digits of the significand cannot overflow.
constexpr long long exponentLimit = 100'000'000;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string exponentText(long long exponent)
{
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (digits.size() < 2)
        digits.insert(0, 1, '0');
    return (exponent < 0 ? "e-" : "e+") + digits;
}

} // namespace

std::optional<PValue> PValue::parse(std::string_view text)
{
    // Split into the digits of the significand (without the point), the place of the point, and the
    // exponent; then move the point behind the first non-zero digit by text, not by arithmetic, so that
    // the significand is the double nearest to the printed digits.
    std::string digits;
    std::size_t i = 0;
    long long pointAfter = -1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c))
            digits += c;
        else if (c == '.' && pointAfter < 0)
            pointAfter = static_cast<long long>(digits.size());
        else
            break;
    }
    if (digits.empty())
        return std::nullopt;
    if (pointAfter < 0)
        pointAfter = static_cast<long long>(digits.size());
    long long exponent = 0;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E')
            return std::nullopt;
        std::string_view rest = text.substr(i + 1);
        bool negative = false;
        if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
            negative = rest.front() == '-';
            rest.remove_prefix(1);
        }
        if (rest.empty())
            return std::nullopt;
        for (const char c : rest)
            if (!isDigit(c))
                return std::nullopt;
        long long value = 0;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        if (ec != std::errc() || end != rest.data() + rest.size() || value > exponentLimit)
            return std::nullopt;
        exponent = negative ? -value : value;
    }

    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return PValue(0, 0);
    const std::size_t last = digits.find_last_not_of('0');
    // The value is 0.d1d2... × 10^(pointAfter - first) with d1 the first non-zero digit.
    const long long power = exponent + pointAfter - static_cast<long long>(first) - 1;
    if (power > exponentLimit || power < -exponentLimit)
        return std::nullopt;
    std::string normal(1, digits[first]);
    if (last > first) {
        normal += '.';
        normal.append(digits, first + 1, last - first);
    }
    double significand = 0;
    const auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), significand);
    if (ec != std::errc() || end != normal.data() + normal.size())
        return std::nullopt;
    if (significand >= 10) {
        // Seventeen nines and more round up to 10.
        significand = 1;
        return PValue(significand, static_cast<int>(power + 1));
    }
    return PValue(significand, static_cast<int>(power));
}

double PValue::toDouble() const
{
    if (isZero())
        return 0;
    // Read back through text, so that the result is the double nearest to the decimal value.
    const std::string written = formatShortest(m_significand) + exponentText(m_exponent);
    double value = 0;
    const auto [end, ec] = std::from_chars(written.data(), written.data() + written.size(), value);
    if (ec == std::errc())
        return value;
    return m_exponent < 0 ? 0.0 : std::numeric_limits<double>::infinity();
}

std::string PValue::text() const
{
    if (isZero())
        return "0.0";
    return formatShortest(m_significand) + exponentText(m_exponent);
}

std::string PValue::oneDigitText() const
{
    if (isZero())
        return "0e+00";
    std::string digit = formatFixed(m_significand, 0);
    long long exponent = m_exponent;
    if (digit == "10") {
        digit = "1";
        ++exponent;
    }
    return digit + exponentText(exponent);
}

std::partial_ordering PValue::operator<=>(const PValue& other) const
{
    if (isZero() || other.isZero())
        return m_significand <=> other.m_significand;
    if (m_exponent != other.m_exponent)
        return m_exponent <=> other.m_exponent;
    return m_significand <=> other.m_significand;
}

} // namespace sorvid
