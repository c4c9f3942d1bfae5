#pragma once
// "match-notes.json": the user's private notes on Big Y matches, one JSON object from note key to note
// text, written compact. The match list itself is never touched.

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <map>

namespace sorvid::MatchNotesFile {

using Notes = std::map<QString, QString>;

/// The notes of a file's bytes. Throws Error "Die Notizdatei ist beschädigt." for anything but a JSON
/// object whose members are all strings.
Notes decode(const QByteArray& bytes);

/// The compact JSON object of notes.
QByteArray encode(const Notes& notes);

} // namespace sorvid::MatchNotesFile
