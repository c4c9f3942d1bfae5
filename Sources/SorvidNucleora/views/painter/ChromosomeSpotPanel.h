#pragma once
// The content of a spot's popover: where the spot is (chromosome, megabases, cytoband), the segments that
// cover it with their match, size, range, side and ancestor, and two ways on: select those segments in the
// table, or zoom into the chromosome. It only shows what it is given and reports the two presses.

#include "engine/painter/PainterDocument.h"

#include <QWidget>

class QPushButton;

namespace sorvid {

/// One row per segment, in the given order: a dot in the segment's colour, the match name in bold and a
/// detail line "12.3 cM · 1.2–5.7 Mb · side · ancestor".
class ChromosomeSpotList : public QWidget {
    Q_OBJECT
public:
    ChromosomeSpotList(const ChromosomeMapDocument& document, const std::vector<PaintedSegment>& segments,
                       QWidget* parent = nullptr);

    /// The detail line of segment, as shown.
    static QString detailLine(const ChromosomeMapDocument& document, const PaintedSegment& segment);
};

class ChromosomeSpotPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 380;
    static constexpr int listMaximumHeight = 320;

    ChromosomeSpotPanel(const ChromosomeMapDocument& document, int chromosome, std::int64_t position,
                        std::vector<PaintedSegment> segments, QWidget* parent = nullptr);

    QString titleText() const;
    /// The cytoband chip's text; empty when none is shown.
    QString bandText() const { return m_band; }
    QPushButton* selectButton() const { return m_select; }
    QPushButton* zoomButton() const { return m_zoom; }

Q_SIGNALS:
    void selectRequested();
    void zoomRequested();

private:
    int m_chromosome;
    std::int64_t m_position;
    QString m_band;
    QPushButton* m_select;
    QPushButton* m_zoom;
};

} // namespace sorvid
