#pragma once
// ReferenceItem is the observable state of one downloadable reference package and its three user
// operations: download, import of a file the user chose, and removal. The package's store does the real
// work; the item reaches it only through four functions given at construction, so one class serves every
// package. What the item adds is what every package shares: one download or import at a time, a busy
// flag, download progress, the text of the last failure, a quiet cancellation of a running download, and
// a revision that tells every view showing the package's data to reload.
//
// Lives on the main thread; changed() fires after every change of its published state. The store
// functions run on the thread pool (imports at utility priority), never on the main thread, except the
// presence test, which must be cheap.

#include "platform/tasks/Cancellation.h"
#include "platform/tasks/LatestTask.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>

namespace sorvid {

class ReferenceItem : public QObject {
    Q_OBJECT

public:
    /// Whether the package's files are there now.
    using InstalledFn = std::function<bool()>;
    /// Downloads and installs the package, reporting fractions 0 to 1 if it can; throws on failure
    /// (TaskCancelled when the job's stop token stops it), leaving an earlier installation in place.
    using DownloadFn = std::function<void(const ProgressFn& progress)>;
    /// Installs the package from a file the user chose; throws on failure, leaving an earlier one.
    using ImportFn = std::function<void(const std::filesystem::path& file)>;
    /// Deletes the package's files; never throws.
    using RemoveFn = std::function<void()>;

    ReferenceItem(QString id, InstalledFn installed, DownloadFn download, ImportFn importFile, RemoveFn remove,
                  QObject* parent = nullptr);

    const QString& id() const { return m_id; }
    bool isInstalled() const { return m_installed; }
    /// A download or an import runs.
    bool isBusy() const { return m_busy; }
    /// The fraction of a running download once it has reported one; none otherwise.
    const std::optional<double>& progress() const { return m_progress; }
    /// The description of the last failed download or import, until the next one starts.
    const std::optional<QString>& error() const { return m_error; }
    /// Raised by one at the end of every download and import (whatever its outcome), of every removal,
    /// and by refresh(); only grows.
    std::int64_t revision() const { return m_revision; }

    /// Starts a download unless a download or import runs.
    void download();
    /// Starts an import of file unless a download or import runs; it cannot be cancelled.
    void importFile(const std::filesystem::path& file);
    /// Starts a removal; it does not wait for a running download or import, nor touch its state.
    void remove();
    /// Asks a running download to stop; it then ends without an error text. Nothing else is stopped.
    void cancelDownload();
    /// Reads the presence test again and raises the revision, after the package's files were removed
    /// from outside the item.
    void refresh();

Q_SIGNALS:
    void changed();

private:
    void finish(const Outcome<bool>& outcome);

    QString m_id;
    InstalledFn m_installedFn;
    DownloadFn m_downloadFn;
    ImportFn m_importFn;
    RemoveFn m_removeFn;

    bool m_installed = false;
    bool m_busy = false;
    std::optional<double> m_progress;
    std::optional<QString> m_error;
    std::int64_t m_revision = 0;

    LatestTask<bool> m_work; ///< the download or import; never two at once
    std::stop_source m_downloadStop;
    LatestTask<bool> m_removal;
    std::int64_t m_removalsPending = 0;
};

} // namespace sorvid
