#pragma once
// Where painter documents live: one JSON file per person in "chromosome-maps" of the support folder,
// named after the person (url). Reads and writes are whole-file and synchronous; a write is atomic, so a
// reader never sees half a file. Only loadFile may run off the main thread: folder() and url() read the
// override, and announcements go to main-thread listeners.
//
// Every save and every removal through this store is announced by PainterStoreEvents, after the file
// changed, so that an open painter window reloads a document that the phasing transfer or the privacy
// centre changed behind it instead of overwriting the change with its next edit.

#include "engine/painter/PainterDocument.h"

#include <QObject>
#include <QStringList>

#include <filesystem>
#include <optional>

namespace sorvid {

class PainterStoreEvents : public QObject {
    Q_OBJECT
public:
    static PainterStoreEvents& shared();

Q_SIGNALS:
    /// The document at path was written.
    void documentSaved(const std::filesystem::path& path);
    /// Every document of the folder was removed.
    void allRemoved();
};

namespace ChromosomePainter {

/// The support folder's "chromosome-maps" (or folderOverride), created on every call when missing; a
/// failure to create it is left for the read or write that follows to report.
std::filesystem::path folder();
/// When set, folder() returns it instead. The application never sets it; tests and tools do.
void setFolderOverride(std::optional<std::filesystem::path> folder);

/// The owners of the data folder. A file of an earlier version, named by the readable part alone, is
/// moved to its owner's name on first use only when no other of them shares that name.
void setKnownOwners(const QStringList& owners);

/// folder() / the file name of owner: a readable part (the first 40 graphemes, lower case, each one that
/// is neither a letter nor a number replaced by one "_"), "-", 16 hex digits of the SHA-256 of the
/// composed name, ".json" ("Jane Doe" gives "jane_doe-<hash>.json"), so that names that differ only in
/// case or punctuation keep their own files. A file of an earlier version ("jane_doe.json") is moved here
/// on the first call; one that another known owner shares is left alone, and loadFile then refuses this
/// path with a report naming both.
std::filesystem::path url(const QString& owner);

/// The owner's document; none when no file is stored. Throws Error when a file exists but cannot be read
/// or is no painter document, or when the owner's file of an earlier version is shared (see url): it must
/// then be reported and never saved over.
std::optional<ChromosomeMapDocument> load(const QString& owner);
/// load for the file that url() named; safe on any thread, for a read in the background.
std::optional<ChromosomeMapDocument> loadFile(const std::filesystem::path& file);

/// Writes the document of owner atomically, then announces it. Throws Error (the encoder's, the file
/// system's, or that of a shared file of an earlier version); the previous file is then untouched and
/// nothing is announced.
void save(const ChromosomeMapDocument& document, const QString& owner);

/// Deletes every document of the folder, then announces it. Throws Error on the first that cannot be
/// deleted (the announcement is made all the same, since some may be gone).
void removeAll();

} // namespace ChromosomePainter
} // namespace sorvid
