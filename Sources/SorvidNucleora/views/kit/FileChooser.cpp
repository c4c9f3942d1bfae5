#include "views/kit/FileChooser.h"

#include "platform/folders/AppFolders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace sorvid::kit {

namespace {

/// Where a chooser opens: the folder of the file last chosen in one, else the home folder. Qt's own start
/// is the working directory of the process, which means nothing to a person (started by the build script,
/// it is the program's source folder).
QString& startFolder()
{
    static QString folder = QDir::homePath();
    return folder;
}

void remember(const QString& file)
{
    startFolder() = QFileInfo(file).absolutePath();
}

} // namespace

QFileDialog* chooseExistingFile(QWidget* owner, const QString& title, const QStringList& nameFilters,
                                std::function<void(const std::filesystem::path&)> chosen)
{
    auto* dialog = new QFileDialog(owner->window(), title, startFolder());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!nameFilters.isEmpty())
        dialog->setNameFilters(nameFilters);
    QObject::connect(dialog, &QFileDialog::fileSelected, owner, [chosen = std::move(chosen)](const QString& file) {
        if (file.isEmpty())
            return;
        remember(file);
        chosen(toPath(file));
    });
    dialog->open();
    return dialog;
}

QFileDialog* chooseSaveFile(QWidget* owner, const QString& suggestedName, const QStringList& nameFilters,
                            std::function<void(const std::filesystem::path&)> chosen)
{
    auto* dialog = new QFileDialog(owner->window(), QString(), startFolder());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    if (!nameFilters.isEmpty())
        dialog->setNameFilters(nameFilters);
    dialog->selectFile(suggestedName);
    QObject::connect(dialog, &QFileDialog::fileSelected, owner, [chosen = std::move(chosen)](const QString& file) {
        if (file.isEmpty())
            return;
        remember(file);
        chosen(toPath(file));
    });
    dialog->open();
    return dialog;
}

QFileDialog* chooseExistingFiles(QWidget* owner, const QString& title, const QStringList& nameFilters,
                                 std::function<void(const std::vector<std::filesystem::path>&)> chosen)
{
    auto* dialog = new QFileDialog(owner->window(), title, startFolder());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!nameFilters.isEmpty())
        dialog->setNameFilters(nameFilters);
    QObject::connect(dialog, &QFileDialog::filesSelected, owner,
                     [chosen = std::move(chosen)](const QStringList& files) {
                         std::vector<std::filesystem::path> paths;
                         for (const QString& file : files)
                             if (!file.isEmpty())
                                 paths.push_back(toPath(file));
                         if (paths.empty())
                             return;
                         remember(files.constFirst());
                         chosen(paths);
                     });
    dialog->open();
    return dialog;
}

QString dataFolderChooserStart(const std::optional<std::filesystem::path>& dataFolder)
{
    return dataFolder ? toQString(*dataFolder) : QDir::homePath();
}

} // namespace sorvid::kit
