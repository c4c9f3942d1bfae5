#pragma once
// The chooser of one existing file that the import buttons open: modal to its window but not blocking,
// so the window goes on redrawing while it is shown. A cancelled or failed choice does nothing.

#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QFileDialog;
class QWidget;

namespace sorvid::kit {

/// Opens the chooser over owner's window, titled title and offering nameFilters as QFileDialog takes them
/// (every file when empty); chosen runs with the picked file. The chooser deletes itself when it closes;
/// the returned pointer is for the caller's "is one open" test and for tests.
QFileDialog* chooseExistingFile(QWidget* owner, const QString& title, const QStringList& nameFilters,
                                std::function<void(const std::filesystem::path&)> chosen);

/// Opens the save chooser over owner's window with suggestedName filled in, offering nameFilters and the
/// creation of folders; chosen runs with the confirmed file, which may exist already. Deletes itself when
/// it closes; the pointer is for the caller's "is one open" test and for tests.
QFileDialog* chooseSaveFile(QWidget* owner, const QString& suggestedName, const QStringList& nameFilters,
                            std::function<void(const std::filesystem::path&)> chosen);
/// The same for one or more files at once; chosen runs once with the picked files in the chooser's order.
QFileDialog* chooseExistingFiles(QWidget* owner, const QString& title, const QStringList& nameFilters,
                                 std::function<void(const std::vector<std::filesystem::path>&)> chosen);

/// Where a chooser of the data folder opens: in the folder already chosen, else at home; never in the
/// working directory of the process, which means nothing to a person.
QString dataFolderChooserStart(const std::optional<std::filesystem::path>& dataFolder);

} // namespace sorvid::kit
