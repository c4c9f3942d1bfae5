#pragma once
// LiftOverStatus tells the interface which chain files are installed, which builds have a download or an
// import running and the last failure, and runs downloads and imports of the lift-over store off the main
// thread. Each build has its own busy state, so a download of one build never hides or ends the other's.
// Lives on the main thread; changed() fires after every change.

#include "engine/coordinates/GenomeBuild.h"
#include "platform/tasks/LatestTask.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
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
    /// The builds whose download or import still runs.
    const std::set<GenomeBuild>& busy() const { return m_busy; }
    bool isBusy(GenomeBuild build) const { return m_busy.count(build) > 0; }
    /// The description of the last failure; cleared when a download or an import starts.
    const std::optional<QString>& error() const { return m_error; }
    void setError(const std::optional<QString>& error);

    void refresh();
    /// Starts a download of the chain of build, unless a download or import of that build runs.
    void download(GenomeBuild build);
    /// Installs a chosen chain file for build in the background, unless a download or import of that build
    /// runs; a failure lands in error().
    void importFile(GenomeBuild build, const std::filesystem::path& path);
    /// Cancels what runs for build, removes its chain and refreshes.
    void remove(GenomeBuild build);

Q_SIGNALS:
    void changed();

private:
    LiftOverStatus();
    void start(GenomeBuild build, std::function<void()> work);
    void finished(GenomeBuild build, const Outcome<bool>& outcome);

    std::set<GenomeBuild> m_installed;
    std::set<GenomeBuild> m_busy;
    std::optional<QString> m_error;
    std::map<GenomeBuild, std::unique_ptr<LatestTask<bool>>> m_tasks;
};

} // namespace sorvid
