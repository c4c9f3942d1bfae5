#pragma once
// The pile-up window: the reads of one BAM file around one position, the base counts per strand, the
// majority verdict (and whether it agrees with an expected derived base), and the reads as coloured lines
// with the requested column marked. The pile-up runs once, in the background, when the window is built;
// closing the window does not stop it, its result then simply reaches no window.

#include "engine/foundation/BAMPileup.h"
#include "platform/tasks/LatestTask.h"

#include <QWidget>

#include <optional>

class QPushButton;
class QTextEdit;
class QVBoxLayout;

namespace sorvid::kit {
class Label;
}

namespace sorvid {

class PileupSheet : public QWidget {
    Q_OBJECT
public:
    explicit PileupSheet(const PileupRequest& request, QWidget* parent = nullptr);

    const PileupRequest& request() const { return m_request; }
    const std::optional<PileupResult>& result() const { return m_result; }
    const std::optional<QString>& error() const { return m_error; }
    /// The text of the reads area, ruler first; for the tests.
    QString readsText() const;
    /// The verdict shown, empty while loading.
    QString verdictText() const;

    /// Shows a finished pile-up, as the background run does; for the gallery and the tests.
    void showResult(const PileupResult& result);
    void showError(const QString& error);

private:
    void refresh();
    QWidget* resultItems(const PileupResult& result);

    PileupRequest m_request;
    std::optional<PileupResult> m_result;
    std::optional<QString> m_error;
    LatestTask<PileupResult> m_task;

    kit::Label* m_title;
    QPushButton* m_ok;
    QVBoxLayout* m_state;
    kit::Label* m_verdict = nullptr;
    QTextEdit* m_reads = nullptr;
};

/// Opens the pile-up window of request through the window manager, or brings the open one forward: one
/// window per BAM path, chromosome and position, whatever base is expected.
void openPileupWindow(const PileupRequest& request);

/// The window id and title suffix openPileupWindow uses.
QString pileupWindowId(const PileupRequest& request);
QString pileupWindowSuffix(const PileupRequest& request);

} // namespace sorvid
