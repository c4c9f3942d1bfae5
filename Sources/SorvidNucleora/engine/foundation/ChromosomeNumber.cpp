#include "engine/foundation/ChromosomeNumber.h"

#include "platform/text/Numbers.h"

namespace sorvid {

std::optional<int> chromosomeNumber(std::string_view label)
{
    auto trimmable = [](char c) { return c == '"' || c == ' '; };
    while (!label.empty() && trimmable(label.front()))
        label.remove_prefix(1);
    while (!label.empty() && trimmable(label.back()))
        label.remove_suffix(1);
    if (startsWithNoCase(label, "chr"))
        label.remove_prefix(3);
    if (label == "X" || label == "x" || label == "23")
        return 23;
    const auto value = parseInt64(label);
    if (!value || *value < 1 || *value > 22)
        return std::nullopt;
    return int(*value);
}

std::optional<int> chromosomeNumber(const QString& label)
{
    const QByteArray bytes = label.toUtf8();
    return chromosomeNumber(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

} // namespace sorvid
