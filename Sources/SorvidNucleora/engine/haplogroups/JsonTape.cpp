#include "engine/haplogroups/JsonTape.h"

#include "engine/foundation/ByteText.h"
#include "engine/foundation/FileStreamingError.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace sorvid {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80)
        out.push_back(char(code));
    else if (code < 0x800) {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
}

} // namespace

JsonTape::JsonTape(std::string_view document)
    : m_document(document)
{
    if (document.size() >= std::numeric_limits<std::uint32_t>::max())
        throw FileStreamingError::invalidFormat(QStringLiteral("JSON-Dokument zu groß."));
    parse();
}

void JsonTape::fail(std::size_t at) const
{
    throw FileStreamingError::invalidFormat(QStringLiteral("JSON-Syntaxfehler bei Byte %1.").arg(qulonglong(at)));
}

std::uint32_t JsonTape::parseString(std::size_t& at)
{
    // at is on the opening quote.
    const std::size_t begin = ++at;
    bool escaped = false;
    while (at < m_document.size()) {
        const char c = m_document[at];
        if (c == '"') {
            Value value{Type::string, escaped, std::uint32_t(begin), std::uint32_t(at - begin), 0};
            ++at;
            m_values.push_back(value);
            return std::uint32_t(m_values.size() - 1);
        }
        if (static_cast<unsigned char>(c) < 0x20)
            fail(at);
        if (c == '\\') {
            escaped = true;
            if (at + 1 >= m_document.size())
                fail(at);
            const char e = m_document[at + 1];
            if (e == 'u') {
                if (at + 6 > m_document.size())
                    fail(at);
                for (std::size_t k = 2; k < 6; ++k)
                    if (hexValue(m_document[at + k]) < 0)
                        fail(at);
                at += 6;
            } else if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' || e == 'r' || e == 't')
                at += 2;
            else
                fail(at);
            continue;
        }
        const std::size_t length = bytetext::utf8SequenceLength(m_document, at);
        if (length == 0)
            fail(at);
        at += length;
    }
    fail(at);
}

std::uint32_t JsonTape::parseNumber(std::size_t& at)
{
    const std::size_t begin = at;
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < m_document.size() && isDigit(m_document[at]))
            ++at;
        return at > start;
    };
    if (at < m_document.size() && m_document[at] == '-')
        ++at;
    if (at < m_document.size() && m_document[at] == '0')
        ++at;
    else if (!digits())
        fail(begin);
    if (at < m_document.size() && m_document[at] == '.') {
        ++at;
        if (!digits())
            fail(begin);
    }
    if (at < m_document.size() && (m_document[at] == 'e' || m_document[at] == 'E')) {
        ++at;
        if (at < m_document.size() && (m_document[at] == '+' || m_document[at] == '-'))
            ++at;
        if (!digits())
            fail(begin);
    }
    double number = 0;
    const char* first = m_document.data() + begin;
    const auto [end, error] = std::from_chars(first, m_document.data() + at, number);
    // Out-of-range numbers are not refused by JSON; they read as infinity and no age accepts them.
    if (error == std::errc::result_out_of_range)
        number = first[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    else if (error != std::errc() || end != m_document.data() + at)
        fail(begin);
    m_values.push_back({Type::number, false, 0, 0, number});
    return std::uint32_t(m_values.size() - 1);
}

void JsonTape::parse()
{
    struct Open {
        std::uint32_t value;
        std::size_t pendingStart;
        bool expectKey; ///< object: the next token is a key (or the end)
    };
    std::vector<Open> open;
    std::vector<std::uint32_t> pending; // the direct children of every open container, innermost last
    std::size_t at = 0;
    const std::size_t size = m_document.size();
    auto skipSpace = [&] {
        while (at < size && isSpace(m_document[at]))
            ++at;
    };

    for (;;) {
        skipSpace();
        if (at >= size)
            fail(at);
        // A value is expected here: at the top, after "[" or ",", or after a key's ":".
        const bool objectKey = !open.empty() && open.back().expectKey;
        const char c = m_document[at];
        if (objectKey && c != '"')
            fail(at);
        std::uint32_t id = 0;
        bool scalar = true;
        switch (c) {
        case '{':
        case '[': {
            m_values.push_back({c == '{' ? Type::object : Type::array, false, 0, 0, 0});
            id = std::uint32_t(m_values.size() - 1);
            ++at;
            scalar = false;
            break;
        }
        case '"': id = parseString(at); break;
        case 't':
        case 'f':
        case 'n': {
            const std::string_view word = c == 't' ? "true" : c == 'f' ? "false" : "null";
            if (m_document.substr(at, word.size()) != word)
                fail(at);
            at += word.size();
            m_values.push_back({c == 'n' ? Type::null : Type::boolean, false, 0, 0, c == 't' ? 1.0 : 0.0});
            id = std::uint32_t(m_values.size() - 1);
            break;
        }
        default:
            if (c != '-' && !isDigit(c))
                fail(at);
            id = parseNumber(at);
        }
        if (!open.empty())
            pending.push_back(id);

        if (objectKey) {
            skipSpace();
            if (at >= size || m_document[at] != ':')
                fail(at);
            ++at;
            open.back().expectKey = false;
            continue;
        }
        if (!scalar) {
            open.push_back({id, pending.size(), m_values[id].type == Type::object});
            skipSpace();
            // An empty container closes at once.
            const char close = m_values[id].type == Type::object ? '}' : ']';
            if (at < size && m_document[at] == close) {
                ++at;
                open.pop_back();
                m_values[id].begin = std::uint32_t(m_links.size());
            } else
                continue;
        }
        // After a value: "," continues the innermost container, "]" or "}" closes it (possibly many).
        for (;;) {
            if (open.empty())
                break;
            skipSpace();
            if (at >= size)
                fail(at);
            Open& inner = open.back();
            Value& container = m_values[inner.value];
            const char next = m_document[at];
            if (next == ',') {
                ++at;
                inner.expectKey = container.type == Type::object;
                break;
            }
            if (next != (container.type == Type::object ? '}' : ']'))
                fail(at);
            ++at;
            const std::size_t children = pending.size() - inner.pendingStart;
            container.begin = std::uint32_t(m_links.size());
            container.count = std::uint32_t(container.type == Type::object ? children / 2 : children);
            m_links.insert(m_links.end(), pending.begin() + std::ptrdiff_t(inner.pendingStart), pending.end());
            pending.resize(inner.pendingStart);
            open.pop_back();
        }
        if (open.empty()) {
            skipSpace();
            if (at != size)
                fail(at);
            return;
        }
    }
}

std::string JsonTape::text(std::uint32_t value) const
{
    const Value& v = m_values[value];
    const std::string_view raw = m_document.substr(v.begin, v.count);
    if (!v.escaped)
        return std::string(raw);
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out.push_back(raw[i]);
            continue;
        }
        const char e = raw[++i];
        switch (e) {
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
            auto hex4 = [&](std::size_t k) {
                std::uint32_t code = 0;
                for (std::size_t j = 0; j < 4; ++j)
                    code = code * 16 + std::uint32_t(hexValue(raw[k + j]));
                return code;
            };
            std::uint32_t code = hex4(i + 1);
            i += 4;
            if (code >= 0xD800 && code <= 0xDBFF && i + 6 < raw.size() && raw[i + 1] == '\\' && raw[i + 2] == 'u') {
                const std::uint32_t low = hex4(i + 3);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    i += 6;
                }
            }
            if (code >= 0xD800 && code <= 0xDFFF)
                code = 0xFFFD; // a lone surrogate is no character
            appendUtf8(out, code);
            break;
        }
        default: out.push_back(e); // '"', '\\' and '/'
        }
    }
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
