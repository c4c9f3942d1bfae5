#pragma once
// PersonsView: the persons window. The people of the data folder (its person folders) stand on the left;
// for the chosen one the right side shows the profile editor, the pedigree of tested family lines, who
// should test next, the family-tree link and the tree check. Edits go to a draft that is stored in the
// profile store a moment after typing stops, when another person is chosen and when the window closes;
// a link or unlink in the tree card is stored at once, so that the tree check sees it.
//
// The family report of the chosen person is asked for by the button below the profile (requestReport()),
// which sets the analyzer's reportOwner; the main window watches it and produces the report.

#include "engine/genealogy/PersonProfile.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace sorvid {

class DNAFileAnalyzer;
class GedcomLinkCard;
class GedcomModel;
class PedigreeCoverageView;
class PersonProfileStore;
class TreeCheckCard;

namespace kit {
class CardBox;
class Label;
} // namespace kit

class PersonsView : public QWidget {
    Q_OBJECT

public:
    PersonsView(DNAFileAnalyzer& analyzer, PersonProfileStore& profiles, GedcomModel& tree, QWidget* parent = nullptr);
    /// The application's shared stores.
    explicit PersonsView(DNAFileAnalyzer& analyzer, QWidget* parent = nullptr);
    ~PersonsView() override;

    /// The distinct non-empty owners of the files, in the language's order.
    static QStringList ownersOf(const DNAFileAnalyzer& analyzer);

    QStringList owners() const { return m_owners; }
    const QString& selectedOwner() const { return m_owner; }
    void select(const QString& owner);
    const PersonProfile& draft() const { return m_draft; }
    /// Stores the draft now, if it differs from the stored profile.
    void storeDraft();
    /// Asks the main window for the chosen person's family report.
    void requestReport();

    QListWidget* personList() const { return m_list; }
    QLineEdit* nameField() const { return m_name; }
    QComboBox* sexPicker() const { return m_sex; }
    QLineEdit* relationField() const { return m_relation; }
    QLineEdit* birthYearField() const { return m_birthYear; }
    QPlainTextEdit* notesField() const { return m_notes; }
    QPushButton* closeButton() const { return m_close; }
    /// "Family report (PDF)": asks for the report of the chosen person.
    QPushButton* reportButton() const { return m_report; }
    GedcomLinkCard* linkCard() const { return m_linkCard; }
    TreeCheckCard* checkCard() const { return m_checkCard; }
    /// The suggestion texts shown.
    QStringList suggestions() const;
    /// What the right side shows when no person is chosen; empty while one is.
    QString emptyText() const;

private:
    void refreshOwners();
    void showPerson();
    void refreshCoverage();
    void edited();

    DNAFileAnalyzer& m_analyzer;
    PersonProfileStore& m_profiles;
    GedcomModel& m_tree;
    QStringList m_owners;
    QString m_owner;
    PersonProfile m_draft;
    bool m_filling = false;
    QTimer* m_saveTimer;
    QListWidget* m_list;
    QStackedWidget* m_pages;
    kit::Label* m_empty;
    kit::Label* m_title;
    kit::Label* m_storeError;
    QLineEdit* m_name;
    QComboBox* m_sex;
    QLineEdit* m_relation;
    QLineEdit* m_birthYear;
    QPlainTextEdit* m_notes;
    PedigreeCoverageView* m_pedigree;
    QWidget* m_suggestions;
    GedcomLinkCard* m_linkCard;
    TreeCheckCard* m_checkCard;
    QPushButton* m_close;
    QPushButton* m_report;
};

} // namespace sorvid
