#pragma once
// The update window: the result of a check, an available release with its notes, the stages of its
// preparation and every failure, and the actions on them. It keeps nothing of its own: it shows what the
// update controller publishes and forwards each click to it, so closing and reopening loses nothing.
// Return answers "OK" only while no update is offered; the window's close handler does the rest.

#include <QWidget>

class QProgressBar;
class QPushButton;
class QScrollArea;

namespace sorvid {

class UpdateController;

namespace kit {
class Label;
}

class UpdateSheet : public QWidget {
    Q_OBJECT
public:
    explicit UpdateSheet(UpdateController& controller, QWidget* parent = nullptr);

    // For the tests and the gallery.
    kit::Label* statusLabel() const { return m_status; }
    QWidget* failureRow() const { return m_failure; }
    kit::Label* headline() const { return m_headline; }
    kit::Label* releaseNotes() const { return m_notes; }
    kit::Label* hint() const { return m_hint; }
    kit::Label* feedAddress() const { return m_feed; }
    QPushButton* laterButton() const { return m_later; }
    QPushButton* installButton() const { return m_install; }
    QPushButton* checkAgainButton() const { return m_checkAgain; }
    QPushButton* okButton() const { return m_ok; }
    QProgressBar* spinner() const { return m_spinner; }
    QWidget* availableGroup() const { return m_availableGroup; }
    QWidget* currentGroup() const { return m_currentGroup; }

private:
    void refresh();

    UpdateController& m_controller;
    kit::Label* m_status;
    QWidget* m_failure;
    kit::Label* m_headline;
    kit::Label* m_notes;
    kit::Label* m_verified;
    kit::Label* m_hint;
    kit::Label* m_feed;
    QPushButton* m_later;
    QPushButton* m_install;
    QPushButton* m_checkAgain;
    QPushButton* m_ok;
    QProgressBar* m_spinner;
    QWidget* m_availableGroup;
    QWidget* m_currentGroup;
    QWidget* m_availableButtons;
    QWidget* m_currentButtons;
};

} // namespace sorvid
