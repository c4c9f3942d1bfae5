#include "PreviewBuilder.h"

#include <fcntl.h>
#include <locale.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cwctype>
#include <iterator>
#include <map>

namespace PreviewBuilder {

namespace {

constexpr std::string_view partialNotice =
    "<p><b>Teilvorschau – nur vollständig gelesene Zeilen. Die folgenden Angaben sind keine Gesamtwerte der "
    "Datei.</b></p>";
// A BAM header longer than the part read: its counts are not those of the whole header.
constexpr std::string_view partialHeaderNotice =
    "<p><b>Teilvorschau – der Dateikopf ist länger als der gelesene Anfang. Die folgenden Angaben sind keine "
    "Gesamtwerte der Datei.</b></p>";
constexpr std::string_view unreadableBAM = "<p>Keine lesbare BAM-Datei.</p>";
constexpr std::string_view unreadableBED = "<p>Keine lesbare BED-Datei.</p>";
constexpr std::string_view unreadableFASTA = "<p>Keine lesbare FASTA-Datei.</p>";

constexpr std::string_view replacement = "\xEF\xBF\xBD";
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

constexpr std::size_t inflateBuffer = 65'536;
constexpr std::size_t programLineLength = 120;
constexpr std::size_t sequenceSampleLength = 600;
constexpr std::size_t listedChromosomes = 8;
// A complete mitochondrial genome is about 16,569 bases long.
constexpr std::int64_t mtLengthLow = 16'000;
constexpr std::int64_t mtLengthHigh = 17'200;

bool startsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

// The length of the valid UTF-8 sequence at `at`, or 0 when it is invalid; `invalidLength` then holds the
// length of its longest valid-looking start, which one replacement character stands for.
std::size_t sequenceLength(std::string_view bytes, std::size_t at, std::size_t& invalidLength, char32_t& code)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    invalidLength = 1;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= bytes.size()) {
            return 0;
        }
        const unsigned char next = byte(at + i);
        const unsigned char from = i == 1 ? low : 0x80;
        const unsigned char to = i == 1 ? high : 0xBF;
        if (next < from || next > to) {
            return 0;
        }
        code = (code << 6) | (next & 0x3F);
        invalidLength = i + 1;
    }
    return length;
}

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The code points of valid UTF-8 text.
template <typename Visit>
void forEachCodePoint(std::string_view text, Visit visit)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t invalid = 0;
        char32_t code = 0;
        const std::size_t length = sequenceLength(text, at, invalid, code);
        if (length == 0) {
            visit(U'\uFFFD');
            at += invalid;
        } else {
            visit(code);
            at += length;
        }
    }
}

// The decoded text without a leading byte-order mark.
std::string decode(std::string_view bytes)
{
    std::string text = repairUtf8(bytes);
    if (startsWith(text, byteOrderMark)) {
        text.erase(0, byteOrderMark.size());
    }
    return text;
}

// Upper case of one code point, appended. Letters whose capital is more than one letter are spelled out;
// every other one takes the C library's mapping in a UTF-8 locale.
void appendUpper(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code);
        return;
    }
    switch (code) {
    case U'\u00DF': out += "SS"; return;
    case U'\uFB00': out += "FF"; return;
    case U'\uFB01': out += "FI"; return;
    case U'\uFB02': out += "FL"; return;
    case U'\uFB03': out += "FFI"; return;
    case U'\uFB04': out += "FFL"; return;
    case U'\uFB05':
    case U'\uFB06': out += "ST"; return;
    default: break;
    }
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    const auto upper = utf8 ? towupper_l(static_cast<wint_t>(code), utf8) : static_cast<wint_t>(code);
    appendUtf8(out, static_cast<char32_t>(upper));
}

// A decimal integer with at most one leading sign and nothing else, within signed 64 bits.
std::optional<std::int64_t> strictInteger(std::string_view field)
{
    bool negative = false;
    if (!field.empty() && (field.front() == '+' || field.front() == '-')) {
        negative = field.front() == '-';
        field.remove_prefix(1);
    }
    if (field.empty() || field.front() == '+' || field.front() == '-') {
        return std::nullopt;
    }
    // Read the magnitude as unsigned so that the most negative value fits.
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), magnitude);
    if (error != std::errc{} || end != field.data() + field.size()) {
        return std::nullopt;
    }
    if (negative) {
        if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1) {
            return std::nullopt;
        }
        return magnitude == static_cast<std::uint64_t>(INT64_MAX) + 1 ? INT64_MIN
                                                                      : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(magnitude);
}

// A number with a fixed count of decimals and a point, whatever the process locale says.
std::string fixed(double value, int decimals)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == '\t' || line[at] == ' ')) {
            ++at;
        }
        const std::size_t start = at;
        while (at < line.size() && line[at] != '\t' && line[at] != ' ') {
            ++at;
        }
        if (at > start) {
            out.push_back(line.substr(start, at - start));
        }
    }
    return out;
}

std::string extensionOf(const std::filesystem::path& file)
{
    const std::string name = file.filename().string();
    const auto dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return extension;
}

} // namespace

std::string escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string repairUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t invalid = 0;
        char32_t code = 0;
        const std::size_t length = sequenceLength(bytes, at, invalid, code);
        if (length == 0) {
            out += replacement;
            at += invalid;
        } else {
            out.append(bytes.substr(at, length));
            at += length;
        }
    }
    return out;
}

std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    std::size_t at = 0;
    const auto cut = [&](std::size_t separatorLength) {
        if (at > start) {
            out.push_back(text.substr(start, at - start));
        }
        at += separatorLength;
        start = at;
    };
    while (at < text.size()) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x0A && c <= 0x0D) {
            cut(1);
        } else if (c == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0x85) {
            cut(2);
        } else if (c == 0xE2 && at + 2 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0x80
                   && (static_cast<unsigned char>(text[at + 2]) == 0xA8
                       || static_cast<unsigned char>(text[at + 2]) == 0xA9)) {
            cut(3);
        } else {
            ++at;
        }
    }
    cut(0);
    return out;
}

std::string table(const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::string out = "<table>";
    for (const auto& [key, value] : rows) {
        out += "<tr><td><b>" + escape(key) + "</b></td><td>" + escape(value) + "</td></tr>";
    }
    return out + "</table>";
}

Prefix prefix(const std::filesystem::path& file, std::size_t bytes)
{
    Prefix out;
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return out;
    }
    out.readable = true;
    out.bytes.resize(bytes);
    std::size_t filled = 0;
    while (filled < bytes) {
        const ssize_t got = ::read(descriptor, out.bytes.data() + filled, bytes - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            out.readable = false;
            filled = 0;
            break;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
    out.bytes.resize(filled);
    return out;
}

bool looksBinary(std::string_view bytes)
{
    constexpr std::string_view gzip = "\x1F\x8B";
    // Local file header, end of an empty archive, spanned archive.
    constexpr std::string_view zipStarts[] = {"PK\x03\x04", "PK\x05\x06", "PK\x07\x08"};
    if (startsWith(bytes, gzip) || std::any_of(std::begin(zipStarts), std::end(zipStarts), [&](std::string_view zip) {
            return startsWith(bytes, zip);
        })) {
        return true;
    }
    const std::string_view probe = bytes.substr(0, binaryProbeBytes);
    if (probe.find('\0') != std::string_view::npos) {
        return true;
    }
    std::size_t characters = 0;
    std::size_t odd = 0;
    for (std::size_t at = 0; at < probe.size();) {
        std::size_t invalid = 0;
        char32_t code = 0;
        const std::size_t length = sequenceLength(probe, at, invalid, code);
        ++characters;
        if (length == 0) {
            // A sequence cut by the end of the probe says nothing about the file.
            if (at + 4 < probe.size() || probe.size() == bytes.size()) {
                ++odd;
            }
            at += invalid;
            continue;
        }
        // Tab and the line separators U+000A to U+000D are text; other C0 controls and DEL are not.
        odd += (code < 0x20 && (code < 0x09 || code > 0x0D)) || code == 0x7F;
        at += length;
    }
    constexpr std::size_t oddPercent = 30;
    return odd * 100 > characters * oddPercent;
}

TextSample textSample(const std::filesystem::path& file, std::size_t bytes)
{
    Prefix read = prefix(file, bytes + 1);
    TextSample out;
    out.readable = read.readable;
    out.binary = looksBinary(read.bytes);
    out.truncated = read.bytes.size() > bytes;
    std::string_view kept(read.bytes.data(), std::min(bytes, read.bytes.size()));
    if (out.truncated) {
        // The sample ends at its last line break, an LF or a CR alone (old Mac line ends).
        const auto lastFeed = kept.find_last_of("\n\r");
        kept = lastFeed == std::string_view::npos ? std::string_view() : kept.substr(0, lastFeed + 1);
    }
    out.text = decode(kept);
    return out;
}

namespace {

// Why inflation of a prefix ended: the output reached its limit, the input was used up (whole members, or
// the cut-off end of one), or zlib refused the data.
enum class InflateEnd { limit, input, damaged };

std::optional<std::string> inflateMembers(std::string_view input, std::size_t limit, InflateEnd& end)
{
    z_stream stream{};
    if (inflateInit2(&stream, 31) != Z_OK) {
        return std::nullopt;
    }
    std::string out;
    std::string buffer(inflateBuffer, '\0');
    std::size_t consumed = 0;
    end = InflateEnd::input;
    while (consumed < input.size()) {
        if (out.size() >= limit) {
            end = InflateEnd::limit;
            break;
        }
        const std::size_t offered = std::min<std::size_t>(input.size() - consumed, UINT_MAX);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data() + consumed));
        stream.avail_in = static_cast<uInt>(offered);
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = static_cast<uInt>(buffer.size());
        const int result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t written = buffer.size() - stream.avail_out;
        const std::size_t used = offered - stream.avail_in;
        out.append(buffer.data(), written);
        consumed += used;
        if (result == Z_OK) {
            if (used == 0 && written == 0) {
                end = InflateEnd::damaged;
                break;
            }
        } else if (result == Z_STREAM_END) {
            inflateReset(&stream);
        } else {
            end = InflateEnd::damaged;
            break;
        }
    }
    inflateEnd(&stream);
    return out;
}

} // namespace

std::optional<std::string> inflateMembers(std::string_view input, std::size_t limit)
{
    InflateEnd ignored = InflateEnd::input;
    return inflateMembers(input, limit, ignored);
}

std::string bam(const std::filesystem::path& file)
{
    const Prefix read = prefix(file, bamBudget);
    if (!read.readable) {
        return std::string(unreadableBAM);
    }
    InflateEnd stop = InflateEnd::input;
    const auto inflated = inflateMembers(read.bytes, bamInflateLimit, stop);
    constexpr std::string_view magic("BAM\x01", 4);
    if (!inflated || inflated->size() < 8 || !startsWith(*inflated, magic)) {
        return std::string(unreadableBAM);
    }
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>((*inflated)[i]));
    };
    const auto declared = static_cast<std::int32_t>(byte(4) | (byte(5) << 8) | (byte(6) << 16) | (byte(7) << 24));
    const std::size_t headerLength = declared < 0 ? 0 : static_cast<std::size_t>(declared);
    const std::size_t available = inflated->size() - 8;
    std::string notice;
    if (headerLength > available) {
        // A header that runs past the part read is shown as far as it goes, and says so. One that ends with
        // the file, or at damaged data, is cut: its counts would pass for the whole header.
        const bool pastBudget =
            stop == InflateEnd::limit || (stop == InflateEnd::input && read.bytes.size() >= bamBudget);
        if (!pastBudget) {
            return std::string(unreadableBAM);
        }
        notice = partialHeaderNotice;
    }
    const std::string header = decode(std::string_view(*inflated).substr(8, std::min(headerLength, available)));

    std::size_t contigs = 0;
    std::optional<std::string_view> readGroup;
    std::string programs;
    for (const std::string_view line : lines(header)) {
        if (startsWith(line, "@SQ")) {
            ++contigs;
        } else if (startsWith(line, "@RG")) {
            if (!readGroup) {
                readGroup = line;
            }
        } else if (startsWith(line, "@PG")) {
            if (!programs.empty()) {
                programs += '\n';
            }
            // Cut at a character boundary, counting code points as characters.
            std::size_t characters = 0;
            std::size_t end = 0;
            forEachCodePoint(line, [&](char32_t code) {
                if (characters < programLineLength) {
                    ++characters;
                    std::string encoded;
                    appendUtf8(encoded, code);
                    end += encoded.size();
                }
            });
            programs.append(line.substr(0, end));
        }
    }
    return notice
         + table({{"Referenz-Contigs", std::to_string(contigs)},
                  {"Read-Gruppe", readGroup ? std::string(*readGroup) : std::string("—")}})
         + "<pre>" + escape(programs) + "</pre>";
}

std::string bed(const std::filesystem::path& file, std::size_t bytes)
{
    const TextSample sample = textSample(file, bytes);
    if (!sample.readable) {
        return std::string(unreadableBED);
    }
    std::int64_t regions = 0;
    std::int64_t covered = 0;
    std::vector<std::pair<std::string_view, std::int64_t>> chromosomes; // in order of first appearance
    std::map<std::string_view, std::size_t> chromosomeIndex;
    for (const std::string_view line : lines(sample.text)) {
        if (startsWith(line, "#") || startsWith(line, "track")) {
            continue;
        }
        const auto parts = fields(line);
        if (parts.size() < 3) {
            continue;
        }
        const auto start = strictInteger(parts[1]);
        const auto end = strictInteger(parts[2]);
        if (!start || !end) {
            continue;
        }
        std::int64_t length = 0;
        if (__builtin_sub_overflow(*end, *start, &length)) {
            continue; // no real region spans more than the 64-bit range
        }
        ++regions;
        if (length > 0 && __builtin_add_overflow(covered, length, &covered)) {
            covered = INT64_MAX;
        }
        const auto [found, added] = chromosomeIndex.try_emplace(parts[0], chromosomes.size());
        if (added) {
            chromosomes.emplace_back(parts[0], 0);
        }
        ++chromosomes[found->second].second;
    }
    std::stable_sort(chromosomes.begin(), chromosomes.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string list;
    for (std::size_t i = 0; i < std::min(listedChromosomes, chromosomes.size()); ++i) {
        if (i > 0) {
            list += ", ";
        }
        list += std::string(chromosomes[i].first) + " (" + std::to_string(chromosomes[i].second) + ")";
    }
    return std::string(sample.truncated ? partialNotice : std::string_view())
         + table({{"Regionen", std::to_string(regions)},
                  {"Abgedeckt", fixed(static_cast<double>(covered) / 1'000'000.0, 2) + " Mb"},
                  {"Chromosomen", list}})
         + "<p class=\"muted\">BED: 0-basierte, halb-offene Koordinaten. Bei Big Y = zuverlässig gelesene "
           "Bereiche.</p>";
}

std::string fasta(const std::filesystem::path& file, std::size_t bytes)
{
    const TextSample sample = textSample(file, bytes);
    // Every extension but bam and bed ends up here, compressed and binary files too: their decoded bytes
    // would be counted as bases and shown as a confident summary.
    if (!sample.readable || sample.binary) {
        return std::string(unreadableFASTA);
    }
    std::vector<std::string_view> headers;
    std::int64_t length = 0;
    std::int64_t gc = 0;
    std::int64_t unknown = 0;
    std::size_t sampleCharacters = 0;
    std::string sequenceSample;
    std::string upper;
    for (const std::string_view line : lines(sample.text)) {
        if (startsWith(line, ">")) {
            headers.push_back(line.substr(1));
            continue;
        }
        upper.clear();
        forEachCodePoint(line, [&](char32_t code) { appendUpper(upper, code); });
        forEachCodePoint(upper, [&](char32_t code) {
            ++length;
            gc += code == U'G' || code == U'C';
            unknown += code == U'N';
            if (sampleCharacters < sequenceSampleLength) {
                ++sampleCharacters;
                appendUtf8(sequenceSample, code);
            }
        });
    }
    const double share = length == 0 ? 0.0 : static_cast<double>(gc) / static_cast<double>(length) * 100.0;
    std::vector<std::pair<std::string, std::string>> rows;
    if (!headers.empty()) {
        rows.emplace_back("Überschrift", std::string(headers.front()));
    }
    rows.emplace_back("Sequenzen", std::to_string(headers.size()));
    rows.emplace_back("Länge", std::to_string(length) + " bp");
    rows.emplace_back("GC-Anteil", fixed(share, 1) + " %");
    rows.emplace_back("Unbekannt (N)", std::to_string(unknown));
    if (!sample.truncated && length >= mtLengthLow && length <= mtLengthHigh) {
        rows.emplace_back(
            "Hinweis", "Länge passt zu vollständiger mtDNA (≈ 16.569 bp) – Haplogruppe in Sorvid Nucleora bestimmen.");
    }
    return std::string(sample.truncated ? partialNotice : std::string_view()) + table(rows) + "<pre>"
         + escape(sequenceSample) + "…</pre>";
}

std::string lightPage(std::string page)
{
    const std::size_t media = page.find("@media");
    if (media == std::string::npos)
        return page;
    const std::size_t start = page.rfind('\n', media);
    const std::size_t from = start == std::string::npos ? 0 : start + 1;
    const std::size_t end = page.find('\n', media);
    page.erase(from, end == std::string::npos ? std::string::npos : end + 1 - from);
    return page;
}

std::string html(const std::filesystem::path& file)
{
    const std::string extension = extensionOf(file);
    std::string body;
    if (extension == "bam") {
        body = bam(file);
    } else if (extension == "bed") {
        body = bed(file, bedBudget);
    } else {
        body = fasta(file, fastaBudget);
    }
    std::string page = "<html><head><meta charset=\"utf-8\"><style>\n";
    page += "body { font-family: system-ui, sans-serif; margin: 24px; color: #222; }\n";
    page += "@media (prefers-color-scheme: dark) { body { background: #1e1e1e; color: #eee; } td { border-color: "
            "#444 !important; } }\n";
    page += "h1 { font-size: 20px; margin: 0 0 4px 0; } .muted { color: #888; font-size: 12px; }\n";
    page += "table { border-collapse: collapse; margin-top: 12px; } td { border: 1px solid #ddd; padding: 4px "
            "10px; font-size: 13px; }\n";
    page += "pre { font-size: 12px; white-space: pre-wrap; word-break: break-all; }\n";
    page += "</style></head><body>\n";
    page += "<h1>" + escape(repairUtf8(file.filename().string()))
          + "</h1><p class=\"muted\">Sorvid Nucleora · Vorschau</p>\n";
    page += body;
    page += "\n</body></html>";
    return page;
}

} // namespace PreviewBuilder
