#include "views/shell/ImportDialog.h"

#include "engine/content/Localization.h"
#include "platform/folders/AppFolders.h"
#include "views/kit/FileChooser.h"

#include <QFileInfo>

#include <algorithm>

namespace sorvid {

ImportDialog::ImportDialog(QWidget* parent, const std::optional<std::filesystem::path>& dataFolder)
    : QFileDialog(parent, t("chooseFolder"), kit::dataFolderChooserStart(dataFolder))
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    // Several rows at once, folders among them.
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
}

void ImportDialog::accept()
{
    // Qt would go into a selected folder; here a selected folder is the choice. Anything that does not
    // exist (a name typed wrongly) is left to Qt, which says so.
    const QStringList selected = selectedFiles();
    const bool allExist = !selected.isEmpty() && std::all_of(selected.begin(), selected.end(), [](const QString& path) {
        return QFileInfo::exists(path);
    });
    if (!allExist) {
        QFileDialog::accept();
        if (result() == QDialog::Accepted)
            m_chosen = selectedUrls();
        return;
    }
    m_chosen.clear();
    for (const QString& path : selected)
        m_chosen << QUrl::fromLocalFile(path);
    QDialog::accept();
}

QList<QUrl> chooseFolderOrFiles(QWidget* parent, const std::optional<std::filesystem::path>& dataFolder)
{
    ImportDialog dialog(parent, dataFolder);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.chosen();
}

} // namespace sorvid
