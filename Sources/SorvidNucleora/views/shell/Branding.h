#pragma once
// The application's logo, embedded by the build from Resources/images/logo.svg: the window icon of every
// window and the picture of the about box and the tour. A build without it is broken, so a missing logo
// stops the program at start rather than showing windows without it.

#include <QIcon>
#include <QWidget>

namespace sorvid {

namespace SorvidBranding {
/// The logo, drawn at any size; read once.
const QIcon& logo();
/// Whether the logo is embedded; the entry checks it before any window opens.
bool hasLogo();
} // namespace SorvidBranding

/// The logo as a square of size points, aspect kept, hidden from screen readers (texts beside it speak).
class SorvidLogo : public QWidget {
    Q_OBJECT
public:
    explicit SorvidLogo(int size, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_size;
};

} // namespace sorvid
