#pragma once
// GedcomModel: the one observable family tree of the process, on the main thread. It reads the stored
// copy in the background when it is created, and imports a chosen file in the background; changed()
// fires after the tree, the error or the busy state changed. A failed import keeps the tree and the stored
// copy as they were.

#include "engine/genealogy/GedcomTree.h"
#include "platform/tasks/LatestTask.h"

#include <QObject>

#include <filesystem>
#include <memory>
#include <optional>

namespace sorvid {

class GedcomModel : public QObject {
    Q_OBJECT

public:
    static GedcomModel& shared();
    GedcomModel();

    /// None while there is no tree (also while the stored copy is still being read).
    std::shared_ptr<const GedcomTree> tree() const { return m_tree; }
    /// The description of the stored copy that could not be read, or of the last failed import or deletion;
    /// none after a success.
    const std::optional<QString>& error() const { return m_error; }
    /// True while the stored copy is read or a file is imported.
    bool busy() const { return m_load.running() || m_import.running(); }

    void importFile(const std::filesystem::path& file);
    /// Deletes the stored copy and forgets the tree; a failed deletion is kept in error().
    void remove();

Q_SIGNALS:
    void changed();

private:
    LatestTask<std::optional<GedcomTree>> m_load;
    LatestTask<GedcomTree> m_import;
    std::shared_ptr<const GedcomTree> m_tree;
    std::optional<QString> m_error;
};

} // namespace sorvid
