#pragma once
// JsonScanner: the one JSON lexer of the engines. It reads a whole document token by token and checks the
// grammar as it goes (commas, colons, nesting, strings, numbers, UTF-8), keeping nothing but the stack of
// open containers. JsonTape builds its arrays from these tokens; the FamilyTreeDNA tree reader walks a
// 130 MB document with it without holding a parse of the whole; requireJsonValues counts a stored document's
// values before a general JSON reader builds them.
//
// Strings are byte ranges of the caller's buffer, decoded on request; the buffer must outlive the scanner.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sorvid {

class JsonScanner {
public:
    enum class Token : std::uint8_t {
        beginObject,
        endObject,
        beginArray,
        endArray,
        key, ///< a member's name; the colon after it has been read
        string,
        number,
        boolean,
        null,
        end, ///< the top-level value is complete and only white space follows
    };

    explicit JsonScanner(std::string_view document);

    /// The next token. Throws FileStreamingError::invalidFormat "JSON-Syntaxfehler bei Byte N." at the first
    /// byte that breaks the grammar; after end, returns end again.
    Token next();

    /// The last key or string: its bytes between the quotes as they stand, and whether they hold escapes.
    std::string_view raw() const { return m_raw; }
    bool escaped() const { return m_escaped; }
    /// The decoded UTF-8 text of the last key or string.
    std::string text() const;
    /// The last number (out-of-range numbers read as infinity) or boolean.
    double number() const { return m_number; }
    bool boolean() const { return m_number != 0; }
    /// How many bytes of the document are read; the tokens before them are not looked at again.
    std::size_t offset() const { return m_at; }

    /// Reads past the value whose first token was first: nothing more for a scalar, up to and including
    /// the matching end for an object or array.
    void skipValue(Token first);

    /// Decodes the bytes of a string (as raw() gives them) into out, which is cleared first. A lone
    /// surrogate becomes U+FFFD.
    static void decode(std::string_view raw, bool escaped, std::string& out);

private:
    enum class Expect : std::uint8_t { value, firstValueOrEnd, key, firstKeyOrEnd, afterValue, finished };

    void skipSpace();
    void scanString();
    void scanNumber();
    Token scanValue();
    [[noreturn]] void fail(std::size_t at) const;

    std::string_view m_document;
    std::size_t m_at = 0;
    std::vector<char> m_open; ///< '{' or '[' for every open container, innermost last
    Expect m_expect = Expect::value;
    std::string_view m_raw;
    bool m_escaped = false;
    double m_number = 0;
};

/// Throws FileStreamingError::invalidFormat "Mehr als N Werte in einem JSON-Dokument." as soon as document
/// holds more than largest values (objects, arrays, strings, numbers, booleans and nulls; member names are
/// not counted), and the scanner's syntax error where it is no JSON. QJsonDocument spends some sixteen bytes
/// on a value and a hundred more on every object or array, "{}" of two bytes among them: this bounds what it
/// makes of a document before it is called.
void requireJsonValues(std::string_view document, std::int64_t largest);

} // namespace sorvid
