#pragma once
// The GWAS tab of the medical window: the associations in which the person carries the risk allele,
// searched by trait, gene or rs number, optionally only those with two copies, sorted by the trait, rs
// and p columns the user clicks, with links to the study's PubMed page and the variant's GWAS Catalog
// page. The search, switch and order live as long as the view; a new list keeps them. Filtering and
// sorting are GWASFindingList's (state/interpretation/FindingLists.h), fast enough to follow every
// keystroke over 100,000 findings.

#include "state/interpretation/FindingLists.h"

#include <QAbstractTableModel>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QTableView;

namespace sorvid {

namespace kit {
class Label;
}

class GWASFindingsModel : public QAbstractTableModel {
public:
    enum Column { trait, gene, rs, genotype, effect, p, frequency, study, columns };

    explicit GWASFindingsModel(QObject* parent = nullptr);
    void setList(const GWASFindingList* list);
    void setRows(std::vector<int> rows);
    const std::vector<int>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void retranslate();

private:
    const GWASFindingList* m_list = nullptr;
    std::vector<int> m_rows;
};

class GWASFindingsView : public QWidget {
public:
    explicit GWASFindingsView(QWidget* parent = nullptr);

    /// Shows a new list; search text, switch and sort order stay.
    void setFindings(const GWASFindingList& list);

    QLineEdit* searchField() const { return m_search; }
    QTableView* table() const { return m_table; }
    GWASFindingsModel* model() const { return m_model; }
    QString countText() const;
    /// The header clicks: the clicked sortable column first, reversed when it already was first.
    void sortByColumn(int column);
    const std::vector<GWASSortColumn>& sortOrder() const { return m_order; }

private:
    void refilter();

    GWASFindingList m_list;
    std::vector<GWASSortColumn> m_order = GWASFindingList::defaultSortOrder();
    QLineEdit* m_search;
    QCheckBox* m_twoCopies;
    kit::Label* m_count;
    QTableView* m_table;
    GWASFindingsModel* m_model;
};

} // namespace sorvid
