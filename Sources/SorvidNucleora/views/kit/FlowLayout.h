#pragma once
// FlowLayout sets its widgets left to right in their order and starts a new row whenever the next one
// would not fit the width, like words in a paragraph. Every widget gets its ideal size (sizeHint); rows
// align to the leading edge and widgets are centred vertically within their row. A widget wider than the
// width sits alone in its row at full size rather than being squeezed.

#include <QLayout>
#include <QList>
#include <QWidget>

#include <initializer_list>

namespace sorvid::kit {

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(int spacing = 8, int lineSpacing = 8, QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

    struct Row {
        QList<int> indices;
        int width = 0;
        int height = 0;
    };
    /// The rows for a width; also what the tests check.
    QList<Row> arrange(int maxWidth) const;

private:
    QList<QLayoutItem*> m_items;
    int m_spacing;
    int m_lineSpacing;
};

/// A plain widget whose FlowLayout holds widgets: a row of buttons that wraps to a second line where a
/// language's longer texts do not fit, instead of widening the window beyond its edge.
QWidget* flow(std::initializer_list<QWidget*> widgets, int spacing = 8);

} // namespace sorvid::kit
