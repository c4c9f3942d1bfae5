#pragma once
// A sortable table over an item model. Long lists are item models (never a widget per row); sorting goes
// through a proxy that compares texts in natural order and numbers by value, with ties kept in model order
// so that the order never depends on chance.

#include <QSortFilterProxyModel>
#include <QTableView>

namespace sorvid::kit {

/// Sorts by the role Qt::UserRole when a model gives it (numbers, dates), else by the display text in
/// natural order; equal rows keep their source order. A column header without an alignment of its own
/// aligns as the column's first cell: left over text, right over figures.
class NaturalSortProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit NaturalSortProxy(QObject* parent = nullptr);
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

/// A QTableView set up the one way the application shows tables: whole rows selected, sortable headers,
/// alternating rows, no grid, uniform row heights, elided text, keyboard navigation by the arrows (Tab
/// leaves the table).
class SortableTable : public QTableView {
    Q_OBJECT
public:
    explicit SortableTable(QWidget* parent = nullptr);
    /// Shows model through a NaturalSortProxy owned by the table.
    void setSourceModel(QAbstractItemModel* model);
    NaturalSortProxy* proxy() const { return m_proxy; }
    /// The source row of a row of the view, or -1.
    int sourceRow(const QModelIndex& viewIndex) const;

private:
    NaturalSortProxy* m_proxy;
};

/// Lets view show the whole text of a cell or a column header that is too narrow for it, shortened with
/// "…", as its tool tip where the model gives it no tool tip of its own. SortableTable does so itself;
/// other views of text call it once.
void tipShortenedTexts(QAbstractItemView* view);

} // namespace sorvid::kit
