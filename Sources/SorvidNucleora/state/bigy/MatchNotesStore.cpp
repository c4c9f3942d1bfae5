#include "state/bigy/MatchNotesStore.h"

#include "engine/content/Localization.h"

namespace sorvid {

MatchNotesStore& MatchNotesStore::shared()
{
    static auto* store = new MatchNotesStore(fileURL()); // lives as long as the process
    return *store;
}

std::filesystem::path MatchNotesStore::fileURL()
{
    return UserDocument::inSupportFolder("match-notes.json");
}

MatchNotesStore::MatchNotesStore(std::filesystem::path path)
    : m_document(std::move(path))
{
    m_document.load([this](const QByteArray& bytes) { m_notes = MatchNotesFile::decode(bytes); });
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
    m_document.save(MatchNotesFile::encode(m_notes), t("bigy.notes.damaged"));
}

void MatchNotesStore::removeAll()
{
    m_notes.clear();
    m_document.remove();
    Q_EMIT changed();
}

} // namespace sorvid
