#pragma once
// TextRowsTable: rows of plain texts in fixed columns, drawn through an item model on the card's own
// background, for the variant and match lists of the comparison views. No headers, no grid; whole rows
// are selected and Ctrl+C copies the selected rows, cells joined by tabs. A table either scrolls inside
// a height limit or grows to show every row, so that the card around it scrolls with the page.

#include "views/kit/Theme.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>

#include <optional>
#include <vector>

namespace sorvid {

struct TextColumn {
    int width = 0; ///< points; 0 takes the room that is left unless fitContents
    bool fitContents = false; ///< as wide as its widest text
    kit::TextStyle style = kit::TextStyle::callout;
    bool bold = false;
    bool monospaced = false;
    bool secondary = false;
    bool wrap = false; ///< words wrap onto further lines; otherwise one line, cut at the end
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

class TextRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TextRowsModel(std::vector<TextColumn> columns, std::vector<QStringList> rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const std::vector<TextColumn>& columns() const { return m_columns; }
    const std::vector<QStringList>& rows() const { return m_rows; }

private:
    std::vector<TextColumn> m_columns;
    std::vector<QStringList> m_rows;
};

class TextRowsTable : public QTableView {
    Q_OBJECT
public:
    /// rowSpacing is the room between two rows; without maximumHeight the table shows every row.
    TextRowsTable(std::vector<TextColumn> columns, std::vector<QStringList> rows, int rowSpacing,
                  std::optional<int> maximumHeight, QWidget* parent = nullptr);

    TextRowsModel* rowsModel() const { return m_model; }
    /// The selected rows, top to bottom, cells joined by tabs and rows by line feeds.
    QString copiedText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();
    int contentHeight() const;

    TextRowsModel* m_model;
    int m_rowSpacing;
    std::optional<int> m_maximumHeight;
    bool m_wraps = false;
};

} // namespace sorvid
