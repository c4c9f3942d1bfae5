#include "engine/haplogroups/JsonTape.h"

#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/JsonScanner.h"

#include <limits>

namespace sorvid {

JsonTape::JsonTape(std::string_view document)
    : m_document(document)
{
    if (document.size() >= std::numeric_limits<std::uint32_t>::max())
        throw FileStreamingError::invalidFormat(QStringLiteral("JSON-Dokument zu groß."));
    parse();
}

void JsonTape::parse()
{
    struct Open {
        std::uint32_t value;
        std::size_t pendingStart;
    };
    std::vector<Open> open;
    std::vector<std::uint32_t> pending; // the direct children of every open container, innermost last
    JsonScanner scanner(m_document);
    using Token = JsonScanner::Token;

    for (;;) {
        const Token token = scanner.next();
        Value value;
        switch (token) {
        case Token::end: return;
        case Token::endObject:
        case Token::endArray: {
            const Open inner = open.back();
            Value& container = m_values[inner.value];
            const std::size_t children = pending.size() - inner.pendingStart;
            container.begin = std::uint32_t(m_links.size());
            container.count = std::uint32_t(container.type == Type::object ? children / 2 : children);
            m_links.insert(m_links.end(), pending.begin() + std::ptrdiff_t(inner.pendingStart), pending.end());
            pending.resize(inner.pendingStart);
            open.pop_back();
            continue;
        }
        case Token::beginObject:
        case Token::beginArray: {
            m_values.push_back({token == Token::beginObject ? Type::object : Type::array, false, 0, 0, 0});
            const auto id = std::uint32_t(m_values.size() - 1);
            if (!open.empty())
                pending.push_back(id);
            open.push_back({id, pending.size()});
            continue;
        }
        case Token::key:
        case Token::string: {
            const std::string_view raw = scanner.raw();
            value = {Type::string, scanner.escaped(), std::uint32_t(raw.data() - m_document.data()),
                     std::uint32_t(raw.size()), 0};
            break;
        }
        case Token::number: value = {Type::number, false, 0, 0, scanner.number()}; break;
        case Token::boolean: value = {Type::boolean, false, 0, 0, scanner.number()}; break;
        case Token::null: value = {Type::null, false, 0, 0, 0}; break;
        }
        m_values.push_back(value);
        if (!open.empty())
            pending.push_back(std::uint32_t(m_values.size() - 1));
    }
}

std::string JsonTape::text(std::uint32_t value) const
{
    const Value& v = m_values[value];
    std::string out;
    JsonScanner::decode(m_document.substr(v.begin, v.count), v.escaped, out);
    return out;
}

std::optional<std::uint32_t> JsonTape::member(std::uint32_t object, std::string_view key) const
{
    const Value& v = m_values[object];
    std::optional<std::uint32_t> found;
    for (std::uint32_t k = 0; k < v.count; ++k) {
        const std::uint32_t keyId = m_links[v.begin + 2 * k];
        const Value& keyValue = m_values[keyId];
        const bool equal =
            keyValue.escaped ? text(keyId) == key : m_document.substr(keyValue.begin, keyValue.count) == key;
        if (equal)
            found = m_links[v.begin + 2 * k + 1];
    }
    return found;
}

} // namespace sorvid
