#include "engine/foundation/ByteText.h"

#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"

#include <algorithm>
#include <cstring>

namespace sorvid::bytetext {

std::string_view trimWhite(std::string_view text)
{
    while (!text.empty() && isWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isWhite(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::size_t splitKeepingEmpty(std::string_view text, char separator, std::vector<std::string_view>& out,
                              std::size_t maxPieces)
{
    out.clear();
    // A plain loop: fields are short, and a library search per field costs more than it finds.
    const char* data = text.data();
    const std::size_t size = text.size();
    std::size_t start = 0;
    for (std::size_t i = 0; i < size && out.size() + 1 < maxPieces; ++i) {
        if (data[i] == separator) {
            out.emplace_back(data + start, i - start);
            start = i + 1;
        }
    }
    out.emplace_back(data + start, size - start);
    return out.size();
}

std::size_t splitAtBlankRuns(std::string_view line, std::span<std::string_view> fields)
{
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < line.size() && count < fields.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i == line.size())
            break;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        fields[count++] = line.substr(start, i - start);
    }
    return count;
}

bool takeLine(std::string_view& text, std::string_view& line)
{
    if (text.empty())
        return false;
    // The first LF or CR ends the line; a CR LF pair is one break.
    // (One walk to the first of either: a memchr for LF alone would search a CR-only text to its end for
    // every line.)
    std::size_t length = 0;
    while (length < text.size() && text[length] != '\n' && text[length] != '\r')
        ++length;
    line = text.substr(0, length);
    std::size_t rest = length;
    if (rest < text.size())
        rest += text[rest] == '\r' && rest + 1 < text.size() && text[rest + 1] == '\n' ? 2 : 1;
    text.remove_prefix(rest);
    return true;
}

std::size_t utf8SequenceLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else
        return 0;
    if (at + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + k) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool isUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8SequenceLength(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::int64_t chromosomeSortKey(std::string_view name)
{
    return parseInt64(name).value_or(nonNumericChromosomeKey);
}

void ChromosomeTally::add(std::string_view name)
{
    if (m_last < m_entries.size() && m_entries[m_last].first == name) {
        ++m_entries[m_last].second;
        return;
    }
    auto found = m_index.find(name);
    if (found == m_index.end()) {
        found = m_index.emplace(std::string(name), m_entries.size()).first;
        m_entries.emplace_back(std::string(name), 0);
    }
    m_last = found->second;
    ++m_entries[m_last].second;
}

std::int64_t ChromosomeTally::count(std::string_view name) const
{
    const auto found = m_index.find(name);
    return found == m_index.end() ? 0 : m_entries[found->second].second;
}

std::vector<std::pair<QString, std::int64_t>> ChromosomeTally::sorted() const
{
    std::vector<const std::pair<std::string, std::int64_t>*> order;
    order.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        order.push_back(&entry);
    std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
        const std::int64_t ka = chromosomeSortKey(a->first);
        const std::int64_t kb = chromosomeSortKey(b->first);
        if (ka != kb)
            return ka < kb;
        return a->first < b->first;
    });
    std::vector<std::pair<QString, std::int64_t>> out;
    out.reserve(order.size());
    for (const auto* entry : order)
        out.emplace_back(decodeUtf8(entry->first), entry->second);
    return out;
}

std::optional<std::string_view> pieceAt(std::string_view text, char separator, std::size_t index)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t next = text.find(separator, start);
        if (next == std::string_view::npos)
            return std::nullopt;
        start = next + 1;
    }
    const std::size_t end = text.find(separator, start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::optional<std::size_t> indexOfNonEmpty(std::string_view text, char separator, std::string_view wanted)
{
    std::optional<std::size_t> found;
    std::size_t index = 0;
    forEachNonEmpty(text, separator, [&](std::string_view piece) {
        if (!found && piece == wanted)
            found = index;
        ++index;
    });
    return found;
}

} // namespace sorvid::bytetext
