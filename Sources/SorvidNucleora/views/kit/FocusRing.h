#pragma once
// A frameless area that takes the keyboard (a scroll area the arrows and page keys scroll) shows nothing of
// its own when Tab reaches it. The ring is drawn over its edge in the accent colour while it has the focus.

#include <QWidget>

namespace sorvid::kit {

class FocusRing : public QWidget {
public:
    static constexpr int width = 2;

    /// Shows the ring over area, as its child, while area has the keyboard focus.
    explicit FocusRing(QWidget* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QWidget* m_area;
};

} // namespace sorvid::kit
