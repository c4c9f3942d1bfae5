#pragma once
// Where a file chooser opens: the chooser is modal, so it is looked at from a timer that fires once it is
// shown, and closed again there, cancelled.

#include <QApplication>
#include <QFileDialog>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

namespace sorvid::test {

/// Runs open, which shows a modal chooser of type Dialog, and returns the folder that chooser opened in
/// (empty, and a failure, when no such chooser was shown). The chooser is cancelled.
template <typename Dialog = QFileDialog, typename Open>
QString folderTheChooserOpensIn(Open&& open)
{
    QString folder;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        folder = dialog->directory().absolutePath();
        dialog->reject();
    });
    open();
    return folder;
}

} // namespace sorvid::test
