#include "state/bigy/MatchNotesStore.h"

#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

namespace sorvid {

MatchNotesStore& MatchNotesStore::shared()
{
    static auto* store = new MatchNotesStore(fileURL()); // lives as long as the process
    return *store;
}

std::filesystem::path MatchNotesStore::fileURL()
{
    std::filesystem::path folder;
    try {
        folder = supportFolder();
    } catch (const Error&) {
        folder = supportFolderLocation();
    }
    return folder / "match-notes.json";
}

MatchNotesStore::MatchNotesStore(std::filesystem::path path)
    : m_path(std::move(path))
{
    try {
        if (const auto bytes = readWholeFile(m_path))
            m_notes = MatchNotesFile::decode(*bytes);
    } catch (const Error& error) {
        m_damaged = true;
        m_error = error.description();
    }
}

QString MatchNotesStore::note(const QString& key) const
{
    const auto found = m_notes.find(key);
    return found == m_notes.end() ? QString() : found->second;
}

void MatchNotesStore::setNote(const QString& text, const QString& key)
{
    const auto found = m_notes.find(key);
    if (text.trimmed().isEmpty()) {
        if (found == m_notes.end())
            return;
        m_notes.erase(found);
    } else {
        if (found != m_notes.end() && found->second == text)
            return;
        m_notes[key] = text;
    }
    save();
    Q_EMIT changed();
}

void MatchNotesStore::save()
{
    if (m_damaged) {
        m_error = QStringLiteral("Die Notizdatei ist beschädigt und wird nicht überschrieben; neue Notizen gehen "
                                 "beim Beenden verloren.");
        return;
    }
    try {
        writeFileAtomically(m_path, MatchNotesFile::encode(m_notes));
        m_error.reset();
    } catch (const Error& error) {
        m_error = error.description();
    }
}

void MatchNotesStore::removeAll()
{
    m_notes.clear();
    try {
        removeFileIfExists(m_path);
        m_damaged = false;
        m_error.reset();
    } catch (const Error& error) {
        m_error = error.description();
    }
    Q_EMIT changed();
}

} // namespace sorvid
