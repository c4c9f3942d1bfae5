#include "views/comparison/TextRowsTable.h"

#include "views/kit/Table.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <map>

namespace sorvid {

using namespace kit;

namespace {

QFont columnFont(const TextColumn& column)
{
    QFont font = column.monospaced ? Theme::current().monospaced(column.style) : Theme::current().font(column.style);
    font.setBold(column.bold);
    return font;
}

/// Wraps the columns that ask for it and keeps every other one on one line, cut at its end.
class ColumnDelegate : public QStyledItemDelegate {
public:
    ColumnDelegate(const TextRowsModel* model, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const TextColumn& column = m_model->columns()[std::size_t(index.column())];
        if (column.wrap)
            option->features |= QStyleOptionViewItem::WrapText;
        else
            option->features &= ~QStyleOptionViewItem::WrapText;
        option->textElideMode = Qt::ElideRight;
        // Rows are selected whole and the selection follows the arrow keys, so a focus frame around one
        // cell would only look like a second selection.
        option->state &= ~QStyle::State_HasFocus;
    }

private:
    const TextRowsModel* m_model;
};

} // namespace

TextRowsModel::TextRowsModel(std::vector<TextColumn> columns, std::vector<QStringList> rows, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns))
    , m_rows(std::move(rows))
{
}

int TextRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TextRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TextRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || std::size_t(index.row()) >= m_rows.size())
        return {};
    const TextColumn& column = m_columns[std::size_t(index.column())];
    const QStringList& row = m_rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return index.column() < row.size() ? row[index.column()] : QString();
    case Qt::FontRole: return columnFont(column);
    case Qt::ForegroundRole: return column.secondary ? Theme::current().secondaryText() : Theme::current().text();
    case Qt::TextAlignmentRole: return int(column.alignment);
    default: return {};
    }
}

TextRowsTable::TextRowsTable(std::vector<TextColumn> columns, std::vector<QStringList> rows, int rowSpacing,
                             std::optional<int> maximumHeight, QWidget* parent)
    : QTableView(parent)
    , m_model(new TextRowsModel(std::move(columns), std::move(rows), this))
    , m_rowSpacing(rowSpacing)
    , m_maximumHeight(maximumHeight)
{
    setModel(m_model);
    setItemDelegate(new ColumnDelegate(m_model, this));
    setTabKeyNavigation(false); // Tab leaves the table
    kit::tipShortenedTexts(this);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(m_maximumHeight ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(true);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);

    // Rows without wrapping columns all take one line, so every row has the same height.
    m_wraps =
        std::any_of(m_model->columns().begin(), m_model->columns().end(), [](const TextColumn& c) { return c.wrap; });
    int lineHeight = 0;
    for (const TextColumn& column : m_model->columns())
        lineHeight = std::max(lineHeight, QFontMetrics(columnFont(column)).height());
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(lineHeight + m_rowSpacing);
    verticalHeader()->setSectionResizeMode(m_wraps ? QHeaderView::ResizeToContents : QHeaderView::Fixed);
    setSizePolicy(QSizePolicy::Expanding, m_maximumHeight ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    fitColumns();
}

QString TextRowsTable::copiedText() const
{
    std::map<int, bool> selected;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        selected[index.row()] = true;
    QStringList lines;
    for (const auto& [row, on] : selected)
        lines << m_model->rows()[std::size_t(row)].join(u'\t');
    return lines.join(u'\n');
}

int TextRowsTable::contentHeight() const
{
    int height = 0;
    for (int row = 0; row < m_model->rowCount(); ++row)
        height += rowHeight(row);
    return height + 2 * frameWidth();
}

QSize TextRowsTable::sizeHint() const
{
    int height = contentHeight();
    if (m_maximumHeight)
        height = std::min(height, *m_maximumHeight);
    return {QTableView::sizeHint().width(), height};
}

QSize TextRowsTable::minimumSizeHint() const
{
    return {0, m_maximumHeight ? std::min(contentHeight(), *m_maximumHeight) : contentHeight()};
}

void TextRowsTable::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        QApplication::clipboard()->setText(copiedText());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TextRowsTable::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void TextRowsTable::fitColumns()
{
    const auto& columns = m_model->columns();
    int fixed = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].width > 0)
            setColumnWidth(int(i), columns[i].width);
        else if (columns[i].fitContents)
            resizeColumnToContents(int(i));
        else
            continue;
        fixed += columnWidth(int(i));
    }
    const int scrollBar = verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0;
    const int left = std::max(40, viewport()->width() - fixed - (m_maximumHeight ? 0 : scrollBar));
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].width <= 0 && !columns[i].fitContents)
            setColumnWidth(int(i), left);
    const int before = contentHeight();
    if (m_wraps)
        resizeRowsToContents();
    if (contentHeight() != before)
        updateGeometry();
    if (!m_maximumHeight)
        setFixedHeight(contentHeight());
    else
        setFixedHeight(std::min(contentHeight(), *m_maximumHeight));
}

} // namespace sorvid
