#include "state/painter/ChromosomeMapModel.h"

#include "engine/content/Localization.h"
#include "engine/painter/PainterStore.h"
#include "platform/tasks/Error.h"
#include "platform/text/Format.h"

namespace sorvid {

ChromosomeMapModel::ChromosomeMapModel()
{
    connect(&PainterStoreEvents::shared(), &PainterStoreEvents::documentSaved, this,
            &ChromosomeMapModel::documentSaved);
    connect(&PainterStoreEvents::shared(), &PainterStoreEvents::allRemoved, this, [this] {
        if (!m_owner.isEmpty())
            load();
    });
}

void ChromosomeMapModel::setOwner(const QString& owner)
{
    if (owner == m_owner)
        return;
    if (m_saveError && canEdit())
        save(); // one more try for the person we leave; its error stays shown if it fails again
    const std::optional<QString> unsaved = m_saveError;
    m_owner = owner;
    load();
    m_saveError = unsaved; // the earlier person's change is lost now: the text stays until a save works
    Q_EMIT changed();
}

void ChromosomeMapModel::load()
{
    m_loadError.reset();
    m_saveError.reset();
    m_doc = {};
    if (m_owner.isEmpty()) {
        Q_EMIT changed();
        return;
    }
    try {
        if (auto stored = ChromosomePainter::load(m_owner))
            m_doc = std::move(*stored);
    } catch (const Error& error) {
        m_loadError = formatText(Localization::t("painter.error.damaged"), {m_owner, error.description()});
    }
    Q_EMIT changed();
}

bool ChromosomeMapModel::edit(const std::function<void(ChromosomeMapDocument&)>& change)
{
    if (!canEdit())
        return false;
    change(m_doc);
    const bool saved = save();
    Q_EMIT changed();
    return saved;
}

bool ChromosomeMapModel::save()
{
    m_saving = true;
    try {
        ChromosomePainter::save(m_doc, m_owner);
        m_saving = false;
        m_saveError.reset();
        return true;
    } catch (const Error& error) {
        m_saving = false;
        m_saveError = formatText(Localization::t("painter.error.save"), {m_owner, error.description()});
        return false;
    }
}

void ChromosomeMapModel::documentSaved(const std::filesystem::path& path)
{
    if (m_saving || m_owner.isEmpty() || path != ChromosomePainter::url(m_owner))
        return;
    load(); // the stored file now holds the other writer's change, and memory equals it again
}

std::optional<QString> ChromosomeMapModel::error() const
{
    return m_loadError ? m_loadError : m_saveError;
}

} // namespace sorvid
