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
    start(build, [build] { LiftOverStore::shared().download(build); });
}

void LiftOverStatus::importFile(GenomeBuild build, const std::filesystem::path& path)
{
    // The chain is read, inflated and parsed in the background: a file of some hundred megabytes must not
    // hold up the window. The build travels with the work, so the result lands on the build it was for.
    start(build, [build, path] { LiftOverStore::shared().install(build, path); });
}

void LiftOverStatus::remove(GenomeBuild build)
{
    m_tasks.at(build)->cancel();
    m_busy.erase(build);
    LiftOverStore::shared().remove(build);
    refresh();
}

void LiftOverStatus::start(GenomeBuild build, std::function<void()> work)
{
    if (isBusy(build))
        return;
    m_busy.insert(build);
    m_error.reset();
    Q_EMIT changed();
    m_tasks.at(build)->start(
        [work = std::move(work)](const Progress&) {
            work();
            return true;
        },
        [this, build](const Outcome<bool>& outcome) { finished(build, outcome); }, {}, TaskPriority::utility);
}

void LiftOverStatus::finished(GenomeBuild build, const Outcome<bool>& outcome)
{
    if (!outcome.ok() && !outcome.cancelled())
        m_error = outcome.failure().message;
    m_busy.erase(build);
    refresh();
}

} // namespace sorvid
