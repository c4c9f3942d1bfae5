#pragma once
// The card of a Y-STR table: the test panel of the file's first profile, its number of markers and the
// number of profiles in the file, and a tile for each marker of the first profile; the other profiles are
// counted, not shown. Below always a short explanation of what STR values tell.
//
// The table is read when the card is first shown (building it reads nothing), off the main thread through a
// LatestTask keyed by the file's path. Until a read ends
// the card keeps showing what it showed; a read that fails shows its error and keeps the profiles read
// before. Another file starts a new read and drops the one before, so the values of a file the card no
// longer shows never reach it.

#include "engine/foundation/DataFolderModel.h"
#include "engine/haplogroups/YSTR.h"
#include "platform/tasks/LatestTask.h"
#include "views/kit/Cards.h"
#include "views/kit/ShownRun.h"

#include <optional>
#include <vector>

class QVBoxLayout;

namespace sorvid {

class STRMarkerGrid;

class YSTRCard : public kit::CardBox {
    Q_OBJECT
public:
    explicit YSTRCard(const DNAFileSummary& file, QWidget* parent = nullptr);

    /// Shows another file: a file of another path is read at once once the card has been shown.
    void setFile(const DNAFileSummary& file);
    const DNAFileSummary& file() const { return m_file; }

    bool isReading() const { return m_task.running(); }
    const std::vector<YSTRProfile>& profiles() const { return m_profiles; }
    /// The message shown in place of the values: the read's error, or "ystr.none" for a file without any.
    std::optional<QString> message() const;

    kit::TagChip* panelChip() const { return m_panel; }
    kit::Label* countLabel() const { return m_count; }
    STRMarkerGrid* grid() const { return m_grid; }
    QWidget* messageRow() const { return m_messageRow; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void read();
    void showState();

    DNAFileSummary m_file;
    std::vector<YSTRProfile> m_profiles;
    std::optional<QString> m_error;
    bool m_readEmpty = false;
    kit::ShownRun m_shownRun;
    LatestTask<std::vector<YSTRProfile>> m_task;

    QVBoxLayout* m_stateSlot;
    kit::TagChip* m_panel = nullptr;
    kit::Label* m_count = nullptr;
    STRMarkerGrid* m_grid = nullptr;
    QWidget* m_messageRow = nullptr;
    kit::ExplainBox* m_explain;
};

} // namespace sorvid
