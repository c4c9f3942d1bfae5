#pragma once
// GeneticMapStatus tells the interface whether the GRCh37 genetic map is installed, whether a download
// or import runs, and the last failure; it runs them off the main thread. Lives on the main thread;
// changed() fires after every change.

#include "platform/tasks/LatestTask.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <optional>

namespace sorvid {

class GeneticMapStore;

class GeneticMapStatus : public QObject {
    Q_OBJECT

public:
    static GeneticMapStatus& shared();

    GeneticMapStore& store() const { return m_store; }
    bool isInstalled() const { return m_installed; }
    bool isBusy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }
    void setError(const std::optional<QString>& error);

    void refresh();
    /// Starts a download unless a download or import runs.
    void download();
    /// Starts an import of a chosen ZIP archive; one that runs already is cancelled and replaced.
    void importFile(const std::filesystem::path& zip);
    /// Removes the map and refreshes.
    void remove();

Q_SIGNALS:
    void changed();

private:
    explicit GeneticMapStatus(GeneticMapStore& store);
    void finished(const Outcome<bool>& outcome);

    GeneticMapStore& m_store;
    bool m_installed = false;
    bool m_busy = false;
    std::optional<QString> m_error;
    LatestTask<bool> m_task;
};

} // namespace sorvid
