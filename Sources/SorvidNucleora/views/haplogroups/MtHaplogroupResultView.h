#pragma once
// MtHaplogroupResultView: one mitochondrial placement, top to bottom: the haplogroup with its quality and
// how much of the sequence was read, the lineage from the top of the tree, the sample's private mutations
// and the expected ones it lacks, and, in a group the user opens, every difference to the rCRS and the
// next best haplogroups. It only shows what it is given. Whether the group is open belongs to the owner
// (the mtDNA card, the chip card): the view starts from the owner's flag and reports the user's changes
// through detailsToggled(), so the owner keeps the choice across its runs.
//
// Qualities are fractions from 0 to 1, shown as percentages with one decimal; coverage counts positions.

#include "engine/haplogroups/MtHaplogroupClassifier.h"
#include "views/kit/Theme.h"

#include <QWidget>

#include <cstddef>
#include <string>
#include <vector>

class QVBoxLayout;

namespace sorvid::kit {
class DisclosureGroup;
}

namespace sorvid {

class MtHaplogroupResultView : public QWidget {
    Q_OBJECT
public:
    /// From this quality on the placement is drawn green; from fairQuality on orange; below it red.
    static constexpr double goodQuality = 0.9;
    static constexpr double fairQuality = 0.8;
    /// A profile covering at most this many positions is a partial sequence.
    static constexpr std::size_t partialSequenceLimit = 16'000;
    /// The most chips one list of mutations shows; the rest are counted. A complete sequence of the most
    /// distant lineages differs from the rCRS at about a hundred positions; a file that differs at
    /// thousands is no mtDNA sequence of a person (its quality stays near 50 %), and a chip each would
    /// cost hundreds of MiB.
    static constexpr std::size_t largestChipsShown = 150;
    /// Missing mutations named in a row of the next best haplogroups.
    static constexpr std::size_t missingShownPerAlternative = 6;

    MtHaplogroupResultView(MtHaplogroupResult result, bool showDetails, QWidget* parent = nullptr);

    const MtHaplogroupResult& result() const { return m_result; }
    bool showsDetails() const { return m_showDetails; }
    kit::DisclosureGroup* details() const { return m_details; }

    /// The colour of a quality: green, orange or red.
    static kit::Tint qualityTint(double quality);
    /// "Quality 93.4 %" in the current language.
    static QString qualityText(double quality);
    /// "partial sequence (1122 positions)" up to partialSequenceLimit covered positions, else "complete
    /// sequence", in the current language.
    static QString coverageText(std::size_t coveredPositions);
    /// The missing mutations of a next best haplogroup: empty for none, else "− " and the first six
    /// joined by blanks.
    static QString missingSummary(const std::vector<std::string>& missing);

Q_SIGNALS:
    /// The user opened or closed the details group.
    void detailsToggled(bool open);

private:
    void rebuild();
    QWidget* header() const;
    QWidget* detailsContent() const;

    MtHaplogroupResult m_result;
    bool m_showDetails;
    QVBoxLayout* m_column;
    kit::DisclosureGroup* m_details = nullptr;
};

} // namespace sorvid
