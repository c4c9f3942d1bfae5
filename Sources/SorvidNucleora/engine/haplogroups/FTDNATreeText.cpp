#include "engine/haplogroups/FTDNATreeText.h"

#include <QString>

#include <algorithm>
#include <charconv>

namespace sorvid::ftdnatext {

QString incompleteTree()
{
    return QStringLiteral("The FTDNA tree is empty or incomplete.");
}

std::size_t breakLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(at);
    if (c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
        return 1;
    if (c == 0xC2 && at + 1 < text.size() && byte(at + 1) == 0x85)
        return 2;
    if (c == 0xE2 && at + 2 < text.size() && byte(at + 1) == 0x80 && (byte(at + 2) == 0xA8 || byte(at + 2) == 0xA9))
        return 3;
    return 0;
}

void appendName(std::string& out, std::string_view name)
{
    for (std::size_t i = 0; i < name.size();) {
        if (const std::size_t length = breakLength(name, i)) {
            out.push_back(' ');
            i += length;
            continue;
        }
        const char c = name[i++];
        out.push_back(c == ':' ? ' ' : c == '|' ? '/' : c);
    }
}

namespace {

/// The length of a blank (space, no-break space), tab or line break at text[at], else 0.
std::size_t blankLength(std::string_view text, std::size_t at)
{
    if (text[at] == ' ')
        return 1;
    if (static_cast<unsigned char>(text[at]) == 0xC2 && at + 1 < text.size()
        && static_cast<unsigned char>(text[at + 1]) == 0xA0)
        return 2;
    return breakLength(text, at);
}

std::string upperCase(std::string text)
{
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        return text;
    }
    return QString::fromUtf8(text.data(), qsizetype(text.size())).toUpper().toStdString();
}

void appendSeparated(std::string& out, std::string_view text)
{
    if (!out.empty())
        out.push_back(' ');
    out += text;
}

} // namespace

void appendYVariant(std::string& out, std::string_view name)
{
    std::string kept;
    for (std::size_t i = 0; i < name.size();) {
        if (const std::size_t length = blankLength(name, i)) {
            i += length;
            continue;
        }
        kept.push_back(name[i++]);
    }
    if (!kept.empty())
        appendSeparated(out, upperCase(std::move(kept)));
}

void appendMtVariant(std::string& out, std::int64_t position, std::string_view derived)
{
    const std::string base = upperCase(std::string(derived));
    const QString decoded = QString::fromUtf8(base.data(), qsizetype(base.size()));
    const bool oneCharacter = decoded.size() == 1 || (decoded.size() == 2 && decoded[0].isHighSurrogate());
    if (!oneCharacter || blankLength(base, 0) > 0)
        return;
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, position);
    std::string variant(digits, std::size_t(end - digits));
    variant += base;
    appendSeparated(out, variant);
}

} // namespace sorvid::ftdnatext
