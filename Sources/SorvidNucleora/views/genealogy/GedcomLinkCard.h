#pragma once
// GedcomLinkCard: the card of the persons window in which the selected person is tied to one individual
// of the imported family tree. It also imports or replaces the tree, and for a linked person lists the
// relatives in the tree who carry the same Y or mt line, naming those who may still be alive to test.
// It edits only the profile draft it is given and reports each edit through draftEdited(); storing the
// draft is the persons window's business.

#include "engine/genealogy/PersonProfile.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace sorvid {

class GedcomModel;

namespace kit {
class CardBox;
class Label;
} // namespace kit

class GedcomLinkCard : public QWidget {
    Q_OBJECT

public:
    GedcomLinkCard(GedcomModel& model, QWidget* parent = nullptr);

    /// Shows owner's draft; the search starts empty.
    void setPerson(const QString& owner, const PersonProfile& draft);
    const PersonProfile& draft() const { return m_draft; }

    QLineEdit* searchField() const { return m_search; }
    /// The buttons of the search results, in their order.
    QList<QPushButton*> resultButtons() const;
    QPushButton* importButton() const { return m_import; }
    QPushButton* replaceButton() const { return m_replace; }
    QPushButton* unlinkButton() const { return m_unlink; }
    /// The texts of the carrier blocks: each heading, then its testers line when there is one.
    QStringList carrierTexts() const;
    /// The linked row's text; empty while not linked.
    QString linkedText() const;

Q_SIGNALS:
    void draftEdited(const sorvid::PersonProfile& draft);

private:
    void refresh();
    void refreshResults();
    void refreshCarriers();
    void chooseTree();
    void edit(const PersonProfile& draft);

    GedcomModel& m_model;
    QString m_owner;
    PersonProfile m_draft;
    kit::CardBox* m_card;
    kit::Label* m_explain;
    QPushButton* m_import;
    QWidget* m_linkedRow;
    kit::Label* m_linked;
    QPushButton* m_unlink;
    QWidget* m_carriers;
    QLineEdit* m_search;
    QWidget* m_results;
    QWidget* m_loadedRow;
    kit::Label* m_loaded;
    QPushButton* m_replace;
    kit::Label* m_error;
    bool m_searching = false;
};

} // namespace sorvid
