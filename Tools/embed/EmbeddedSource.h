#pragma once
// Writes a C++ source that carries texts as the base64 of their zlib streams, in string literals short
// enough for any compiler. For each (name, text) it defines `std::span<const char* const> name()` in the
// given namespace, the pieces to be joined in order; an absent text gives an empty span.

#include <QByteArray>

#include <optional>
#include <string>
#include <vector>

namespace sorvid::embed {

struct EmbeddedText {
    std::string function;
    std::optional<QByteArray> text;
};

QByteArray embeddedSource(const std::string& header, const std::string& nameSpace,
                          const std::vector<EmbeddedText>& texts);

} // namespace sorvid::embed
