#include "engine/haplogroups/MtFastaText.h"

#include "engine/foundation/ByteText.h"

#include <cstdint>

namespace sorvid::MtFastaText {

namespace {

/// The length of the line end that starts at text[at], 0 when none does: LF, CR, CR LF, VT, FF,
/// NEL (C2 85), LINE SEPARATOR (E2 80 A8), PARAGRAPH SEPARATOR (E2 80 A9).
std::size_t lineEndAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return i < text.size() ? std::uint8_t(text[i]) : 0; };
    switch (byte(at)) {
    case '\n':
    case 0x0B:
    case 0x0C: return 1;
    case '\r': return byte(at + 1) == '\n' ? 2 : 1;
    case 0xC2: return byte(at + 1) == 0x85 ? 2 : 0;
    case 0xE2: return byte(at + 1) == 0x80 && (byte(at + 2) == 0xA8 || byte(at + 2) == 0xA9) ? 3 : 0;
    default: return 0;
    }
}

} // namespace

std::vector<std::string> sequences(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::string> records;
    std::string current;
    const auto retain = [&] {
        if (!current.empty())
            records.push_back(std::move(current));
        current.clear();
    };
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        std::size_t breakLength = 0;
        while (end < text.size() && (breakLength = lineEndAt(text, end)) == 0)
            ++end;
        const std::string_view line = text.substr(at, end - at);
        at = end + breakLength;
        if (line.empty())
            continue;
        if (line.front() == '>') {
            retain();
            continue;
        }
        for (const char c : line) {
            const char upper = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
            if (upper == 'A' || upper == 'C' || upper == 'G' || upper == 'T')
                current.push_back(upper);
            else if (std::uint8_t(c) > 32)
                current.push_back('N');
        }
    }
    retain();
    return records;
}

} // namespace sorvid::MtFastaText
