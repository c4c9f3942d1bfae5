#pragma once
// The chooser of the open button: a data folder, single files, or several of either at once. Selecting a
// folder and pressing Open chooses that folder (double-clicking still goes into it); the choice then goes
// through the same sorting as a drop. The dialog is Qt's own, so that folders and files can be chosen in
// one panel; its labels are Qt's texts, which follow the language with Qt's translations. It opens in the
// data folder the user already chose, else in the home folder, never in the process's working directory.

#include <QFileDialog>
#include <QList>
#include <QUrl>

#include <filesystem>
#include <optional>

namespace sorvid {

class ImportDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit ImportDialog(QWidget* parent = nullptr, const std::optional<std::filesystem::path>& dataFolder = {});

    /// What was chosen, as local addresses in the order of the selection; empty when cancelled.
    QList<QUrl> chosen() const { return m_chosen; }

    void accept() override;

private:
    QList<QUrl> m_chosen;
};

/// Runs the dialog modally, opened in dataFolder when one is chosen, and returns its choice.
QList<QUrl> chooseFolderOrFiles(QWidget* parent, const std::optional<std::filesystem::path>& dataFolder);

} // namespace sorvid
