#pragma once
// LiftOverStatus tells the interface which chain files are installed, which build is downloading and
// the last failure, and runs downloads and imports of the lift-over store off the main thread. Lives on
// the main thread; changed() fires after every change.

#include "engine/coordinates/GenomeBuild.h"
#include "platform/tasks/LatestTask.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace sorvid {

class LiftOverStatus : public QObject {
    Q_OBJECT

public:
    static LiftOverStatus& shared();

    /// The builds whose chain file exists.
    const std::set<GenomeBuild>& installed() const { return m_installed; }
    /// The build of the latest download that still runs.
    std::optional<GenomeBuild> busy() const { return m_busy; }
    /// The description of the last failure.
    const std::optional<QString>& error() const { return m_error; }
    void setError(const std::optional<QString>& error);

    void refresh();
    /// Starts a download of the chain of build (a running one for the same build is cancelled).
    void download(GenomeBuild build);
    /// Installs a chosen chain file for build in the background; a failure lands in error().
    void importFile(GenomeBuild build, const std::filesystem::path& path);
    /// Removes the chain of build and refreshes.
    void remove(GenomeBuild build);

Q_SIGNALS:
    void changed();

private:
    LiftOverStatus();
    void finished(GenomeBuild build, const Outcome<bool>& outcome);

    std::set<GenomeBuild> m_installed;
    std::optional<GenomeBuild> m_busy;
    std::optional<QString> m_error;
    std::map<GenomeBuild, std::unique_ptr<LatestTask<bool>>> m_tasks;
};

} // namespace sorvid
