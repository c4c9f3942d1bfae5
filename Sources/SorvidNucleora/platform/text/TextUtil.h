#pragma once
// Text for people: UTF-8 decoding that keeps every character visible, natural order, HTML escaping.

#include <QString>

#include <string>
#include <string_view>

namespace sorvid {

/// Decodes UTF-8, with U+FFFD for every invalid sequence. A byte-order mark is kept as U+FEFF
/// (QString::fromUtf8 would drop it silently).
QString decodeUtf8(std::string_view bytes);

/// Appends bytes to out as valid UTF-8: each byte of an invalid or cut sequence (an overlong form, a
/// surrogate, a stray continuation byte) becomes U+FFFD, as decodeUtf8 shows it. Pure ASCII is copied as it is.
void appendValidUtf8(std::string& out, std::string_view bytes);

/// text without blanks and tabs at either end; other white space stays (QString::trimmed would take
/// line breaks and every other kind of space too).
QString trimBlanks(const QString& text);

/// The order of names for people: the collation of the language ("ärmel" beside "Anna", "Öhlers" before
/// "Zander"), case-insensitive, runs of digits compared by value ("kit 9" before "kit 10"); ties broken by
/// the exact text so that the order never depends on anything else.
int naturalCompare(const QString& a, const QString& b, const QString& languageCode);
/// The same in the reading language (Format.h).
int naturalCompare(const QString& a, const QString& b);
inline bool naturalLess(const QString& a, const QString& b)
{
    return naturalCompare(a, b) < 0;
}

/// Escapes &, <, >, " and ' for HTML text and attributes.
QString htmlEscape(const QString& text);

/// The first `count` user-perceived characters (grapheme clusters) of text.
QString leftCharacters(const QString& text, qsizetype count);

} // namespace sorvid
