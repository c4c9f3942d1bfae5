#pragma once
// The ClinVar tab of the medical window: the findings of one analysis, narrowed by category, minimum
// review stars and a search text, in a table with links to the ClinVar and SNPedia pages. The filters
// start at their defaults each time the view is made. What passes the filters is decided by
// ClinVarFindingList (state/interpretation/FindingLists.h). When the filters hide every finding, a line
// says so above the empty table and offers to show them all.

#include "state/interpretation/FindingLists.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <map>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableView;

namespace sorvid {

namespace kit {
class Label;
}

class ClinVarFindingsModel : public QAbstractTableModel {
public:
    enum Column { category, gene, condition, genotype, review, position, links, columns };

    explicit ClinVarFindingsModel(const ClinVarFindingList& list, QObject* parent = nullptr);
    void setRows(std::vector<int> rows);
    const std::vector<int>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    /// Redraws every header and cell in the current language.
    void retranslate();

private:
    const ClinVarFindingList& m_list;
    std::vector<int> m_rows;
};

class ClinVarFindingsView : public QWidget {
public:
    explicit ClinVarFindingsView(ClinVarFindingList findings, QWidget* parent = nullptr);

    const ClinVarFilter& filter() const { return m_filter; }
    QLineEdit* searchField() const { return m_search; }
    QTableView* table() const { return m_table; }
    ClinVarFindingsModel* model() const { return m_model; }
    QString countText() const;

private:
    void refilter();
    /// The count of shown findings, and the line about hidden ones while nothing is shown.
    void showCount();
    /// Every category (also those without a box), every review status and no search text.
    void showAll();
    void retranslate();

    ClinVarFindingList m_list;
    ClinVarFilter m_filter;
    std::map<ClinVarCategory, QCheckBox*> m_boxes;
    QComboBox* m_stars;
    QLineEdit* m_search;
    kit::Label* m_count;
    QWidget* m_hidden;
    kit::Label* m_hiddenText;
    QTableView* m_table;
    ClinVarFindingsModel* m_model;
};

} // namespace sorvid
