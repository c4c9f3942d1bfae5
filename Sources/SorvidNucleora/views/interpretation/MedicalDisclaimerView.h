#pragma once
// The consent sheet in front of every medical feature: the disclaimer, a check box to confirm it was read,
// and the buttons to accept or cancel. It stores nothing: the presenter's two callbacks decide what is
// written and when the sheet goes. Accept stays disabled until the box is ticked, on every presentation.

#include <QWidget>

#include <functional>

class QCheckBox;
class QDialog;
class QPushButton;

namespace sorvid {

class MedicalDisclaimerView : public QWidget {
public:
    MedicalDisclaimerView(std::function<void()> onAccept, std::function<void()> onCancel, QWidget* parent = nullptr);

    QCheckBox* understoodBox() const { return m_understood; }
    QPushButton* acceptButton() const { return m_accept; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QCheckBox* m_understood;
    QPushButton* m_accept;
    QPushButton* m_cancel;
};

/// Presents the disclaimer as a window-modal sheet over parent's window and returns at once with the
/// sheet, which deletes itself when it closes. onAccept runs when the user accepts; closing the sheet
/// any other way only cancels.
QDialog* presentMedicalDisclaimer(QWidget* parent, std::function<void()> onAccept);

} // namespace sorvid
