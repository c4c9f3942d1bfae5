#pragma once
// UploadExportSheet: the window that rewrites one chip raw-data file in the layout another DNA service
// accepts for upload. The user picks the layout and a place for the copy; the copy is written in the
// background, the original is never changed, and the outcome stands below the buttons.

#include "engine/foundation/DataFolderModel.h"
#include "engine/genealogy/UploadExport.h"
#include "platform/tasks/LatestTask.h"

#include <QWidget>

#include <filesystem>
#include <functional>

class QProgressBar;
class QPushButton;

namespace sorvid {

namespace kit {
class Label;
class SegmentedControl;
} // namespace kit

class UploadExportSheet : public QWidget {
    Q_OBJECT

public:
    explicit UploadExportSheet(const DNAFileSummary& file, QWidget* parent = nullptr);

    /// Replaces the save chooser (tests): it runs chosen with the target, or not at all.
    using SaveChooser = std::function<void(QWidget* owner, const QString& suggestedName,
                                           std::function<void(const std::filesystem::path&)> chosen)>;
    void setSaveChooser(SaveChooser chooser) { m_chooser = std::move(chooser); }

    UploadFormat format() const { return m_format; }
    void setFormat(UploadFormat format);
    bool busy() const { return m_task.running(); }
    /// The outcome line; empty when there is none.
    QString message() const;
    bool failed() const { return m_failed; }

    QPushButton* saveButton() const { return m_save; }
    QPushButton* closeButton() const { return m_close; }
    kit::SegmentedControl* formatPicker() const { return m_picker; }

    /// Writes the copy to target in the background.
    void exportTo(const std::filesystem::path& target);

private:
    void refresh();
    void save();

    DNAFileSummary m_file;
    UploadFormat m_format = UploadFormat::twentyThreeAndMe;
    LatestTask<UploadExport::Result> m_task;
    SaveChooser m_chooser;
    std::function<QString()> m_message; // written when shown, so that it follows the language
    bool m_failed = false;
    kit::SegmentedControl* m_picker;
    QPushButton* m_save;
    QPushButton* m_close;
    QProgressBar* m_busy;
    kit::Label* m_status;
    kit::Label* m_refusal;
    kit::Label* m_failure;
};

} // namespace sorvid
