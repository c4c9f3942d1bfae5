#pragma once
// FamilyReportRunner: the main window's part of a family report. When the analyzer's reportOwner is set,
// it closes the persons window, asks where to save "DNA-<owner>.pdf", gathers the facts in the background,
// lays them out in the current language and writes the PDF, then shows the file in the file manager. A
// failed write, and every analysis that failed while the report was still written, are named in the
// report alert. In every case the request is cleared afterwards; a cancelled chooser shows nothing.
//
// One report runs at a time; a request that arrives meanwhile is cleared without effect.

#include "engine/content/ShownText.h"
#include "engine/genealogy/FamilyReport.h"
#include "platform/tasks/LatestTask.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <filesystem>
#include <functional>

class QWidget;

namespace sorvid {

class DNAFileAnalyzer;

class FamilyReportRunner : public QObject {
    Q_OBJECT
public:
    /// window is the parent of the chooser and the alert.
    FamilyReportRunner(DNAFileAnalyzer& analyzer, QWidget* window);

    /// Gathers, lays out and writes the report of owner to path, as a confirmed chooser does.
    void write(const QString& owner, const std::filesystem::path& path);

    bool isRunning() const { return m_running; }
    QFileDialog* chooser() const { return m_chooser; }
    /// The report alert while it is open, else nullptr.
    QMessageBox* alert() const { return m_alert; }

    /// The alert's text for a written report: the lead and one line a failure; empty without failures.
    static QString failureMessage(const FamilyReport::Content& content, AppLanguage language);

Q_SIGNALS:
    /// A report was written (path) or failed; for the tests and the gallery.
    void finished();

private:
    void request();
    void done(const QString& owner, const std::filesystem::path& path, const Outcome<FamilyReport::Content>& outcome);
    void showAlert(const ShownText& message);

    DNAFileAnalyzer& m_analyzer;
    QWidget* m_window;
    QPointer<QFileDialog> m_chooser;
    QPointer<QMessageBox> m_alert;
    LatestTask<FamilyReport::Content> m_task;
    bool m_running = false;
};

} // namespace sorvid
