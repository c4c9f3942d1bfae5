#pragma once
// YTreeStatus tells the interface whether the detailed YFull tree is installed and since when, whether an
// installation (a download or an import) runs, the last failure, and a revision that rises by one on every
// refresh, so that the cards which place men on the tree analyse again. It runs the store's download,
// import and removal off the main thread; every place that shows the tree's controls observes this one
// object, so an installation started in one place shows as running in all of them.
//
// Lives on the main thread, as long as the process; changed() fires after every change.

#include "platform/tasks/LatestTask.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace sorvid {

class YTreeStatus : public QObject {
    Q_OBJECT

public:
    static YTreeStatus& shared();

    bool isInstalled() const { return m_installed; }
    /// The modification time of the installed file: when a download or import last wrote it.
    const std::optional<QDateTime>& installedDate() const { return m_installedDate; }
    bool isDownloading() const { return m_downloading; }
    /// The description of the last failed installation; the next download or import clears it.
    const std::optional<QString>& error() const { return m_error; }
    std::int64_t revision() const { return m_revision; }

    /// Reads the installed state again and raises the revision; also for removals made elsewhere.
    void refresh();
    /// Downloads and installs the public tree; does nothing while an installation runs.
    void download();
    /// Installs the tree from a chosen file; one that runs already is replaced.
    void importFile(const std::filesystem::path& file);
    /// Removes the installed tree, then refreshes. The running state and the error stay as they are.
    void remove();

Q_SIGNALS:
    void changed();

private:
    YTreeStatus();
    void installationEnded(const Outcome<bool>& outcome);

    bool m_installed = false;
    std::optional<QDateTime> m_installedDate;
    bool m_downloading = false;
    std::optional<QString> m_error;
    std::int64_t m_revision = 0;
    LatestTask<bool> m_installation;
    LatestTask<bool> m_removal;
};

} // namespace sorvid
