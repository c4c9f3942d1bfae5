#pragma once
// HeaderLayout: a title and its actions on one line, the actions at the trailing edge; where the line is
// too narrow for both, the actions move under the title instead of pushing the pane wider than its
// window. The title is given the rest of the line and may wrap.

#include <QLayout>

namespace sorvid::kit {

class HeaderLayout : public QLayout {
public:
    explicit HeaderLayout(QWidget* title, QWidget* actions, int spacing = 10, QWidget* parent = nullptr);
    ~HeaderLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

    /// Whether the actions stand under the title at this width (margins included).
    bool stacksAt(int width) const;

private:
    int titleHeight(int width) const;

    QLayoutItem* m_title = nullptr;
    QLayoutItem* m_actions = nullptr;
};

} // namespace sorvid::kit
