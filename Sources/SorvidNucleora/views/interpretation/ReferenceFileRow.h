#pragma once
// The status row of one reference file that a status object of its own keeps (a lift-over chain, the
// GRCh37 genetic map, the Y-SNP positions): exactly one of a small indeterminate bar while a download or
// import runs, the download and import buttons while the file is missing, or the green installed mark
// with the remove button. An optional leading widget (the direction of a chain) stands before the state.
// The row shows what its owner tells it and forwards clicks; it keeps no state of its own.

#include <QWidget>

#include <functional>
#include <string>

class QPushButton;

namespace sorvid {

class ReferenceFileRow : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> download;
        std::function<void()> importFile;
        std::function<void()> remove;
    };

    /// downloadKey: the translation key of the download button's text.
    ReferenceFileRow(std::string downloadKey, Actions actions, QWidget* leading = nullptr, QWidget* parent = nullptr);

    /// The file the row is about, for screen readers: names the bar and describes the buttons.
    void setSubject(const QString& name);
    /// Busy wins over installed.
    void show(bool installed, bool busy);

    QWidget* spinner() const { return m_spinner; }
    QWidget* installedMark() const { return m_installed; }
    QPushButton* downloadButton() const { return m_download; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* removeButton() const { return m_remove; }

private:
    QWidget* m_spinner;
    QWidget* m_installed;
    QWidget* m_missing;
    QPushButton* m_download;
    QPushButton* m_import;
    QPushButton* m_remove;
};

} // namespace sorvid
