#include "state/haplogroups/YTreeStatus.h"

#include "engine/haplogroups/YTreeStore.h"

namespace sorvid {

YTreeStatus& YTreeStatus::shared()
{
    static auto* status = new YTreeStatus; // lives as long as the process
    return *status;
}

YTreeStatus::YTreeStatus()
    : m_installed(std::filesystem::exists(YTreeStore::fileURL()))
    , m_installedDate(YTreeStore::installedDate())
{
}

void YTreeStatus::refresh()
{
    m_installed = std::filesystem::exists(YTreeStore::fileURL());
    m_installedDate = YTreeStore::installedDate();
    ++m_revision;
    Q_EMIT changed();
}

void YTreeStatus::download()
{
    if (m_downloading)
        return;
    m_downloading = true;
    m_error.reset();
    Q_EMIT changed();
    m_installation.start(
        [](const Progress& progress) {
            YTreeStore::shared().download(progress.function());
            return true;
        },
        [this](const Outcome<bool>& outcome) { installationEnded(outcome); }, {}, TaskPriority::utility);
}

void YTreeStatus::importFile(const std::filesystem::path& file)
{
    m_downloading = true;
    m_error.reset();
    Q_EMIT changed();
    m_installation.start(
        [file](const Progress&) {
            YTreeStore::shared().importTree(file);
            return true;
        },
        [this](const Outcome<bool>& outcome) { installationEnded(outcome); }, {}, TaskPriority::utility);
}

void YTreeStatus::remove()
{
    // The store may be busy writing an installation; the removal waits for it off the main thread.
    m_removal.start(
        [](const Progress&) {
            YTreeStore::shared().remove();
            return true;
        },
        [this](const Outcome<bool>&) { refresh(); }, {}, TaskPriority::utility);
}

void YTreeStatus::installationEnded(const Outcome<bool>& outcome)
{
    if (!outcome.ok() && !outcome.cancelled())
        m_error = outcome.failure().message;
    m_downloading = false;
    refresh();
}

} // namespace sorvid
