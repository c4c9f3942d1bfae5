#pragma once
// The content of the about window: logo, product name, version and build, subtitle and description, and
// an OK button (Return) that closes the window. Follows the language; the product name is no translation.

#include <QWidget>

class QPushButton;

namespace sorvid {

class AboutView : public QWidget {
    Q_OBJECT
public:
    explicit AboutView(QWidget* parent = nullptr);
    QPushButton* okButton() const { return m_ok; }

private:
    QPushButton* m_ok;
};

} // namespace sorvid
