#pragma once
// The markers of one Y-STR profile as a grid of small tiles, the marker's name above its value, in the
// order of the profile (a name may repeat; the position identifies the tile). As many equal columns as fit,
// each at least minimumColumnWidth points wide. A Big Y profile has several hundred markers, so the tiles are
// painted by one widget rather than built of labels; each tile answers its tool tip with
// the name and value in full, for the tiles too narrow for them.

#include "engine/haplogroups/YSTR.h"

#include <QRect>
#include <QWidget>

#include <vector>

namespace sorvid {

class STRMarkerGrid : public QWidget {
    Q_OBJECT
public:
    /// Points: the narrowest column, the gap between columns and rows, a tile's inner padding, the gap
    /// between name and value, the corner radius.
    static constexpr int minimumColumnWidth = 110;
    static constexpr int spacing = 6;
    static constexpr int padding = 6;
    static constexpr int lineGap = 1;
    static constexpr int radius = 6;

    explicit STRMarkerGrid(std::vector<YSTRMarker> markers, QWidget* parent = nullptr);

    const std::vector<YSTRMarker>& markers() const { return m_markers; }

    /// The columns that fit width points; at least one.
    static int columnsFor(int width);
    /// The tile of the marker at index when the grid is width points wide.
    QRect tileRect(std::size_t index, int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int tileHeight() const;
    int rowsFor(int width) const;

    std::vector<YSTRMarker> m_markers;
};

} // namespace sorvid
