#pragma once
// The right pane of the phasing window: the error of the last run, its result, or the hint how to start
// one. A result shows four figures, one row per match with the cM on each parental side, the lanes of the
// selected match, the control that adds every phased segment to the child's chromosome map, and notes on
// where the cM come from and what the method cannot tell. It keeps the selected match (kept across runs
// while the new result has it), the side the tested parent stands for, and the outcome line of the last
// transfer, which a new run clears. Main thread only.

#include "state/multicomparison/ChromosomeMapTransfer.h"
#include "state/multicomparison/PhasingModel.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace sorvid {

namespace kit {
class AdaptiveGrid;
class Label;
class StatTile;
} // namespace kit

class SideBrowser;
class ResultTableModel;

class PhasingResultsPane : public QWidget {
    Q_OBJECT
public:
    explicit PhasingResultsPane(PhasingModel& model, QWidget* parent = nullptr);

    const std::optional<std::filesystem::path>& selectedMatch() const { return m_selectedMatch; }
    void selectMatch(const std::optional<std::filesystem::path>& id);
    TestedParent parentSide() const { return m_parentSide; }
    void setParentSide(TestedParent side);
    /// The outcome of the latest transfer to the chromosome painter, in the current language.
    std::optional<QString> savedMessage() const
    {
        return m_savedMessage ? std::optional(m_savedMessage->text()) : std::nullopt;
    }
    /// The transfer button's action: adds the result's phased segments to the child's chromosome map.
    void transfer();

    QTableView* matchTable() const { return m_table; }
    SideBrowser* browser() const { return m_browser; }
    QPushButton* transferButton() const { return m_transfer; }
    /// The values of the four figures, in order.
    QStringList figures() const;

private:
    QWidget* resultContent();
    void refresh();
    void showResult(const PhasingResult& result);
    void showSelection();

    PhasingModel& m_model;
    std::uint64_t m_run = 0;
    std::optional<std::filesystem::path> m_selectedMatch;
    TestedParent m_parentSide = TestedParent::paternal;
    std::optional<ShownText> m_savedMessage;

    QStackedWidget* m_content;
    QWidget* m_error;
    kit::Label* m_errorText;
    kit::Label* m_howTo;
    QWidget* m_result;
    kit::StatTile* m_parentCheck;
    kit::StatTile* m_resolved;
    kit::StatTile* m_ambiguous;
    kit::StatTile* m_errors;
    kit::Label* m_noMatches;
    QTableView* m_table;
    ResultTableModel* m_sides;
    SideBrowser* m_browser;
    QWidget* m_legend;
    kit::Label* m_testedLegend;
    kit::Label* m_otherLegend;
    QWidget* m_transferRow;
    kit::Label* m_parentIs;
    QComboBox* m_sidePicker;
    QPushButton* m_transfer;
    kit::Label* m_saved;
    kit::Label* m_cmNote;
};

} // namespace sorvid
