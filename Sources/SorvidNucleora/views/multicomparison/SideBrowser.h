#pragma once
// SideBrowser: the phased segments one match shares with a child, chromosome by chromosome (1 to 22, top
// to bottom). Each row holds two lanes: the tested parent's side in blue and the other parent's side in
// pink; a lane is as wide as its chromosome's GRCh37 length in proportion to chromosome 1, and a segment is
// drawn at least 2 pt wide. Resting the pointer on a segment names its cM and positions. One painted
// widget; main thread only.

#include "engine/multicomparison/Phasing.h"

#include <QWidget>

namespace sorvid {

class SideBrowser : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowSpacing = 4;
    static constexpr int labelWidth = 22;
    static constexpr int labelGap = 8;
    static constexpr int laneHeight = 6;
    static constexpr int laneGap = 1;
    static constexpr double minimumSegmentWidth = 2;

    explicit SideBrowser(QWidget* parent = nullptr);
    void setSide(const SideComparison& side);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// The drawn rectangle of a segment in a lane w points wide over a chromosome of length bp; for tests.
    static QRectF segmentRect(const IBDSegment& segment, double laneWidth, double length);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int rowHeight() const;
    double laneAreaWidth() const;
    QString tipAt(QPoint point) const;
    SideComparison m_side;
};

} // namespace sorvid
