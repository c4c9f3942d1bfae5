#pragma once
// The controls of the YFull tree: while an installation runs, a small bar and "Loading YFull tree…";
// with a tree installed, its date with the update and remove buttons; without one, the download and the
// import of a JSON file chosen by the user, with the note on what is downloaded. The last failure shows
// below, in orange. The controls only show YTreeStatus and start its operations; every place that shows
// them observes the one shared status, so they all agree at every moment.

#include <QPointer>
#include <QWidget>

class QDate;
class QFileDialog;
class QPushButton;

namespace sorvid {

namespace kit {
class Label;
}

class YTreeStatus;

class YTreeControls : public QWidget {
    Q_OBJECT
public:
    explicit YTreeControls(YTreeStatus& status, QWidget* parent = nullptr);

    /// The date as the installed label shows it: a numeric date of the system's locale, or "—".
    static QString dateText(const YTreeStatus& status);

    QWidget* busyForm() const { return m_busy; }
    QWidget* installedForm() const { return m_installed; }
    QWidget* missingForm() const { return m_missing; }
    kit::Label* installedLabel() const { return m_installedLabel; }
    kit::Label* note() const { return m_note; }
    kit::Label* errorLabel() const { return m_error; }
    QPushButton* downloadButton() const { return m_download; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* updateButton() const { return m_update; }
    QPushButton* removeButton() const { return m_remove; }
    /// The open file chooser, while it is shown.
    QFileDialog* importer() const;

private:
    void refresh();
    void retranslate();
    void chooseFile();

    YTreeStatus& m_status;
    QWidget* m_busy;
    kit::Label* m_busyLabel;
    QWidget* m_installed;
    kit::Label* m_installedLabel;
    QWidget* m_missing;
    kit::Label* m_note;
    kit::Label* m_error;
    QPushButton* m_download;
    QPushButton* m_import;
    QPushButton* m_update;
    QPushButton* m_remove;
    QPointer<QFileDialog> m_importer;
};

} // namespace sorvid
