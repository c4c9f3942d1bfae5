#pragma once
// The offer of the YBrowse Y-SNP list where it is missing: what the list is for and where it comes from,
// a button that downloads it, one that imports a file the user chooses, a small bar while either runs, and
// the last failure below, in orange. The controls only show YSNPPositionStatus and start its operations;
// every place that shows them observes the one shared status, so they all agree at every moment.

#include <QPointer>
#include <QWidget>

class QFileDialog;
class QPushButton;

namespace sorvid {

namespace kit {
class Label;
}

class YSNPPositionStatus;

class YSNPPositionControls : public QWidget {
    Q_OBJECT
public:
    explicit YSNPPositionControls(YSNPPositionStatus& status, QWidget* parent = nullptr);

    kit::Label* explanation() const { return m_explanation; }
    QWidget* busyIndicator() const { return m_busy; }
    QPushButton* downloadButton() const { return m_download; }
    QPushButton* importButton() const { return m_import; }
    kit::Label* errorLabel() const { return m_error; }
    /// The open file chooser, while it is shown.
    QFileDialog* importer() const;

private:
    void refresh();
    void retranslate();
    void chooseFile();

    YSNPPositionStatus& m_status;
    kit::Label* m_explanation;
    QWidget* m_busy;
    QPushButton* m_download;
    QPushButton* m_import;
    kit::Label* m_error;
    QPointer<QFileDialog> m_importer;
};

} // namespace sorvid
