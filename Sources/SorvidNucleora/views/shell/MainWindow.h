#pragma once
// The one main window ("Sorvid Nucleora"): the file list on the left, the detail pane on the right, the
// toolbar that opens the chooser of a folder or files and the secondary windows, the menu commands, and the drop of
// folders and files anywhere on the window with a dashed highlight while a drag is over it. When it is
// first shown it loads the start-up data folder and, on a first run, opens the tour; it opens the update
// window whenever the update controller asks for it, also when it asked before the window was shown.

#include <QMainWindow>
#include <QPointer>

class QAction;
class QSplitter;
class QToolBar;

namespace sorvid {

class DNAFileAnalyzer;
class DetailPane;
class FamilyReportRunner;
class FileListPane;
class UpdateController;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(DNAFileAnalyzer& analyzer, QWidget* parent = nullptr);
    MainWindow(DNAFileAnalyzer& analyzer, UpdateController& updates, QWidget* parent = nullptr);

    FileListPane* fileList() const { return m_fileList; }
    DetailPane* detailPane() const { return m_detail; }
    /// The window's actions by name ("about", "updates", "help", "settings", "open", "refresh", "compare");
    /// for the tests.
    QAction* action(const QString& name) const;
    QToolBar* toolbar() const { return m_toolbar; }
    bool isDropHighlighted() const;

    /// The chooser of a folder or files; replaceable so that tests need no dialog.
    using Chooser = std::function<QList<QUrl>(QWidget* parent)>;
    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }

    /// Opens the chooser and hands its choice on: the first folder is scanned, the files are added.
    void chooseFolder();
    /// Scans the data folder again, or runs the start-up choice when none is set.
    void refresh();
    /// The compare button: ends compare mode, or starts it with the selected file. A selected file that
    /// belongs to no comparison category shows the not-comparable alert instead.
    void toggleComparison();
    /// The not-comparable alert while it is open; nullptr otherwise.
    QWidget* notComparableAlert() const;
    /// Writes the family report whenever the analyzer asks for one.
    FamilyReportRunner* familyReport() const { return m_report; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildToolbar();
    void buildMenus();
    void fitToolbar();
    void setDropHighlight(bool on);
    void updateCompareAction();
    QAction* makeAction(const QString& name, const std::string& key, const QString& symbol, std::function<void()> run);

    void checkForUpdates();

    DNAFileAnalyzer& m_analyzer;
    UpdateController& m_updates;
    FileListPane* m_fileList;
    DetailPane* m_detail;
    QSplitter* m_split;
    QWidget* m_dropHighlight;
    QToolBar* m_toolbar = nullptr;
    QAction* m_compare = nullptr;
    QPointer<QWidget> m_notComparable;
    FamilyReportRunner* m_report = nullptr;
    Chooser m_chooser;
    bool m_appeared = false;
};

} // namespace sorvid
