#include "state/coordinates/GeneticMapStatus.h"

#include "engine/coordinates/GeneticMapStore.h"

namespace sorvid {

GeneticMapStatus& GeneticMapStatus::shared()
{
    static auto* status = new GeneticMapStatus(GeneticMapStore::shared()); // lives as long as the process
    return *status;
}

GeneticMapStatus::GeneticMapStatus(GeneticMapStore& store)
    : m_store(store)
    , m_installed(store.isInstalled())
{
}

void GeneticMapStatus::setError(const std::optional<QString>& error)
{
    m_error = error;
    Q_EMIT changed();
}

void GeneticMapStatus::refresh()
{
    m_installed = m_store.isInstalled();
    Q_EMIT changed();
}

void GeneticMapStatus::download()
{
    if (m_busy)
        return;
    m_busy = true;
    m_error.reset();
    Q_EMIT changed();
    GeneticMapStore* store = &m_store;
    m_task.start(
        [store](const Progress&) {
            store->download();
            return true;
        },
        [this](const Outcome<bool>& outcome) { finished(outcome); }, {}, TaskPriority::utility);
}

void GeneticMapStatus::importFile(const std::filesystem::path& zip)
{
    m_busy = true;
    m_error.reset();
    Q_EMIT changed();
    GeneticMapStore* store = &m_store;
    m_task.start(
        [store, zip](const Progress&) {
            store->install(zip);
            return true;
        },
        [this](const Outcome<bool>& outcome) { finished(outcome); }, {}, TaskPriority::utility);
}

void GeneticMapStatus::remove()
{
    m_task.cancel();
    m_busy = false;
    m_store.remove();
    refresh();
}

void GeneticMapStatus::finished(const Outcome<bool>& outcome)
{
    if (!outcome.ok() && !outcome.cancelled())
        m_error = outcome.failure().message;
    m_busy = false;
    refresh();
}

} // namespace sorvid
