#pragma once
// "match-notes.json": the user's private notes on Big Y matches, written compact. The match list itself is
// never touched.
//
// A note's key is the kit (or owner) of the list and the match's name, each with "\" and "|" escaped by a
// "\", joined by "|": so no two pairs share a key, whatever "|" the names hold. The file is the object
// {"format": 2, "notes": {key: text}, "earlier": {key: text}}, where "earlier" keeps the notes of an
// earlier version not yet moved to today's keys. Earlier versions wrote a plain object of kit + "|" + name
// to text; a key of it with one "|" names one pair and is read as today's key at once, one with more can
// name several and waits in "earlier" until a list claims it (see MatchNotesStore).

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <map>

namespace sorvid::MatchNotesFile {

using Notes = std::map<QString, QString>;

struct Contents {
    Notes notes; // by today's keys
    Notes earlier; // by the keys of an earlier version, each with more than one "|"

    bool operator==(const Contents&) const = default;
};

/// Largest notes file read or written. Notes are typed by hand, a few lines on some of a kit's matches: ten
/// thousand notes of 400 characters are some 5 MB.
constexpr std::int64_t largestFileBytes = std::int64_t(8) << 20;

/// Today's key of the note on match in the list of kit.
QString key(const QString& kit, const QString& match);
/// The key an earlier version gave the note on match in the list of kit.
QString earlierKey(const QString& kit, const QString& match);

/// The notes of a file's bytes, of this version or an earlier one. Throws Error "Die Notizdatei ist
/// beschädigt." for anything else.
Contents decode(const QByteArray& bytes);

/// The compact JSON object of today's format.
QByteArray encode(const Contents& contents);

} // namespace sorvid::MatchNotesFile
