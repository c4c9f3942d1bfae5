#pragma once
// PairLayout: two widgets side by side in equal halves, top-aligned; where a half would be narrower
// than either widget's natural width, the second stands under the first, both at the full width, so a narrow pane
// never has to scroll sideways.

#include <QLayout>

namespace sorvid::kit {

class PairLayout : public QLayout {
public:
    PairLayout(QWidget* first, QWidget* second, int spacing = 12, QWidget* parent = nullptr);
    ~PairLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return 2; }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

    /// Whether the second widget stands under the first at this width.
    bool stacksAt(int width) const;

private:
    int heightOf(QLayoutItem* item, int width) const;

    QLayoutItem* m_items[2];
};

} // namespace sorvid::kit
