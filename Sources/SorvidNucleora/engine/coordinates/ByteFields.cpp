#include "engine/coordinates/ByteFields.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace sorvid::ByteFields {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::vector<std::string_view> split(std::string_view line, int limit)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (limit <= 0 || int(fields.size()) < limit - 1) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos)
            break;
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

std::optional<int> chromosome(std::string_view field)
{
    if (field.size() >= 4 && (field[0] == 'c' || field[0] == 'C') && (field[1] == 'h' || field[1] == 'H')
        && (field[2] == 'r' || field[2] == 'R'))
        field.remove_prefix(3);
    if (field.empty())
        return std::nullopt;
    if (field == "x" || field == "X")
        return 23;
    // More digits than any chromosome number with leading zeros needs; keeps the value from overflowing.
    if (field.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char c : field) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 23)
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> integer(std::string_view field)
{
    if (field.empty())
        return std::nullopt;
    for (char c : field)
        if (!isDigit(c))
            return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return value;
}

std::optional<std::string_view> info(std::string_view field, std::string_view key)
{
    while (!field.empty()) {
        const std::size_t end = field.find(';');
        const std::string_view entry = field.substr(0, end);
        if (entry.size() > key.size() && entry.substr(0, key.size()) == key && entry[key.size()] == '=')
            return entry.substr(key.size() + 1);
        if (end == std::string_view::npos)
            break;
        field.remove_prefix(end + 1);
    }
    return std::nullopt;
}

std::optional<double> number(std::string_view field)
{
    // The shape is checked here; from_chars does the exact rounding but would accept "nan" and "inf".
    std::size_t i = field.size() > 0 && field[0] == '-' ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (isDigit(c)) {
            digits = true;
        } else if (c == '.') {
            if (point)
                return std::nullopt;
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < field.size()) {
        if ((field[i] != 'e' && field[i] != 'E') || i + 1 == field.size())
            return std::nullopt;
        std::size_t j = i + 1;
        if (field[j] == '+' || field[j] == '-')
            ++j;
        if (j == field.size())
            return std::nullopt;
        for (; j < field.size(); ++j)
            if (!isDigit(field[j]))
                return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace sorvid::ByteFields
