#pragma once
// The content of the help window: a header with the window's title and an OK button (Return) that closes
// the window, then every help section of the current language as a card in one scrolling column. A change
// of language redraws all sections.

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace sorvid {

namespace HelpContent {
struct Section;
}

/// One help section as a card: symbol and title over the body, on the control background.
QWidget* helpSectionCard(const HelpContent::Section& section);

/// The chromosome-map sections of the current language in a scrolling panel of 560 × 620 points, for the
/// painter's help popover; empty when the language has none. Follows the language.
class ChromosomeMapHelpPanel : public QWidget {
    Q_OBJECT
public:
    explicit ChromosomeMapHelpPanel(QWidget* parent = nullptr);
    QStringList sectionTitles() const;

private:
    QVBoxLayout* m_sections;
};

class HelpView : public QWidget {
    Q_OBJECT
public:
    explicit HelpView(QWidget* parent = nullptr);

    /// The titles of the cards shown, in order; for the tests.
    QStringList sectionTitles() const;
    QPushButton* okButton() const { return m_ok; }

private:
    void showSections();
    QPushButton* m_ok;
    QVBoxLayout* m_sections;
};

} // namespace sorvid
