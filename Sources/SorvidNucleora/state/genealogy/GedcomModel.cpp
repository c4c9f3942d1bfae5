#include "state/genealogy/GedcomModel.h"

#include "engine/genealogy/GedcomStore.h"

namespace sorvid {

GedcomModel& GedcomModel::shared()
{
    static GedcomModel* model = new GedcomModel();
    return *model;
}

GedcomModel::GedcomModel()
{
    m_load.start([](const Progress&) { return GedcomStore::loadStored(); },
                 [this](const Outcome<std::optional<GedcomTree>>& outcome) {
                     if (outcome.ok() && outcome.value()) {
                         m_tree = std::make_shared<const GedcomTree>(*outcome.value());
                     } else if (!outcome.ok() && !outcome.cancelled()) {
                         // A stored tree that no longer reads is said, not shown as no tree at all.
                         m_error = outcome.failure().message;
                     }
                     Q_EMIT changed();
                 });
}

void GedcomModel::importFile(const std::filesystem::path& file)
{
    m_import.start([file](const Progress&) { return GedcomStore::importFile(file); },
                   [this](const Outcome<GedcomTree>& outcome) {
                       if (outcome.ok()) {
                           // The new tree replaces whatever the stored copy would still deliver.
                           m_load.cancel();
                           m_tree = std::make_shared<const GedcomTree>(outcome.value());
                           m_error.reset();
                       } else if (!outcome.cancelled()) {
                           m_error = outcome.failure().message;
                       }
                       Q_EMIT changed();
                   });
    Q_EMIT changed();
}

void GedcomModel::remove()
{
    m_load.cancel();
    m_import.cancel();
    try {
        GedcomStore::remove();
        m_tree.reset();
        m_error.reset();
    } catch (const Error& error) {
        m_error = error.description();
    }
    Q_EMIT changed();
}

} // namespace sorvid
