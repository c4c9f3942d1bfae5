#pragma once
// ExportMenu: the button that offers a list of tables, each as CSV and as TSV. Choosing one opens the
// save chooser with the table's name and the format's extension filled in and writes the encoded table
// there atomically, replacing an existing file; a cancelled chooser does nothing. A failed write shows
// an alert titled "Export" with the system's description and one OK button.
//
// The tables are built by the caller and kept as given; the menu holds nothing else but the chooser and
// the alert while they are open. Both belong to the tables of this menu: when the menu goes, because the
// pane shows another pair or none, an open chooser and alert close with it.

#include "engine/comparison/DelimitedTable.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

namespace sorvid {

class ExportMenu : public QPushButton {
    Q_OBJECT
public:
    struct Entry {
        std::string key; ///< localisation key of the table's submenu title
        QString name; ///< file name offered, without extension
        DelimitedTable table;
    };

    explicit ExportMenu(std::vector<Entry> tables, QWidget* parent = nullptr);
    ~ExportMenu() override;

    const std::vector<Entry>& tables() const { return m_tables; }

    /// Opens the save chooser for table index in format; for the menu's actions and the tests.
    void save(std::size_t index, DelimitedTable::Format format);
    /// Writes the table to path and shows the alert on failure; what the chooser runs on confirmation.
    void write(std::size_t index, DelimitedTable::Format format, const std::filesystem::path& path);

    /// The save chooser and the failure alert while open; nullptr otherwise.
    QFileDialog* chooser() const { return m_chooser; }
    QMessageBox* alert() const { return m_alert; }

private:
    void rebuildMenu();

    std::vector<Entry> m_tables;
    QPointer<QFileDialog> m_chooser;
    QPointer<QMessageBox> m_alert;
};

} // namespace sorvid
