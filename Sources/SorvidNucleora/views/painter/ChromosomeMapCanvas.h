#pragma once
// The whole-genome drawing of a painter document: one row per chromosome 1 … 22, X, each a number button
// and three lanes (paternal, maternal, no known side) on one scale, the length of chromosome 1 filling the
// width. Every segment is a bar in the lane of its effective side, in its ancestor's colour; the GRCh37
// centromere crosses the lanes in red when the cytoband table is installed.
//
// One painted widget: the bars of every lane are laid out once per document (in fractions of the scale,
// with palette slots; a document read in the background brings them along), composited into one line of
// pixels per lane when the document, the highlight, the width or the theme change, and only scaled while
// painting, so that a map of 100,000 segments scrolls and repaints without delay. A click on a number asks
// for the zoom; a click on the lanes opens the spot (spotRequested, with the lane rectangle's
// anchor point). Without interaction the numbers and lanes take no clicks. From the keyboard, Up and Down
// choose a chromosome number, which an enclosing scroll area keeps in sight, and Return or Space zooms
// into it.

#include "engine/painter/PainterLayout.h"

#include <QImage>
#include <QSet>
#include <QWidget>

#include <array>
#include <memory>

namespace sorvid {

class CytobandMap;

class ChromosomeMapCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr double fullScale = ChromosomePainter::mapScale; ///< GRCh37 length of chromosome 1
    static constexpr int numberWidth = 28;
    static constexpr int numberGap = 10;
    static constexpr int laneHeight = 10;
    static constexpr int laneGap = 2;
    static constexpr int rowHeight = 3 * laneHeight + 2 * laneGap; // 34
    static constexpr int rowSpacing = 6;
    static constexpr double clickTolerancePoints = 4;

    explicit ChromosomeMapCanvas(QWidget* parent = nullptr);

    /// The document drawn; it must outlive the canvas or be replaced first.
    void setDocument(const ChromosomeMapDocument* document);
    /// The same with its bars already laid out (ChromosomePainter::mapLanes of the document).
    void setDocument(const ChromosomeMapDocument* document, ChromosomePainter::MapLanes lanes);
    void setHighlighted(const QSet<QUuid>& highlighted);
    /// One flag per segment of the document (missing ones are off); active false highlights nothing.
    void setHighlightMask(std::vector<std::uint8_t> mask, bool active);
    void setInteractive(bool interactive);
    bool isInteractive() const { return m_interactive; }

    /// The row rectangle of the lanes of chromosome (1 to 23), w wide.
    QRectF lanesRect(int chromosome) const;
    /// The chromosome whose number or lanes lie under point, and whether it is the number.
    std::optional<std::pair<int, bool>> hit(QPointF point) const;

    /// The base position and tolerance of a click at x on chromosome's lanes, as a spot uses them.
    struct SpotQuery {
        std::int64_t position;
        std::int64_t tolerance;
        double fraction;
    };
    std::optional<SpotQuery> spotAt(int chromosome, double x) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

Q_SIGNALS:
    void zoomRequested(int chromosome);
    /// A click on the lanes of chromosome at the given base position; anchor in canvas coordinates.
    void spotRequested(int chromosome, std::int64_t position, std::int64_t tolerance, QPoint anchor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct LaneImages {
        QImage middle; ///< one line of device pixels: the rows between the outline rows
        QImage edge; ///< one line: the top and bottom outline rows
        double width = 0; ///< in points
    };
    void renderLanes();
    QString toolTipAt(QPoint point) const;
    double scaleWidth() const;
    void showFocusedRow();

    const ChromosomeMapDocument* m_document = nullptr;
    bool m_anyHighlighted = false;
    std::vector<std::uint8_t> m_isHighlighted; // per segment of the document
    ChromosomePainter::MapLanes m_lanes;
    std::array<LaneImages, 23 * 3> m_images;
    bool m_rendered = false;
    std::shared_ptr<const CytobandMap> m_bands;
    bool m_interactive = true;
    int m_hoverNumber = 0;
    int m_focusNumber = 1; ///< the chromosome the keyboard zooms into (Up, Down, Return)
};

} // namespace sorvid
