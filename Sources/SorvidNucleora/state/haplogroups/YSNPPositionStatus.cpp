#include "state/haplogroups/YSNPPositionStatus.h"

#include "engine/haplogroups/YSNPPositionStore.h"

namespace sorvid {

YSNPPositionStatus& YSNPPositionStatus::shared()
{
    static auto* status = new YSNPPositionStatus; // lives as long as the process, like the store
    return *status;
}

YSNPPositionStatus::YSNPPositionStatus()
    : m_installed(YSNPPositionStore::shared().isInstalled())
{
}

void YSNPPositionStatus::download()
{
    if (m_busy)
        return;
    start([] { YSNPPositionStore::shared().download(); });
}

void YSNPPositionStatus::importFile(const std::filesystem::path& file)
{
    // The file is read and decoded in the background: a list of millions of lines must not hold up the
    // window. A success clears the failure of an earlier attempt, which start() does for both.
    start([file] { YSNPPositionStore::shared().install(file); });
}

void YSNPPositionStatus::remove()
{
    m_task.cancel();
    m_busy = false;
    YSNPPositionStore::shared().remove();
    m_installed = YSNPPositionStore::shared().isInstalled();
    ++m_revision;
    Q_EMIT changed();
}

void YSNPPositionStatus::start(std::function<void()> work)
{
    m_busy = true;
    m_error.reset();
    Q_EMIT changed();
    m_task.start(
        [work = std::move(work)](const Progress&) {
            work();
            return true;
        },
        [this](const Outcome<bool>& outcome) { finished(outcome); }, {}, TaskPriority::utility);
}

void YSNPPositionStatus::finished(const Outcome<bool>& outcome)
{
    if (!outcome.ok() && !outcome.cancelled())
        m_error = outcome.failure().message;
    m_busy = false;
    m_installed = YSNPPositionStore::shared().isInstalled();
    ++m_revision;
    Q_EMIT changed();
}

} // namespace sorvid
