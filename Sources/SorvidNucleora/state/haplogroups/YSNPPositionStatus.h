#pragma once
// YSNPPositionStatus tells the interface whether the YBrowse Y-SNP list is installed, whether a download
// or import runs, the last failure, and a revision that rises after every finished download (a failed one
// too), every import attempt and every removal, so that the cards that read the list analyse again.
// Downloads and imports run off the main thread. Lives on the main thread; changed() fires after every
// change.

#include "platform/tasks/LatestTask.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <optional>

namespace sorvid {

class YSNPPositionStatus : public QObject {
    Q_OBJECT

public:
    static YSNPPositionStatus& shared();

    bool isInstalled() const { return m_installed; }
    /// A download or an import runs.
    bool isBusy() const { return m_busy; }
    /// The description of the last failure; cleared when a download or import starts.
    const std::optional<QString>& error() const { return m_error; }
    int revision() const { return m_revision; }

    /// Starts a download, unless a download or import runs.
    void download();
    /// Starts installing a chosen file; a download or import that runs is cancelled and replaced.
    void importFile(const std::filesystem::path& file);
    /// Cancels what runs, removes the list and raises the revision; the error stays as it is.
    void remove();

Q_SIGNALS:
    void changed();

private:
    YSNPPositionStatus();
    void start(std::function<void()> work);
    void finished(const Outcome<bool>& outcome);

    bool m_installed = false;
    bool m_busy = false;
    std::optional<QString> m_error;
    int m_revision = 0;
    LatestTask<bool> m_task;
};

} // namespace sorvid
