#pragma once
// One row of the reference-data window through which a package is downloaded, imported, updated,
// removed or its download cancelled. It shows its ReferenceItem and forwards clicks to it, nothing more:
// not installed, Load and Import; installed, the green mark with Update and Remove (no import: an
// installed package is renewed by Update); busy with a reported fraction, a bar, the percentage and
// Cancel; busy without one (an import, or a download before its first report or whose store reports
// none), a small indeterminate bar only. The text of the last failure stands below in orange, whatever
// the state. The row follows the item and the language at once; the item outlives the row.

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QFileDialog;
class QProgressBar;
class QPushButton;

namespace sorvid {

namespace kit {
class Label;
}

class ReferenceItem;

class ReferenceItemRow : public QWidget {
    Q_OBJECT
public:
    /// The four states the row tells apart, from the item's busy, installed and progress fields.
    enum class State { missing, installed, busy, downloading };

    /// title and note give the texts in the current language (asked again when it changes); an empty note
    /// shows nothing. nameFilters are the file chooser's filters, as QFileDialog takes them.
    ReferenceItemRow(ReferenceItem& item, std::function<QString()> title, std::function<QString()> note,
                     QStringList nameFilters, QWidget* parent = nullptr);

    static State stateOf(const ReferenceItem& item);
    /// The fraction as the row shows it: whole percent, rounded as C does, then a blank and "%".
    static QString percentText(double fraction);

    ReferenceItem& item() const { return m_item; }
    State state() const { return stateOf(m_item); }
    kit::Label* titleLabel() const { return m_title; }
    kit::Label* noteLabel() const { return m_note; }
    kit::Label* installedLabel() const { return m_installedLabel; }
    kit::Label* percentLabel() const { return m_percent; }
    kit::Label* errorLabel() const { return m_error; }
    QProgressBar* progressBar() const { return m_bar; }
    QWidget* spinner() const { return m_spinner; }
    QPushButton* loadButton() const { return m_load; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* updateButton() const { return m_update; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* cancelButton() const { return m_cancel; }
    /// The open file chooser, while it is shown.
    QFileDialog* importer() const;

private:
    void refresh();
    void retranslate();
    void chooseFile();

    ReferenceItem& m_item;
    std::function<QString()> m_titleText;
    std::function<QString()> m_noteText;
    QStringList m_nameFilters;
    kit::Label* m_title;
    kit::Label* m_note;
    QWidget* m_missing;
    QWidget* m_installed;
    QWidget* m_downloading;
    QWidget* m_spinner;
    kit::Label* m_installedLabel;
    kit::Label* m_percent;
    kit::Label* m_error;
    QProgressBar* m_bar;
    QPushButton* m_load;
    QPushButton* m_import;
    QPushButton* m_update;
    QPushButton* m_remove;
    QPushButton* m_cancel;
    QPointer<QFileDialog> m_importer;
};

} // namespace sorvid
