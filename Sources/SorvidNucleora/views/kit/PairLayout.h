#pragma once
// PairLayout: two widgets on one line that wrap onto two where the line is too narrow, so a narrow pane
// never has to scroll sideways.
//  - Share::Halves: equal halves, top-aligned; where a half would be narrower than either widget's natural
//    width, the second stands under the first, both at the full width.
//  - Share::Header: a title and its actions, the actions at their natural width at the trailing edge and the
//    title given the rest of the line (it may wrap), both centred on the line; where the line cannot hold both,
//    the actions move under the title, still at the trailing edge; actions that wrap (a kit::flow of buttons)
//    then take as many lines as the width needs, so that the pane is never wider than its widest button.

#include <QLayout>

namespace sorvid::kit {

class PairLayout : public QLayout {
public:
    enum class Share { Halves, Header };

    PairLayout(QWidget* first, QWidget* second, int spacing = 12, QWidget* parent = nullptr);
    PairLayout(Share share, QWidget* first, QWidget* second, int spacing, QWidget* parent = nullptr);
    ~PairLayout() override;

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

    /// Whether the second widget stands under the first at this width (margins included).
    bool stacksAt(int width) const;

private:
    static int heightOf(const QLayoutItem* item, int width);
    static QSize hintOf(const QLayoutItem* item);
    /// The widths of the two widgets side by side on a line of this inner width.
    std::pair<int, int> widthsOnOneLine(int inner) const;

    Share m_share;
    QLayoutItem* m_first = nullptr;
    QLayoutItem* m_second = nullptr;
};

} // namespace sorvid::kit
