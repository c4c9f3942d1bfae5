#pragma once
// FoldingGrid is a table of widgets in columns, the header first, that stays within the width it is
// given: when its columns do not fit side by side, the trailing ones fold onto further lines of each row,
// below the leading columns, and the header folds the same way so each header stays above its figures.
// The last cell of a folded row's last line spans the rest of that line. A widget that wraps its text
// (it has a height for its width) counts with its longest word, any other with its ideal width.
//
// The grid owns the widgets it is given. Rows may be shorter than the header; a null cell stays empty.

#include <QWidget>

#include <vector>

class QGridLayout;

namespace sorvid::kit {

class FoldingGrid : public QWidget {
    Q_OBJECT
public:
    struct Cell {
        QWidget* widget = nullptr;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    FoldingGrid(int columnSpacing, int rowSpacing, QWidget* parent = nullptr);
    /// Sets the rows, the header first, and a widget across the whole width below them (a note on what
    /// is left out), or none. Called once.
    void setRows(std::vector<std::vector<Cell>> rows, QWidget* footer = nullptr);
    /// How many columns stand side by side on one line now.
    int columnsPerLine() const { return m_perLine; }
    /// The most columns per line that width holds: the columns a row has, when they all fit.
    int columnsFor(int width) const;

    /// As narrow as its widest column: the grid folds when it gets narrower, so the columns it has side by
    /// side now must not hold it wide.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    /// The width the rows take with perLine columns side by side.
    int widthFor(int perLine) const;
    void relayout(int perLine);
    int columnCount() const;

    std::vector<std::vector<Cell>> m_rows;
    QWidget* m_footer = nullptr;
    // The cells lie in a layout of a widget within: a layout on the grid itself would answer a parent's
    // question for the height at a width with the columns it has now, not with those of that width.
    QWidget* m_host;
    QGridLayout* m_grid;
    int m_perLine = 0;
    bool m_sized = false; ///< until a layout gives it a width, every column stands side by side
};

} // namespace sorvid::kit
