#include "state/reference/ReferenceItem.h"

namespace sorvid {

ReferenceItem::ReferenceItem(QString id, InstalledFn installed, DownloadFn download, ImportFn importFile,
                             RemoveFn remove, QObject* parent)
    : QObject(parent)
    , m_id(std::move(id))
    , m_installedFn(std::move(installed))
    , m_downloadFn(std::move(download))
    , m_importFn(std::move(importFile))
    , m_removeFn(std::move(remove))
{
    m_installed = m_installedFn();
}

void ReferenceItem::download()
{
    if (m_busy)
        return;
    m_busy = true;
    m_error.reset();
    m_progress.reset();
    m_downloadStop = std::stop_source();
    Q_EMIT changed();
    m_work.start(
        [action = m_downloadFn, stop = m_downloadStop](const Progress& progress) mutable {
            // The store sees one stop token: the item's cancel, or the end of the item itself.
            std::stop_callback forward(currentStopToken(), [stop]() mutable { stop.request_stop(); });
            JobScope scope(stop.get_token());
            action(progress.function());
            return true;
        },
        [this](const Outcome<bool>& outcome) { finish(outcome); },
        [this](double fraction) {
            m_progress = fraction;
            Q_EMIT changed();
        });
}

void ReferenceItem::importFile(const std::filesystem::path& file)
{
    if (m_busy)
        return;
    m_busy = true;
    m_error.reset();
    Q_EMIT changed();
    m_work.start(
        [action = m_importFn, file](const Progress&) {
            action(file);
            return true;
        },
        [this](const Outcome<bool>& outcome) { finish(outcome); }, {}, TaskPriority::utility);
}

void ReferenceItem::finish(const Outcome<bool>& outcome)
{
    // A cancelled download ends quietly; every other failure leaves its text.
    if (!outcome.ok() && !outcome.cancelled())
        m_error = outcome.failure().message;
    m_busy = false;
    m_progress.reset();
    m_installed = m_installedFn();
    ++m_revision;
    Q_EMIT changed();
}

void ReferenceItem::cancelDownload()
{
    m_downloadStop.request_stop();
}

void ReferenceItem::remove()
{
    // Removals that overlap are delivered together; each still counts once in the revision.
    ++m_removalsPending;
    m_removal.start(
        [action = m_removeFn](const Progress&) {
            action();
            return true;
        },
        [this](const Outcome<bool>&) {
            m_installed = m_installedFn();
            m_revision += std::exchange(m_removalsPending, 0);
            Q_EMIT changed();
        },
        {}, TaskPriority::utility);
}

void ReferenceItem::refresh()
{
    m_installed = m_installedFn();
    ++m_revision;
    Q_EMIT changed();
}

} // namespace sorvid
