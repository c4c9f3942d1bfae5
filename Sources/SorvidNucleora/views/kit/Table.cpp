#include "views/kit/Table.h"

#include "platform/text/TextUtil.h"

#include <QHeaderView>

namespace sorvid::kit {

NaturalSortProxy::NaturalSortProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(Qt::UserRole);
}

bool NaturalSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant a = left.data(Qt::UserRole);
    const QVariant b = right.data(Qt::UserRole);
    int order = 0;
    if (a.isValid() && b.isValid()) {
        const QPartialOrdering c = QVariant::compare(a, b);
        order = c == QPartialOrdering::Less ? -1 : (c == QPartialOrdering::Greater ? 1 : 0);
    } else {
        order = naturalCompare(left.data(Qt::DisplayRole).toString(), right.data(Qt::DisplayRole).toString());
    }
    if (order != 0)
        return order < 0;
    // Ties keep the source order in both directions of sorting.
    return sortOrder() == Qt::AscendingOrder ? left.row() < right.row() : left.row() > right.row();
}

SortableTable::SortableTable(QWidget* parent)
    : QTableView(parent)
    , m_proxy(new NaturalSortProxy(this))
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(true);
    setAlternatingRowColors(true);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideMiddle);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSectionsClickable(true);
    QTableView::setModel(m_proxy);
}

void SortableTable::setSourceModel(QAbstractItemModel* model)
{
    m_proxy->setSourceModel(model);
}

int SortableTable::sourceRow(const QModelIndex& viewIndex) const
{
    if (!viewIndex.isValid())
        return -1;
    return m_proxy->mapToSource(viewIndex).row();
}

} // namespace sorvid::kit
