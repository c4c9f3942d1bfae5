#include "state/bigy/MatchNotesStore.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"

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

MatchNotesStore::MatchNotesStore(std::filesystem::path path, std::int64_t largestBytes)
    : m_document(std::move(path), largestBytes)
{
    m_document.load([this](const QByteArray& bytes) { m_contents = MatchNotesFile::decode(bytes); });
}

QString MatchNotesStore::note(const QString& key) const
{
    const auto found = m_contents.notes.find(key);
    return found == m_contents.notes.end() ? QString() : found->second;
}

void MatchNotesStore::setNote(const QString& text, const QString& key)
{
    auto& notes = m_contents.notes;
    const auto found = notes.find(key);
    if (text.trimmed().isEmpty()) {
        if (found == notes.end())
            return;
        notes.erase(found);
    } else {
        if (found != notes.end() && found->second == text)
            return;
        notes[key] = text;
    }
    save();
    Q_EMIT changed();
}

void MatchNotesStore::save()
{
    m_document.save(MatchNotesFile::encode(m_contents), t("bigy.notes.damaged"));
}

std::optional<QString> MatchNotesStore::error() const
{
    return m_document.error() ? m_document.error() : m_unclaimed;
}

void MatchNotesStore::adoptEarlierNotes(const QString& kit, const QStringList& matches, const QStringList& knownKits)
{
    if (m_contents.earlier.empty())
        return;
    bool moved = false;
    QStringList unclaimed;
    for (const QString& match : matches) {
        const QString earlier = MatchNotesFile::earlierKey(kit, match);
        const auto found = m_contents.earlier.find(earlier);
        if (found == m_contents.earlier.end())
            continue;
        // Every list whose kit ends at one of the key's "|" could have written it.
        QStringList claimants{kit};
        for (qsizetype bar = earlier.indexOf(QLatin1Char('|')); bar >= 0;
             bar = earlier.indexOf(QLatin1Char('|'), bar + 1)) {
            const QString other = earlier.left(bar);
            if (other != kit && knownKits.contains(other) && !claimants.contains(other))
                claimants.append(other);
        }
        const QString key = MatchNotesFile::key(kit, match);
        if (claimants.size() > 1) {
            claimants.sort();
            unclaimed.append(formatText(t("bigy.notes.sharedNote"), {earlier, claimants.join(QStringLiteral(", "))}));
            continue;
        }
        if (m_contents.notes.count(key))
            continue; // a note written since is never merged with it
        m_contents.notes[key] = found->second;
        m_contents.earlier.erase(found);
        moved = true;
    }
    const std::optional<QString> report =
        unclaimed.isEmpty() ? std::nullopt : std::optional(unclaimed.join(QLatin1Char(' ')));
    if (!moved && report == m_unclaimed)
        return;
    m_unclaimed = report;
    if (moved)
        save();
    Q_EMIT changed();
}

void MatchNotesStore::removeAll()
{
    m_contents = {};
    m_unclaimed.reset();
    m_document.remove();
    Q_EMIT changed();
}

} // namespace sorvid
