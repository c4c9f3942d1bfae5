#include "views/kit/Table.h"

#include "platform/text/TextUtil.h"
#include "views/kit/Text.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace sorvid::kit {

namespace {

/// Answers the tool-tip events of a view's viewport, and of its column header's, with the whole text
/// of a cell or section that the view had to shorten and whose model gives no tool tip.
class ShortenedTextTips : public QObject {
public:
    explicit ShortenedTextTips(QAbstractItemView* view)
        : QObject(view)
        , m_view(view)
    {
        view->viewport()->installEventFilter(this);
        if (auto* table = qobject_cast<QTableView*>(view))
            table->horizontalHeader()->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* help = static_cast<QHelpEvent*>(event);
        auto* table = qobject_cast<QTableView*>(m_view);
        if (table && watched == table->horizontalHeader()->viewport())
            return headerTip(table->horizontalHeader(), help);
        return cellTip(help);
    }

private:
    // The room a header's style leaves around a section's text.
    int textMargins(const QWidget* widget, QStyle::PixelMetric metric) const
    {
        return 2 * (widget->style()->pixelMetric(metric, nullptr, widget) + 1);
    }

    bool show(QHelpEvent* help, QWidget* over, const QString& text, const QRect& rect)
    {
        QToolTip::showText(help->globalPos(), plainToolTipText(text), over, rect);
        return true;
    }

    bool cellTip(QHelpEvent* help)
    {
        const QModelIndex index = m_view->indexAt(help->pos());
        if (!index.isValid() || !index.data(Qt::ToolTipRole).toString().isEmpty())
            return false;
        const QVariant value = index.data(Qt::DisplayRole);
        auto* delegate = qobject_cast<QStyledItemDelegate*>(m_view->itemDelegateForIndex(index));
        const QString text = delegate ? delegate->displayText(value, m_view->locale()) : value.toString();
        if (text.isEmpty())
            return false;
        // The delegate says what the cell needs: its own padding, icon and font included.
        const QRect rect = m_view->visualRect(index);
        QStyleOptionViewItem option;
        option.initFrom(m_view->viewport());
        option.font = m_view->font();
        option.fontMetrics = m_view->fontMetrics();
        option.rect = rect;
        const int icon = m_view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m_view);
        option.decorationSize = m_view->iconSize().isValid() ? m_view->iconSize() : QSize(icon, icon);
        if (auto* table = qobject_cast<QTableView*>(m_view); table && table->wordWrap())
            option.features |= QStyleOptionViewItem::WrapText;
        const QSize need = m_view->itemDelegateForIndex(index)->sizeHint(option, index);
        if (need.width() <= rect.width() && need.height() <= rect.height())
            return false;
        return show(help, m_view->viewport(), text, rect);
    }

    bool headerTip(QHeaderView* header, QHelpEvent* help)
    {
        const int logical = header->logicalIndexAt(help->pos());
        const QAbstractItemModel* model = header->model();
        if (logical < 0 || !model || !model->headerData(logical, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty())
            return false;
        const QString text = model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        int need = header->fontMetrics().horizontalAdvance(text) + textMargins(header, QStyle::PM_HeaderMargin);
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logical)
            need += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
        if (text.isEmpty() || need <= header->sectionSize(logical))
            return false;
        const QRect rect(header->sectionViewportPosition(logical), 0, header->sectionSize(logical), header->height());
        return show(help, header->viewport(), text, rect);
    }

    QAbstractItemView* m_view;
};

} // namespace

namespace {

/// Qt sizes every section of a sortable header with room for the sort arrow, though only the sorted one
/// shows it: a short figure under a long word ("Uhrzeit" over "00:18") then holds its column wide while the
/// names beside it are shortened. Here a section makes that room only while the table is sorted by it; the
/// sections that fit their contents grow when it becomes so.
class SortHeader : public QHeaderView {
public:
    explicit SortHeader(QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        const bool sized = model() && model()->headerData(logicalIndex, orientation(), Qt::SizeHintRole).isValid();
        if (sized || !isSortIndicatorShown() || logicalIndex == sortIndicatorSection())
            return size;
        size.rwidth() = std::max(0, size.width() - arrowRoom());
        return size;
    }

private:
    /// The width the style adds to a section for its sort arrow.
    int arrowRoom() const
    {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.text = QStringLiteral("M");
        option.sortIndicator = QStyleOptionHeader::None;
        const int plain = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this).width();
        option.sortIndicator = QStyleOptionHeader::SortDown;
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this).width() - plain;
    }
};

} // namespace

void tipShortenedTexts(QAbstractItemView* view)
{
    new ShortenedTextTips(view);
}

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
    setHorizontalHeader(new SortHeader(this));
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
    tipShortenedTexts(this);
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
