#pragma once
// Small controls the views share: a segmented control, a grid that adapts its columns to the width, and a
// popover that shows a widget beside its anchor.

#include "views/kit/Buttons.h"
#include "views/kit/Theme.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string_view>
#include <vector>

class QCheckBox;
class QPushButton;

namespace sorvid::kit {

/// A row of mutually exclusive segments; changed() carries the index chosen by the user or by setCurrent().
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedControl(QWidget* parent = nullptr);
    /// Replaces the segments; the current index is kept when it still exists, else 0.
    void setSegments(const QStringList& titles);
    void setCurrent(int index);
    int current() const;
    int count() const;

Q_SIGNALS:
    void changed(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QButtonGroup* m_group;
    QHBoxLayout* m_layout;
};

/// Places its widgets in as many equal columns as fit (each at least minimumColumnWidth wide), row by row.
class AdaptiveGrid : public QWidget {
    Q_OBJECT
public:
    explicit AdaptiveGrid(int minimumColumnWidth = 150, int spacing = 10, QWidget* parent = nullptr);
    void setWidgets(const std::vector<QWidget*>& widgets);
    int columns() const { return m_columns; }
    QSize sizeHint() const override;
    /// As narrow as one column: the grid takes fewer columns when it gets narrower, so the columns it has
    /// now must not hold it wide.
    QSize minimumSizeHint() const override;
    /// The height of the rows that width gives: fewer columns at a narrower width take more rows.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void relayout(int width);
    int columnsFor(int width) const;
    std::vector<QWidget*> m_widgets;
    // The tiles lie in a layout of a widget within: a layout on the grid itself would answer a parent's
    // question for the height at a width with the columns it has now, not with those of that width, and
    // the height it gets would then depend on the order in which the layouts run.
    QWidget* m_host;
    QGridLayout* m_grid;
    int m_minimum;
    int m_columns = 0;
};

/// A frameless panel that opens beside an anchor and closes on a click outside or Escape. A click on the
/// anchor itself only closes it, so a button that toggles a popover does not open it again at once.
class Popover : public QFrame {
    Q_OBJECT
public:
    explicit Popover(QWidget* content, QWidget* parent = nullptr);
    /// Shows below anchor (above it when there is no room below), kept on the anchor's screen.
    void showBeside(QWidget* anchor);

Q_SIGNALS:
    /// The popover was hidden, however it was closed.
    void closed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<QWidget> m_anchor;
};

/// A pop-up menu whose chosen entry, when longer than the box, is shortened in the middle: a file name
/// keeps its start and its end instead of being cut off at the box's edge. The list shows entries whole.
class MiddleElidedComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A check box whose label is the translation of key and wraps to the width, which a check box's own text
/// never does: a long label in German or Dutch then no longer widens the window past its edge. The box
/// carries the text as its accessible name, and a click on the label toggles it as a click on the box does.
QWidget* wrappingCheckBox(QCheckBox* box, std::string_view key);

} // namespace sorvid::kit
