#include "engine/foundation/JsonScanner.h"

#include "engine/foundation/ByteText.h"
#include "engine/foundation/FileStreamingError.h"

#include <charconv>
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

JsonScanner::JsonScanner(std::string_view document)
    : m_document(document)
{
}

void JsonScanner::fail(std::size_t at) const
{
    throw FileStreamingError::invalidFormat(QStringLiteral("JSON-Syntaxfehler bei Byte %1.").arg(qulonglong(at)));
}

void JsonScanner::skipSpace()
{
    while (m_at < m_document.size() && isSpace(m_document[m_at]))
        ++m_at;
}

void JsonScanner::scanString()
{
    // m_at is on the opening quote.
    const std::size_t begin = ++m_at;
    bool escaped = false;
    while (m_at < m_document.size()) {
        const char c = m_document[m_at];
        if (c == '"') {
            m_raw = m_document.substr(begin, m_at - begin);
            m_escaped = escaped;
            ++m_at;
            return;
        }
        if (static_cast<unsigned char>(c) < 0x20)
            fail(m_at);
        if (c == '\\') {
            escaped = true;
            if (m_at + 1 >= m_document.size())
                fail(m_at);
            const char e = m_document[m_at + 1];
            if (e == 'u') {
                if (m_at + 6 > m_document.size())
                    fail(m_at);
                for (std::size_t k = 2; k < 6; ++k)
                    if (hexValue(m_document[m_at + k]) < 0)
                        fail(m_at);
                m_at += 6;
            } else if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' || e == 'r' || e == 't')
                m_at += 2;
            else
                fail(m_at);
            continue;
        }
        const std::size_t length = bytetext::utf8SequenceLength(m_document, m_at);
        if (length == 0)
            fail(m_at);
        m_at += length;
    }
    fail(m_at);
}

void JsonScanner::scanNumber()
{
    const std::size_t begin = m_at;
    const auto digits = [&] {
        const std::size_t start = m_at;
        while (m_at < m_document.size() && isDigit(m_document[m_at]))
            ++m_at;
        return m_at > start;
    };
    if (m_at < m_document.size() && m_document[m_at] == '-')
        ++m_at;
    if (m_at < m_document.size() && m_document[m_at] == '0')
        ++m_at;
    else if (!digits())
        fail(begin);
    if (m_at < m_document.size() && m_document[m_at] == '.') {
        ++m_at;
        if (!digits())
            fail(begin);
    }
    if (m_at < m_document.size() && (m_document[m_at] == 'e' || m_document[m_at] == 'E')) {
        ++m_at;
        if (m_at < m_document.size() && (m_document[m_at] == '+' || m_document[m_at] == '-'))
            ++m_at;
        if (!digits())
            fail(begin);
    }
    const char* first = m_document.data() + begin;
    const auto [end, error] = std::from_chars(first, m_document.data() + m_at, m_number);
    // Out-of-range numbers are not refused by JSON; they read as infinity and no reader accepts them.
    if (error == std::errc::result_out_of_range)
        m_number = first[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    else if (error != std::errc() || end != m_document.data() + m_at)
        fail(begin);
}

JsonScanner::Token JsonScanner::scanValue()
{
    if (m_at >= m_document.size())
        fail(m_at);
    const char c = m_document[m_at];
    switch (c) {
    case '{':
        ++m_at;
        m_open.push_back('{');
        m_expect = Expect::firstKeyOrEnd;
        return Token::beginObject;
    case '[':
        ++m_at;
        m_open.push_back('[');
        m_expect = Expect::firstValueOrEnd;
        return Token::beginArray;
    case '"':
        scanString();
        m_expect = Expect::afterValue;
        return Token::string;
    case 't':
    case 'f':
    case 'n': {
        const std::string_view word = c == 't' ? "true" : c == 'f' ? "false" : "null";
        if (m_document.substr(m_at, word.size()) != word)
            fail(m_at);
        m_at += word.size();
        m_number = c == 't' ? 1.0 : 0.0;
        m_expect = Expect::afterValue;
        return c == 'n' ? Token::null : Token::boolean;
    }
    default:
        if (c != '-' && !isDigit(c))
            fail(m_at);
        scanNumber();
        m_expect = Expect::afterValue;
        return Token::number;
    }
}

JsonScanner::Token JsonScanner::next()
{
    for (;;) {
        skipSpace();
        switch (m_expect) {
        case Expect::finished: return Token::end;
        case Expect::value: return scanValue();
        case Expect::firstValueOrEnd:
            if (m_at < m_document.size() && m_document[m_at] == ']') {
                ++m_at;
                m_open.pop_back();
                m_expect = Expect::afterValue;
                return Token::endArray;
            }
            return scanValue();
        case Expect::firstKeyOrEnd:
            if (m_at < m_document.size() && m_document[m_at] == '}') {
                ++m_at;
                m_open.pop_back();
                m_expect = Expect::afterValue;
                return Token::endObject;
            }
            [[fallthrough]];
        case Expect::key:
            if (m_at >= m_document.size() || m_document[m_at] != '"')
                fail(m_at);
            scanString();
            skipSpace();
            if (m_at >= m_document.size() || m_document[m_at] != ':')
                fail(m_at);
            ++m_at;
            m_expect = Expect::value;
            return Token::key;
        case Expect::afterValue: {
            if (m_open.empty()) {
                if (m_at != m_document.size())
                    fail(m_at);
                m_expect = Expect::finished;
                return Token::end;
            }
            if (m_at >= m_document.size())
                fail(m_at);
            const char inner = m_open.back();
            const char c = m_document[m_at];
            if (c == ',') {
                ++m_at;
                m_expect = inner == '{' ? Expect::key : Expect::value;
                continue;
            }
            if (c != (inner == '{' ? '}' : ']'))
                fail(m_at);
            ++m_at;
            m_open.pop_back();
            return inner == '{' ? Token::endObject : Token::endArray;
        }
        }
    }
}

void JsonScanner::skipValue(Token first)
{
    if (first != Token::beginObject && first != Token::beginArray)
        return;
    // The value's own container is open; read until the stack is back below it.
    const std::size_t depth = m_open.size() - 1;
    while (m_open.size() > depth)
        next();
}

std::string JsonScanner::text() const
{
    std::string out;
    decode(m_raw, m_escaped, out);
    return out;
}

void JsonScanner::decode(std::string_view raw, bool escaped, std::string& out)
{
    out.clear();
    if (!escaped) {
        out.assign(raw);
        return;
    }
    out.reserve(raw.size());
    // The scanner has checked every escape, so the reads below stay inside raw.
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
}

void requireJsonValues(std::string_view document, std::int64_t largest)
{
    JsonScanner scanner(document);
    std::int64_t values = 0;
    for (JsonScanner::Token token = scanner.next(); token != JsonScanner::Token::end; token = scanner.next()) {
        if (token == JsonScanner::Token::key || token == JsonScanner::Token::endObject
            || token == JsonScanner::Token::endArray)
            continue;
        if (++values > largest)
            throw FileStreamingError::invalidFormat(
                QStringLiteral("Mehr als %1 Werte in einem JSON-Dokument.").arg(largest));
    }
}

} // namespace sorvid
