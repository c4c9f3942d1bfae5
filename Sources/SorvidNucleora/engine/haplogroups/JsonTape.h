#pragma once
// JsonTape: a whole JSON document read into flat arrays, for the large documents the haplogroup engines
// walk in any order (the 15 MB YFull tree), where a general DOM costs more than the walk that follows. The
// tokens come from JsonScanner; nesting is handled with an explicit stack, so depth costs no call stack.
// Strings are kept as byte ranges of the caller's buffer and decoded on request; the buffer must outlive
// the tape.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvid {

class JsonTape {
public:
    enum class Type : std::uint8_t { object, array, string, number, boolean, null };

    /// Throws FileStreamingError::invalidFormat naming the byte offset of a syntax error or of invalid UTF-8.
    explicit JsonTape(std::string_view document);

    /// Value 0 is the top-level value.
    static constexpr std::uint32_t root = 0;

    Type type(std::uint32_t value) const { return m_values[value].type; }
    double number(std::uint32_t value) const { return m_values[value].number; }
    /// The decoded bytes (UTF-8) of a string value.
    std::string text(std::uint32_t value) const;

    /// Elements of an array, in order.
    std::uint32_t size(std::uint32_t container) const { return m_values[container].count; }
    std::uint32_t element(std::uint32_t array, std::uint32_t k) const { return m_links[m_values[array].begin + k]; }
    /// The value of an object's member key (its last occurrence), when there is one.
    std::optional<std::uint32_t> member(std::uint32_t object, std::string_view key) const;

private:
    struct Value {
        Type type = Type::null;
        bool escaped = false; ///< string with backslash escapes
        std::uint32_t begin = 0; ///< string: byte offset after the quote; container: first link
        std::uint32_t count = 0; ///< string: byte length; array: elements; object: members
        double number = 0;
    };

    void parse();

    std::string_view m_document;
    std::vector<Value> m_values;
    /// Arrays: element value ids. Objects: key and value ids, alternating.
    std::vector<std::uint32_t> m_links;
};

} // namespace sorvid
