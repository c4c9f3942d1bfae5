#pragma once
// RegionComparisonView: how far the regions of two BED files cover the same bases, as four figures: what
// each file covers, what both cover, and the overlap (the Jaccard index) in per cent. 1 Mb is 1,000,000
// bases. It shows what it is given and follows the language.

#include "engine/comparison/RegionComparison.h"

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace sorvid {

namespace kit {
class CardBox;
}

class RegionComparisonView : public QWidget {
    Q_OBJECT
public:
    explicit RegionComparisonView(RegionComparison result, QWidget* parent = nullptr);

    const RegionComparison& result() const { return m_result; }
    kit::CardBox* card() const { return m_card; }

    /// Bases as millions with two decimals and a point: "12.35 Mb".
    static QString megabases(std::int64_t bases);
    /// The overlap in per cent with one decimal and a point: "37.5 %"; "0.0 %" for two empty files.
    static QString overlapText(const RegionComparison& result);

private:
    void rebuild();

    RegionComparison m_result;
    QVBoxLayout* m_column;
    kit::CardBox* m_card = nullptr;
};

} // namespace sorvid
