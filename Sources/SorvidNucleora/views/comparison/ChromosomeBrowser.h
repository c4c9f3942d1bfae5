#pragma once
// ChromosomeBrowser: the segments two people share, drawn as one lane per chromosome (1 to 22, then X
// when any X marker was compared). Every lane is as long as its chromosome in the build of the result,
// chromosome 1 filling the width; half-identical segments are blue bars over the whole lane height, fully
// identical ones narrower green bars on top. A half-identical bar tells its length and ends on hover.
// One painted widget; it shows the result it is given and keeps nothing else.

#include "engine/comparison/AutosomalComparison.h"

#include <QRectF>
#include <QWidget>

#include <vector>

namespace sorvid {

class ChromosomeBrowser : public QWidget {
    Q_OBJECT
public:
    explicit ChromosomeBrowser(AutosomalComparison result, QWidget* parent = nullptr);

    /// Points.
    static constexpr int laneHeight = 12;
    static constexpr int fullBarHeight = 6;
    static constexpr int rowSpacing = 5;
    static constexpr int labelWidth = 22;
    static constexpr int labelGap = 8;
    static constexpr double minimumBarWidth = 2;

    /// The chromosomes drawn, in order: 1 to 22, and 23 when xOverlap is at least 1.
    static std::vector<int> rows(const AutosomalComparison& result);
    /// The length in base pairs of chromosome 1 to 23 in the result's build (GRCh37 when it has none).
    static std::int64_t chromosomeLength(const AutosomalComparison& result, int chromosome);
    /// The lane of chromosome in a lane area of width points, its left edge at 0.
    static double laneWidth(const AutosomalComparison& result, int chromosome, double width);
    /// A segment's bar within its lane (x from the lane's left edge, before the clipping to the lane):
    /// shifted by lane × start ÷ length, at least minimumBarWidth wide.
    static QRectF barRect(const IBDSegment& segment, double laneWidth, std::int64_t length, double height);
    /// The hover text of a half-identical bar: "12.3 cM · 1,234–5,678".
    static QString barTip(const IBDSegment& segment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF laneArea(int rowIndex) const;
    /// The half-identical bars of one row's chromosome: autosomes from halfIdentical, X from xSegments.
    std::vector<const IBDSegment*> halfBars(int chromosome) const;
    QString tipAt(QPoint point) const;

    AutosomalComparison m_result;
    std::vector<int> m_rows;
};

} // namespace sorvid
