#pragma once
// The checksum line of a file: a button to start, a progress bar while the file is hashed, then its
// SHA-256 with a copy button. Files of at most automaticLimit bytes are hashed as soon as the line is
// shown. Hashing runs off the main thread at utility priority; a file change cancels it, clears the line
// and drops any late result, so one file's checksum never shows beside another file.

#include "engine/foundation/DataFolderModel.h"
#include "platform/tasks/LatestTask.h"

#include <QWidget>

#include <optional>

class QProgressBar;
class QPushButton;
class QToolButton;

namespace sorvid::kit {
class Label;
}

namespace sorvid {

class FileChecksumCard : public QWidget {
    Q_OBJECT
public:
    /// Bytes, decimal: larger files wait for the button.
    static constexpr std::int64_t automaticLimit = 50'000'000;

    explicit FileChecksumCard(const DNAFileSummary& file, QWidget* parent = nullptr);

    /// Shows another file: cancels the running hash, clears the line and starts again for a small file.
    void setFile(const DNAFileSummary& file);
    /// Starts hashing the shown file, replacing any earlier run.
    void calculateChecksum();

    const std::optional<QString>& checksum() const { return m_checksum; }
    bool isHashing() const { return m_hashing; }
    double progress() const { return m_progress; }

private:
    void refresh();

    DNAFileSummary m_file;
    std::optional<QString> m_checksum;
    bool m_hashing = false;
    double m_progress = 0.0;
    LatestTask<std::optional<QString>> m_task;

    QWidget* m_done;
    kit::Label* m_text;
    QToolButton* m_copy;
    QWidget* m_busy;
    QProgressBar* m_bar;
    QPushButton* m_compute;
};

} // namespace sorvid
