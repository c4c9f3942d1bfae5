#pragma once
// MatchNotesStore holds the user's notes on Big Y matches in memory and in "match-notes.json" in the
// support folder. It writes the file atomically on every edit that changes a note, and only then.
//
// A missing file is an empty store. A file that exists but cannot be read or decoded is reported and left
// alone: the store then keeps edits in memory only and says so, and never saves over the damaged file
// until the user deletes all notes. Failed saves and deletions are reported through error(). Lives on the
// main thread; changed() fires after every change of the notes or of the error.

#include "engine/bigy/MatchNotesFile.h"
#include "platform/files/UserDocument.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <optional>

namespace sorvid {

class MatchNotesStore : public QObject {
    Q_OBJECT

public:
    /// The store of the support folder's file, loaded on first use.
    static MatchNotesStore& shared();

    /// A store of the file at path, loaded at once.
    explicit MatchNotesStore(std::filesystem::path path);

    /// The support folder's "match-notes.json"; creates the folder, never the file.
    static std::filesystem::path fileURL();

    const MatchNotesFile::Notes& notes() const { return m_notes; }
    /// The note of key; empty when there is none.
    QString note(const QString& key) const;

    /// Stores text under key, or removes the key's note when text is only white space; saves when this
    /// changed anything.
    void setNote(const QString& text, const QString& key);

    /// Forgets every note and deletes the file, a damaged one too.
    void removeAll();

    /// The description of the last failure to load, save or delete; cleared by a later success.
    const std::optional<QString>& error() const { return m_document.error(); }
    /// The file was there but could not be read: it is not saved over.
    bool isFileDamaged() const { return m_document.isDamaged(); }

Q_SIGNALS:
    void changed();

private:
    void save();

    UserDocument m_document;
    MatchNotesFile::Notes m_notes;
};

} // namespace sorvid
