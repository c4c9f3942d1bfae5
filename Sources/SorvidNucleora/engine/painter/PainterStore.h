#pragma once
// Where painter documents live: one JSON file per person in "chromosome-maps" of the support folder,
// named after the person (url). Reads and writes are whole-file; a write is atomic, so a reader never
// sees half a file, and a write killed half-way leaves the file as it was. Only loadFile and the work of
// saveInBackground may run off the main thread: folder() and url() read the override, and announcements
// go to main-thread listeners.
//
// The painter window saves in the background (saveInBackground), one write after the other in the order
// asked for, so that a later edit's file is never overwritten by an earlier one. Every other read or write
// of the folder (load, save, removeAll, and loadFile as the window uses it) first waits for those writes
// to end, so that it sees, and is not undone by, an edit already made.
//
// Every save and every removal through this store is announced by PainterStoreEvents, after the file
// changed, so that an open painter window reloads a document that the phasing transfer or the privacy
// centre changed behind it instead of overwriting the change with its next edit.

#include "engine/painter/PainterDocument.h"
#include "platform/tasks/MainThreadPost.h"

#include <QObject>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace sorvid {

class PainterStoreEvents : public QObject {
    Q_OBJECT
public:
    static PainterStoreEvents& shared();

    /// The person whose document the phasing window wrote last in this process; none before the first.
    const std::optional<QString>& latestTransfer() const { return m_latestTransfer; }
    /// Records and announces that the phasing window appended segments to owner's document.
    void transferred(const QString& owner);
    /// Forgets the latest transfer, as a process that has just started knows none.
    void forgetTransfer() { m_latestTransfer.reset(); }

Q_SIGNALS:
    /// The document at path was written.
    void documentSaved(const std::filesystem::path& path);
    /// Every document of the folder was removed.
    void allRemoved();
    /// The phasing window appended segments to owner's document (announced after documentSaved).
    void segmentsTransferred(const QString& owner);

private:
    std::optional<QString> m_latestTransfer;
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

/// Writes document atomically to path (url() of its owner) in the background, after every background
/// write asked for before it; a write still waiting for its turn is replaced by a later one of the same path.
/// done then runs on the main thread through channel (and not once the channel is closed) with the
/// failure's description, or none. Nothing is announced: the caller announces (announceSaved) when done
/// reports success.
using SaveDone = std::function<void(const std::optional<QString>& failure)>;
void saveInBackground(std::shared_ptr<const ChromosomeMapDocument> document, std::filesystem::path path,
                      MainThreadPost channel, SaveDone done);
/// Returns once every background write asked for so far has ended. Any thread.
void waitForBackgroundSaves();
/// Tells the listeners of PainterStoreEvents that path was written.
void announceSaved(const std::filesystem::path& path);

/// Deletes every document of the folder, then announces it. Throws Error on the first that cannot be
/// deleted (the announcement is made all the same, since some may be gone).
void removeAll();

} // namespace ChromosomePainter
} // namespace sorvid
