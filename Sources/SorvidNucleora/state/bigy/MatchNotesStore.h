#pragma once
// MatchNotesStore holds the user's notes on Big Y matches in memory and in "match-notes.json" in the
// support folder. It writes the file atomically on every edit that changes a note, and only then.
//
// A missing file is an empty store. A file that exists but cannot be read or decoded, or is larger than
// MatchNotesFile::largestFileBytes, is reported and left alone: the store then keeps edits in memory only and says so,
// and never saves over the damaged file until the user deletes all notes. Failed saves and deletions are reported
// through error(). Lives on the main thread; changed() fires after every change of the notes or of the error.
//
// Notes of an earlier version whose key can name more than one pair (see MatchNotesFile) are moved to
// today's key when a list first shows their match, and only when no other list of the data folder can
// claim them: which of the two the note was written for cannot be told, so such a note is reported, kept
// in the file as it is, and neither shown nor merged into another.

#include "engine/bigy/MatchNotesFile.h"
#include "platform/files/UserDocument.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

namespace sorvid {

class MatchNotesStore : public QObject {
    Q_OBJECT

public:
    /// The store of the support folder's file, loaded on first use.
    static MatchNotesStore& shared();

    /// A store of the file at path, loaded at once; largestBytes is lowered by tests.
    explicit MatchNotesStore(std::filesystem::path path, std::int64_t largestBytes = MatchNotesFile::largestFileBytes);

    /// The support folder's "match-notes.json"; creates the folder, never the file.
    static std::filesystem::path fileURL();

    /// The notes by today's keys.
    const MatchNotesFile::Notes& notes() const { return m_contents.notes; }
    /// The note of key; empty when there is none.
    QString note(const QString& key) const;

    /// Stores text under key, or removes the key's note when text is only white space; saves when this
    /// changed anything.
    void setNote(const QString& text, const QString& key);

    /// Moves the earlier version's notes on these matches of the list of kit (its kit number, else its
    /// owner) to today's keys, and saves when it moved any. knownKits are those of every list of the data
    /// folder; a note that another of them can claim is left where it is and reported.
    void adoptEarlierNotes(const QString& kit, const QStringList& matches, const QStringList& knownKits);

    /// Forgets every note and deletes the file, a damaged one too.
    void removeAll();

    /// The description of the last failure to load, save or delete, cleared by a later success; else that
    /// of earlier notes left unclaimed because they may belong to either of two lists.
    std::optional<QString> error() const;
    /// The file was there but could not be read: it is not saved over.
    bool isFileDamaged() const { return m_document.isDamaged(); }

Q_SIGNALS:
    void changed();

private:
    void save();

    UserDocument m_document;
    MatchNotesFile::Contents m_contents;
    std::optional<QString> m_unclaimed;
};

} // namespace sorvid
