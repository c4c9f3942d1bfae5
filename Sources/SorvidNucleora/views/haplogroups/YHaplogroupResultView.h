#pragma once
// The view of one Y haplogroup placement: the haplogroup with its main group and the tree it was placed on,
// how many of the man's derived SNPs lie on its lineage, the YFull ages when the tree carries them, and
// the lineage from the root as chips. On any tree but the installed YFull tree it adds the note that the
// built-in backbone knows only the major branches. It shows what it is given and follows the language.

#include "engine/haplogroups/YHaplogroupClassifier.h"

#include <QWidget>

namespace sorvid {

namespace kit {
class Label;
class LineageView;
class TagChip;
} // namespace kit

class YHaplogroupResultView : public QWidget {
    Q_OBJECT
public:
    explicit YHaplogroupResultView(const YHaplogroupResult& result, QWidget* parent = nullptr);

    const YHaplogroupResult& result() const { return m_result; }
    kit::TagChip* mainGroupChip() const { return m_mainGroup; }
    kit::TagChip* sourceChip() const { return m_source; }
    kit::Label* matchedLabel() const { return m_matched; }
    /// The age line; nullptr when the placement carries no formation age.
    kit::Label* agesLabel() const { return m_ages; }
    /// The backbone note; nullptr on the YFull tree.
    kit::Label* backboneNote() const { return m_backboneNote; }
    kit::LineageView* lineage() const { return m_lineage; }

private:
    void retranslate();

    YHaplogroupResult m_result;
    kit::TagChip* m_mainGroup;
    kit::TagChip* m_source;
    kit::Label* m_matched;
    kit::Label* m_ages = nullptr;
    kit::Label* m_lineageTitle;
    kit::LineageView* m_lineage;
    kit::Label* m_backboneNote = nullptr;
};

} // namespace sorvid
