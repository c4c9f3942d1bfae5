#pragma once
// The right pane of the multi-person comparison window: the error of the last run, a placeholder before
// any result, a busy indicator while a run computes, and with a result its summary, three tabs (the pairs,
// the segments of one pair, the triangulation candidates) and the note on coordinates. It shows the run
// model and keeps only the tab shown and the pair followed; a new start clears the pair. Main thread only.

#include "state/multicomparison/MultiComparisonModel.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QScrollArea;
class QStackedWidget;
class QTableView;

namespace sorvid {

namespace kit {
class Label;
class SegmentedControl;
} // namespace kit

class ResultTableModel;

class MultiResultsPane : public QWidget {
    Q_OBJECT
public:
    explicit MultiResultsPane(MultiComparisonModel& model, QWidget* parent = nullptr);

    /// 0 pairs, 1 one pair's segments, 2 triangulation; kept across runs.
    int tab() const { return m_tab; }
    void setTab(int tab);
    /// The identity ("a-b") of the pair the detail follows.
    const std::optional<QString>& selectedPair() const { return m_selectedPair; }
    void selectPair(const std::optional<QString>& identity);
    /// Called at every start: the detail goes back to the first pair.
    void clearSelectedPair() { selectPair(std::nullopt); }

    QTableView* pairTable() const { return m_pairTable; }
    QTableView* triangulationTable() const { return m_triangulationTable; }
    QComboBox* pairPicker() const { return m_pairPicker; }

private:
    void refresh();
    void showResult(const MultiComparisonResult& result);
    void showPair();
    QWidget* placeholder();
    QWidget* resultContent();

    MultiComparisonModel& m_model;
    int m_tab = 0;
    std::optional<QString> m_selectedPair;

    QWidget* m_error;
    kit::Label* m_errorText;
    QStackedWidget* m_content;
    QWidget* m_placeholder;
    QWidget* m_busy;
    QWidget* m_result;
    kit::Label* m_pairCount;
    kit::Label* m_triangulationCount;
    kit::SegmentedControl* m_tabs;
    QStackedWidget* m_tabPages;
    QTableView* m_pairTable;
    ResultTableModel* m_pairs;
    QComboBox* m_pairPicker;
    QScrollArea* m_detailArea;
    kit::Label* m_noTriangulation;
    QTableView* m_triangulationTable;
    ResultTableModel* m_triangulations;
};

} // namespace sorvid
