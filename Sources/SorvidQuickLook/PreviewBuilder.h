#pragma once

// The file preview: one self-contained HTML page that summarises a BAM header, a BED region file or a FASTA
// file from a bounded prefix of it. The page builder links nothing but the C++ library and zlib, shares no
// code or state with the application, keeps nothing between calls and never writes. Its texts are fixed
// German texts.
//
// Every function takes a path and never fails: a file that cannot be read gives a body that says so.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace PreviewBuilder {

// Bytes read from the start of a file, at most the budget of the body.
inline constexpr std::size_t bamBudget = 2'000'000;
inline constexpr std::size_t bedBudget = 8'000'000;
inline constexpr std::size_t fastaBudget = 4'000'000;
// Inflation of a BAM prefix stops once this much has come out.
inline constexpr std::size_t bamInflateLimit = 4'000'000;

// The page's size in a host window, in points.
inline constexpr int pageWidth = 760;
inline constexpr int pageHeight = 720;

// The start of a file. `readable` is false when the file could not be opened or a read failed, so that an
// unreadable file is told apart from an empty one.
struct Prefix {
    std::string bytes;
    bool readable = false;
};

// The complete lines at the start of a text file, decoded from UTF-8 (bad sequences become U+FFFD, a leading
// byte-order mark is dropped). `truncated` is true when the file holds more than the budget, so that `text`
// covers only its start; `readable` as in Prefix. `binary` is true when the start of the file is compressed
// or binary data (see looksBinary), whose decoded text would be noise.
struct TextSample {
    std::string text;
    bool truncated = false;
    bool readable = false;
    bool binary = false;
};

// The whole page for the file; the body follows the extension: bam, bed, anything else as FASTA.
std::string html(const std::filesystem::path& file);

// The page without the line of its dark-mode rule (the first line that holds "@media"), for a renderer
// that knows no media queries and drops every style rule after one; the page as it is without such a line.
std::string lightPage(std::string page);

// An HTML table of key/value rows, both escaped, the key in bold.
std::string table(const std::vector<std::pair<std::string, std::string>>& rows);

// "&", "<" and ">" as entities, in that order; nothing else changes.
std::string escape(std::string_view text);

// The text split at every newline character (LF, VT, FF, CR, NEL, LS, PS; CR LF is one); empty lines dropped.
std::vector<std::string_view> lines(std::string_view text);

// `text` as valid UTF-8: every invalid sequence becomes U+FFFD.
std::string repairUtf8(std::string_view bytes);

// True when `bytes`, the start of a file, begin with a gzip or ZIP signature, or when their first
// binaryProbeBytes hold a NUL byte, or when more than 30 in 100 of the characters there are control bytes
// (other than tab and line breaks) or invalid UTF-8 sequences. Text in ASCII or UTF-8, with or without a
// byte-order mark, passes, and so does text with the odd Latin-1 letter.
bool looksBinary(std::string_view bytes);
inline constexpr std::size_t binaryProbeBytes = 65'536;

Prefix prefix(const std::filesystem::path& file, std::size_t bytes);
TextSample textSample(const std::filesystem::path& file, std::size_t bytes);

// Inflates a series of gzip members (BGZF blocks) until the input ends, a member is damaged or the output
// holds `limit` bytes or more (it may exceed the limit by one output buffer). Nothing when zlib cannot start.
std::optional<std::string> inflateMembers(std::string_view input, std::size_t limit);

// The page bodies.
std::string bam(const std::filesystem::path& file);
std::string bed(const std::filesystem::path& file, std::size_t bytes);
std::string fasta(const std::filesystem::path& file, std::size_t bytes);

} // namespace PreviewBuilder
