#include "views/kit/Table.h"

#include "platform/text/TextUtil.h"

#include <QHeaderView>

namespace sorvid::kit {

NaturalSortProxy::NaturalSortProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(Qt::UserRole);
    // The headers follow the cells, so they are asked again whenever the rows change.
    const auto headersChanged = [this] {
        if (columnCount() > 0)
            Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    };
    connect(this, &QAbstractItemModel::modelReset, this, headersChanged);
    connect(this, &QAbstractItemModel::rowsInserted, this, headersChanged);
}

QVariant NaturalSortProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    QVariant given = QSortFilterProxyModel::headerData(section, orientation, role);
    if (role != Qt::TextAlignmentRole || orientation != Qt::Horizontal || given.isValid())
        return given;
    int horizontal = Qt::AlignLeft;
    if (rowCount() > 0) {
        const QVariant cell = index(0, section).data(Qt::TextAlignmentRole);
        if (cell.isValid() && (cell.toInt() & Qt::AlignHorizontal_Mask) != 0)
            horizontal = cell.toInt() & Qt::AlignHorizontal_Mask;
    }
    return horizontal | Qt::AlignVCenter;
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
    // Tab moves on to the next control of the window, as everywhere else; the arrows move within the table.
    setTabKeyNavigation(false);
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
