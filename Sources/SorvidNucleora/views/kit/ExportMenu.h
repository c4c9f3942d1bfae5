#pragma once
// ExportMenu: the button of a window's header that saves its tables. One submenu per table, titled by
// its translation key, with one item per format (CSV, then TSV). Choosing an item asks where to save,
// proposing "<file name>.<csv|tsv>", builds the table only then and writes it atomically; a cancelled
// chooser writes nothing, and a failed write is shown in an alert titled "export.title". Main thread only.

#include "engine/comparison/DelimitedTable.h"

#include <QToolButton>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sorvid::kit {

struct ExportEntry {
    std::string key; ///< translation key of the submenu's title
    QString fileName; ///< proposed name without extension
    std::function<DelimitedTable()> table; ///< built when the user saves
};

class ExportMenu : public QToolButton {
    Q_OBJECT
public:
    /// Asks where to save: the window, the format and the proposed file name with its extension; none
    /// when the user cancels.
    using SaveChooser = std::function<std::optional<std::filesystem::path>(QWidget* owner, DelimitedTable::Format,
                                                                           const QString& proposedName)>;
    /// The save panel of the platform; tests install their own.
    static SaveChooser& chooser();

    explicit ExportMenu(QWidget* parent = nullptr);
    void setEntries(std::vector<ExportEntry> entries);
    const std::vector<ExportEntry>& entries() const { return m_entries; }

    /// What choosing an entry's format does; the menu's items call it.
    void save(std::size_t entry, DelimitedTable::Format format);

private:
    void rebuildMenu();
    std::vector<ExportEntry> m_entries;
};

} // namespace sorvid::kit
