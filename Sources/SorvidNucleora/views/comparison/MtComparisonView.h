#pragma once
// MtComparisonView: the comparison of two mitochondrial sequences in one card: both haplogroups, the
// genetic distance and the number of shared mutations, what the distance means, and a chip for every
// mutation found in only one file (accent for file 1, green for file 2). Shared mutations are counted,
// not listed. It shows what it is given and follows the language.

#include "engine/comparison/MtComparison.h"

#include <QWidget>

#include <string_view>

class QVBoxLayout;

namespace sorvid {

namespace kit {
class CardBox;
}

class MtComparisonView : public QWidget {
    Q_OBJECT
public:
    /// From this distance on the sequences are far apart; below it, and above 0, close.
    static constexpr std::int64_t farDistance = 3;

    explicit MtComparisonView(MtComparison result, QWidget* parent = nullptr);

    const MtComparison& result() const { return m_result; }
    kit::CardBox* card() const { return m_card; }

    /// "cmp.mt.gd0" for 0, "cmp.mt.gdClose" for 1 and 2, "cmp.mt.gdFar" from 3 on.
    static std::string_view distanceNoteKey(std::int64_t geneticDistance);

private:
    void rebuild();

    MtComparison m_result;
    QVBoxLayout* m_column;
    kit::CardBox* m_card = nullptr;
};

} // namespace sorvid
