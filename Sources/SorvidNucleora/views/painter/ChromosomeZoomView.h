#pragma once
// One chromosome of a painter document, magnified: a ruler in megabases, the GRCh37 cytobands (when
// installed) and every segment as a labelled bar, stacked in lanes so that overlapping segments never
// cover each other, one row per side. The slider magnifies from 1× to 12×, the − and + buttons beside it
// by one step; the drawing then scrolls.
// A click on a bar reports the segment (selectRequested); the view never changes the document.

#include "engine/painter/PainterDocument.h"

#include <QSet>
#include <QWidget>

#include <array>

class QFontMetricsF;
class QPushButton;
class QScrollArea;
class QSlider;
class QToolButton;

namespace sorvid {

class CytobandStrip;
namespace kit {
class Label;
}

/// The drawing inside the zoom view's scroll area, `width` points wide for the whole chromosome.
class ChromosomeZoomTracks : public QWidget {
    Q_OBJECT
public:
    static constexpr int labelWidth = 80;
    static constexpr int labelGap = 6;
    static constexpr int trailingInset = 4; // with the label column, the 90 points the view keeps free at 1×
    static constexpr int verticalInset = 6;
    static constexpr int rowSpacing = 14;
    static constexpr int rulerHeight = 22;
    static constexpr int laneHeight = 20;
    static constexpr int laneSpacing = 3;
    static constexpr double minimumBarWidth = 3;

    explicit ChromosomeZoomTracks(QWidget* parent = nullptr);

    void setDocument(const ChromosomeMapDocument* document, int chromosome);
    void setHighlighted(const QSet<QUuid>& highlighted);
    void setDrawingWidth(double width);
    double drawingWidth() const { return m_width; }

    /// Ruler step in megabases for a drawing width and chromosome length: 1, 5, 10 or 25.
    static int rulerStep(double width, double length);
    /// The tick values of the ruler.
    static std::vector<int> ticks(double width, double length);
    /// The text a bar of the given inner width shows: the match and its cM, else the match shortened with
    /// an ellipsis, else nothing where not even two letters and the ellipsis fit.
    static QString barLabel(const QString& match, const QString& centiMorgans, double width,
                            const QFontMetricsF& metrics);

    /// Lanes of each side row (paternal, maternal, unknown), as drawn.
    const std::array<std::vector<std::vector<PaintedSegment>>, 3>& lanes() const { return m_lanes; }
    bool showsBands() const;
    /// The bar rectangle of a segment id in widget coordinates; null when it is not drawn.
    QRectF barRect(const QUuid& id) const;
    QString toolTipAt(QPoint point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void selectRequested(const QUuid& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Placed {
        QRectF rect;
        const PaintedSegment* segment;
    };
    void relayout();
    const Placed* placedAt(QPointF point) const;
    double length() const;
    double drawingLeft() const { return labelWidth + labelGap; }

    const ChromosomeMapDocument* m_document = nullptr;
    int m_chromosome = 1;
    double m_width = 200;
    QSet<QUuid> m_highlighted;
    std::array<std::vector<std::vector<PaintedSegment>>, 3> m_lanes;
    std::array<double, 3> m_rowTops{};
    std::vector<Placed> m_placed;
    CytobandStrip* m_bands;
    int m_height = 0;
};

class ChromosomeZoomView : public QWidget {
    Q_OBJECT
public:
    static constexpr double minimumZoom = 1;
    static constexpr double maximumZoom = 12;

    explicit ChromosomeZoomView(QWidget* parent = nullptr);

    /// Shows chromosome of document at 1×.
    void showChromosome(const ChromosomeMapDocument* document, int chromosome);
    /// Shows the same chromosome of document, which replaces the one shown, at the same magnification.
    void refresh(const ChromosomeMapDocument* document);
    void setHighlighted(const QSet<QUuid>& highlighted);
    int chromosome() const { return m_chromosome; }

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    QString factorText() const;
    /// max((available - 90) × zoom, 200).
    static double drawingWidth(double available, double zoom);

    ChromosomeZoomTracks* tracks() const { return m_tracks; }
    QPushButton* backButton() const { return m_back; }
    QToolButton* zoomOutButton() const { return m_zoomOut; }
    QToolButton* zoomInButton() const { return m_zoomIn; }
    QSlider* slider() const { return m_slider; }
    QString titleText() const;
    QWidget* titleLabel() const;

Q_SIGNALS:
    void backRequested();
    void selectRequested(const QUuid& id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitWidth();
    void refreshButtons();

    const ChromosomeMapDocument* m_document = nullptr;
    int m_chromosome = 1;
    double m_zoom = 1;
    QPushButton* m_back;
    kit::Label* m_title;
    QToolButton* m_zoomOut;
    QSlider* m_slider;
    QToolButton* m_zoomIn;
    kit::Label* m_factor;
    QScrollArea* m_scroll;
    ChromosomeZoomTracks* m_tracks;
};

} // namespace sorvid
