#pragma once
// The detail of one pair of a multi-person run: the relationship estimate, the figures of the comparison
// and every segment it found (half-identical, fully identical, X), positions in GRCh37. Shows a copy of
// the comparison; main thread only.

#include "engine/comparison/AutosomalComparison.h"

#include <QWidget>

namespace sorvid {

namespace kit {
class Label;
class StatTile;
} // namespace kit

class PairSegmentModel;

class PairDetailView : public QWidget {
    Q_OBJECT
public:
    explicit PairDetailView(QWidget* parent = nullptr);
    void setComparison(const AutosomalComparison& comparison);

private:
    void refresh();
    AutosomalComparison m_comparison;
    kit::Label* m_relationship;
    kit::Label* m_explanation;
    kit::StatTile* m_overlap;
    kit::StatTile* m_total;
    kit::StatTile* m_largest;
    kit::StatTile* m_count;
    PairSegmentModel* m_segments;
};

} // namespace sorvid
