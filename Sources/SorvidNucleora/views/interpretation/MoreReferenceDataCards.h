#pragma once
// The packages of the reference catalogue as titled cards, one per group, each with its explanation and
// the rows of its packages: the GRCh38 genetic map, the cytoband tables, the FamilyTreeDNA trees, the
// ancient samples, the allele frequencies, and, only while the medical gate is open, the medical
// packages. The medical cards appear and go as the two consent settings change; their items exist
// either way.

#include <QWidget>

#include <vector>

namespace sorvid {

namespace kit {
class CardBox;
}

class ReferenceItem;
class ReferenceItemRow;
class Settings;

class MoreReferenceDataCards : public QWidget {
    Q_OBJECT
public:
    /// settings holds the two consent flags; they are read again whenever one of them changes.
    explicit MoreReferenceDataCards(Settings& settings, QWidget* parent = nullptr);

    /// The cards shown now, in order.
    std::vector<kit::CardBox*> shownCards() const;
    /// The row of item, or nullptr when no card holds it.
    ReferenceItemRow* rowOf(const ReferenceItem& item) const;
    /// The ClinVar card's hint that a table of the older format waits for an update; shown only then.
    QWidget* updateHint() const { return m_updateHint; }

private:
    void showMedical();
    void showUpdateHint();

    Settings& m_settings;
    std::vector<kit::CardBox*> m_cards;
    std::vector<kit::CardBox*> m_medical;
    std::vector<ReferenceItemRow*> m_rows;
    QWidget* m_updateHint = nullptr;
};

} // namespace sorvid
