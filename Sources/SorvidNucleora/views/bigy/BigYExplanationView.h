#pragma once
// BigYExplanationView shows the plain-language sections of a Big Y report: per section its heading, the
// paragraphs, the table when it has rows, the closing lines and, when the section names one, its source in
// a note that starts closed. Every word is already in the sections except the note's label, which follows
// the language. All of its text can be selected and copied. It holds nothing but what it was given.

#include "engine/bigy/BigYExplainer.h"

#include <QWidget>

#include <vector>

namespace sorvid {

namespace kit {
class DisclosureGroup;
}

class BigYExplanationView : public QWidget {
    Q_OBJECT
public:
    explicit BigYExplanationView(std::vector<BigYExplanationSection> sections, QWidget* parent = nullptr);

    const std::vector<BigYExplanationSection>& sections() const { return m_sections; }
    /// The block of the section with this id; nullptr when the view has no such section.
    QWidget* block(const QString& id) const;
    /// The table grid of a section; nullptr when it shows none.
    QWidget* table(const QString& id) const;
    /// The source note of a section; nullptr when its source is empty.
    kit::DisclosureGroup* sourceNote(const QString& id) const;

private:
    QWidget* sectionBlock(const BigYExplanationSection& section);

    std::vector<BigYExplanationSection> m_sections;
};

} // namespace sorvid
