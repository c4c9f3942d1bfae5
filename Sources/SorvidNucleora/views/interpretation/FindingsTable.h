#pragma once
// What the two findings tables share: link cells and the table set up the one way both show it.
//
// A link cell holds its links under linksRole as a list of maps with "label" and "url"; the delegate
// draws them side by side in the accent colour and opens the one clicked in the default browser. A row's
// first link also opens with Enter, so that the links are reachable by keyboard.

#include <QStyledItemDelegate>
#include <QTableView>
#include <QUrl>

#include <vector>

namespace sorvid {

struct CellLink {
    QString label;
    QUrl url;
};

/// The role under which a model gives a cell's links (QVariantList of QVariantMap).
inline constexpr int linksRole = Qt::UserRole + 40;

QVariant linksValue(const std::vector<CellLink>& links);
std::vector<CellLink> linksOf(const QModelIndex& index);

/// Opens a valid link in the default browser.
void openLink(const QUrl& url);

class LinkCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// The link under a point of a cell's rectangle, or none.
    static std::optional<CellLink> linkAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint point);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

/// A table of findings: rows without grid, alternating colours, whole rows selected, cells of one line
/// each, the link column drawn by LinkCellDelegate, Enter opening the current row's first link.
QTableView* findingsTable(int linkColumn);

/// Column widths: the minimum of each column, and the ideal width it starts with.
void setColumnWidths(QTableView* table, const std::vector<std::pair<int, int>>& minimumAndIdeal);

/// Lets column take up the table's spare width, but never narrower than its title: where the window is
/// too narrow for that, the givers yield width down to their minimum (and their own title), and only
/// then does the column keep its title's width and the table scroll sideways.
void stretchColumnKeepingTitle(QTableView* table, int column, const std::vector<std::pair<int, int>>& minimumAndIdeal,
                               std::vector<int> givers);

} // namespace sorvid
