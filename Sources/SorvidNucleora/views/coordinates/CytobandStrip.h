#pragma once
// One chromosome's cytobands as a painted strip: each band a rectangle at its place along the strip's
// width, shaded by its stain, the centromere in red, and, when asked, the names of the bands wide enough
// to carry one below them. The geometry is layoutCytobandStrip at the widget's current width, so the strip
// stays true at any width. Each band's name is its plain-text tool tip.

#include "engine/coordinates/CytobandMap.h"
#include "engine/coordinates/CytobandStripLayout.h"

#include <QWidget>

#include <vector>

namespace sorvid {

class CytobandStrip : public QWidget {
    Q_OBJECT
public:
    /// Height of one band, and of the whole strip with and without names, in points.
    static constexpr int bandHeight = 10;
    static constexpr int heightWithNames = 22;
    /// Where a name is drawn, relative to its band's left edge and the strip's top.
    static constexpr int nameInset = 2;
    static constexpr int nameTop = 11;

    /// bands of one chromosome (1-based, inclusive); length in base pairs.
    CytobandStrip(std::vector<CytobandMap::Band> bands, double length, bool showNames, QWidget* parent = nullptr);

    void setBands(std::vector<CytobandMap::Band> bands, double length);

    /// The bands as laid out at the current width.
    std::vector<CytobandStripItem> items() const;
    /// The tool tip at a point of the strip; empty outside every band.
    QString toolTipAt(QPoint point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::vector<CytobandMap::Band> m_bands;
    double m_length = 0;
    bool m_showNames = false;
};

} // namespace sorvid
