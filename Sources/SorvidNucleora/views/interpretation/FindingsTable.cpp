#include "views/interpretation/FindingsTable.h"

#include "views/kit/Theme.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace sorvid {

namespace {

constexpr int linkSpacing = 6;
constexpr int cellPadding = 6;

/// The rectangles of a cell's links, left to right.
std::vector<QRect> linkRects(const QStyleOptionViewItem& option, const std::vector<CellLink>& links)
{
    const QFontMetrics metrics(option.font);
    std::vector<QRect> rects;
    int x = option.rect.left() + cellPadding;
    for (const CellLink& link : links) {
        const int width = metrics.horizontalAdvance(link.label);
        rects.emplace_back(x, option.rect.top(), width, option.rect.height());
        x += width + linkSpacing;
    }
    return rects;
}

/// Forwards Enter on a row to its first link.
class EnterOpensLink : public QObject {
public:
    EnterOpensLink(QTableView* table, int column)
        : QObject(table)
        , m_table(table)
        , m_column(column)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                const QModelIndex current = m_table->currentIndex();
                if (current.isValid()) {
                    const auto links = linksOf(current.siblingAtColumn(m_column));
                    if (!links.empty()) {
                        openLink(links.front().url);
                        return true;
                    }
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView* m_table;
    int m_column;
    std::vector<std::pair<int, int>> m_widths;
    std::vector<int> m_givers;
};

} // namespace

QVariant linksValue(const std::vector<CellLink>& links)
{
    QVariantList list;
    for (const CellLink& link : links)
        list.append(QVariantMap{{QStringLiteral("label"), link.label}, {QStringLiteral("url"), link.url}});
    return list;
}

std::vector<CellLink> linksOf(const QModelIndex& index)
{
    std::vector<CellLink> links;
    for (const QVariant& item : index.data(linksRole).toList()) {
        const QVariantMap map = item.toMap();
        links.push_back({map.value(QStringLiteral("label")).toString(), map.value(QStringLiteral("url")).toUrl()});
    }
    return links;
}

void openLink(const QUrl& url)
{
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void LinkCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    base.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &base, painter, base.widget);
    const auto links = linksOf(index);
    const auto rects = linkRects(option, links);
    painter->save();
    painter->setFont(option.font);
    painter->setPen(kit::Theme::current().accent());
    for (std::size_t i = 0; i < links.size(); ++i)
        painter->drawText(rects[i].intersected(option.rect), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                          links[i].label);
    painter->restore();
}

QSize LinkCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto links = linksOf(index);
    const QFontMetrics metrics(option.font);
    int width = 2 * cellPadding;
    for (const CellLink& link : links)
        width += metrics.horizontalAdvance(link.label) + linkSpacing;
    return {width, QStyledItemDelegate::sizeHint(option, index).height()};
}

std::optional<CellLink> LinkCellDelegate::linkAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                                                 QPoint point)
{
    const auto links = linksOf(index);
    const auto rects = linkRects(option, links);
    for (std::size_t i = 0; i < links.size(); ++i)
        if (rects[i].contains(point))
            return links[i];
    return std::nullopt;
}

bool LinkCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            if (const auto link = linkAt(option, index, mouse->position().toPoint())) {
                openLink(link->url);
                return true;
            }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

QTableView* findingsTable(int linkColumn)
{
    auto* table = new QTableView;
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(true);
    table->setShowGrid(false);
    table->setWordWrap(true);
    table->setTextElideMode(Qt::ElideRight);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false); // Tab leaves the table; the arrows move within it
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setStretchLastSection(false);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setItemDelegateForColumn(linkColumn, new LinkCellDelegate(table));
    table->setMouseTracking(true);
    table->installEventFilter(new EnterOpensLink(table, linkColumn));
    return table;
}

void setColumnWidths(QTableView* table, const std::vector<std::pair<int, int>>& minimumAndIdeal)
{
    int smallest = 0;
    for (const auto& [minimum, ideal] : minimumAndIdeal)
        smallest = smallest == 0 ? minimum : std::min(smallest, minimum);
    table->horizontalHeader()->setMinimumSectionSize(smallest);
    // A column never starts narrower than its title, which would be cut off in the longer languages.
    QHeaderView* header = table->horizontalHeader();
    for (std::size_t i = 0; i < minimumAndIdeal.size(); ++i)
        table->setColumnWidth(int(i), std::max(minimumAndIdeal[i].second, header->sectionSizeHint(int(i))));
}

namespace {

/// Switches the stretching column between stretching and a fixed width whenever the table's viewport
/// changes its size.
class TitledStretch : public QObject {
public:
    TitledStretch(QTableView* table, int column, std::vector<std::pair<int, int>> minimumAndIdeal,
                  std::vector<int> givers)
        : QObject(table)
        , m_table(table)
        , m_column(column)
        , m_widths(std::move(minimumAndIdeal))
        , m_givers(std::move(givers))
    {
        table->viewport()->installEventFilter(this);
        update();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            update();
        return QObject::eventFilter(watched, event);
    }

private:
    void update()
    {
        // Sizes before the table is shown are passing ones; acting on them would shrink columns for good.
        if (!m_table->isVisible())
            return;
        QHeaderView* header = m_table->horizontalHeader();
        int others = 0;
        for (int i = 0; i < header->count(); ++i)
            if (i != m_column && !header->isSectionHidden(i))
                others += header->sectionSize(i);
        const int title = header->sectionSizeHint(m_column);
        int missing = title - (m_table->viewport()->width() - others);
        // The other columns give up what they hold beyond their minimum and their title, widest first.
        while (missing > 0) {
            int widest = -1, surplus = 0;
            for (const int i : m_givers) {
                if (i == m_column || i >= int(m_widths.size()) || header->isSectionHidden(i))
                    continue;
                const int floor = std::max(m_widths[std::size_t(i)].first, header->sectionSizeHint(i));
                if (header->sectionSize(i) - floor > surplus) {
                    surplus = header->sectionSize(i) - floor;
                    widest = i;
                }
            }
            if (widest < 0)
                break;
            const int given = std::min(surplus, missing);
            header->resizeSection(widest, header->sectionSize(widest) - given);
            missing -= given;
        }
        const bool roomy = missing <= 0;
        const auto mode = roomy ? QHeaderView::Stretch : QHeaderView::Interactive;
        if (header->sectionResizeMode(m_column) != mode)
            header->setSectionResizeMode(m_column, mode);
        if (!roomy && header->sectionSize(m_column) != title)
            header->resizeSection(m_column, title);
    }

    QTableView* m_table;
    int m_column;
    std::vector<std::pair<int, int>> m_widths;
    std::vector<int> m_givers;
};

} // namespace

void stretchColumnKeepingTitle(QTableView* table, int column, const std::vector<std::pair<int, int>>& minimumAndIdeal,
                               std::vector<int> givers)
{
    new TitledStretch(table, column, minimumAndIdeal, std::move(givers));
}

} // namespace sorvid
