#include "state/coordinates/LiftOverStatus.h"

#include "engine/coordinates/LiftOverStore.h"

namespace sorvid {

LiftOverStatus& LiftOverStatus::shared()
{
    static auto* status = new LiftOverStatus; // lives as long as the process, like the store
    return *status;
}

LiftOverStatus::LiftOverStatus()
{
    for (GenomeBuild build : allGenomeBuilds)
        m_tasks.emplace(build, std::make_unique<LatestTask<bool>>());
    for (GenomeBuild build : allGenomeBuilds)
        if (LiftOverStore::shared().isInstalled(build))
            m_installed.insert(build);
}

void LiftOverStatus::setError(const std::optional<QString>& error)
{
    m_error = error;
    Q_EMIT changed();
}

void LiftOverStatus::refresh()
{
    std::set<GenomeBuild> installed;
    for (GenomeBuild build : allGenomeBuilds)
        if (LiftOverStore::shared().isInstalled(build))
            installed.insert(build);
    m_installed = std::move(installed);
    Q_EMIT changed();
}

void LiftOverStatus::download(GenomeBuild build)
{
    m_busy = build;
    m_error.reset();
    Q_EMIT changed();
    m_tasks.at(build)->start(
        [build](const Progress&) {
            LiftOverStore::shared().download(build);
            return true;
        },
        [this, build](const Outcome<bool>& outcome) { finished(build, outcome); }, {}, TaskPriority::utility);
}

void LiftOverStatus::importFile(GenomeBuild build, const std::filesystem::path& path)
{
    m_error.reset();
    Q_EMIT changed();
    m_tasks.at(build)->start(
        [build, path](const Progress&) {
            LiftOverStore::shared().install(build, path);
            return true;
        },
        [this, build](const Outcome<bool>& outcome) { finished(build, outcome); }, {}, TaskPriority::utility);
}

void LiftOverStatus::remove(GenomeBuild build)
{
    m_tasks.at(build)->cancel();
    LiftOverStore::shared().remove(build);
    if (m_busy == build)
        m_busy.reset();
    refresh();
}

void LiftOverStatus::finished(GenomeBuild build, const Outcome<bool>& outcome)
{
    if (!outcome.ok() && !outcome.cancelled())
        m_error = outcome.failure().message;
    if (m_busy == build) {
        m_busy.reset();
        for (GenomeBuild other : allGenomeBuilds)
            if (other != build && m_tasks.at(other)->running())
                m_busy = other;
    }
    refresh();
}

} // namespace sorvid
