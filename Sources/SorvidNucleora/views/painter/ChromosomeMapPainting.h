#pragma once
// The painted map of a whole document: two figures (painted cM on the paternal and on the maternal side,
// measured on the GRCh37 genetic map when it is installed), the chromosome rows, the legend of the lanes
// and, when interactive, the hint. A click on a lane opens the spot panel in a popover; its buttons ask
// the window to zoom or to select the spot's segments.

#include "engine/painter/PainterLayout.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

namespace sorvid {

namespace kit {
class Label;
class Popover;
class StatTile;
} // namespace kit
class ChromosomeMapCanvas;
class ChromosomeSpotPanel;

class ChromosomeMapPainting : public QWidget {
    Q_OBJECT
public:
    explicit ChromosomeMapPainting(QWidget* parent = nullptr);

    /// The document drawn; it must outlive the painting or be replaced first. Call again after it changed.
    void setDocument(const ChromosomeMapDocument* document);
    /// The same with the bars and the painted lengths already derived from the document (in the background,
    /// as ChromosomePainter::layout gives them).
    void setDocument(const ChromosomeMapDocument* document, ChromosomePainter::MapLanes lanes, double paternalCM,
                     double maternalCM);
    void setHighlighted(const QSet<QUuid>& highlighted);
    /// The same as one flag per segment of the document; active false highlights nothing.
    void setHighlightMask(std::vector<std::uint8_t> mask, bool active);
    void setInteractive(bool interactive);

    ChromosomeMapCanvas* canvas() const { return m_canvas; }
    QString paternalFigure() const;
    QString maternalFigure() const;
    /// Opens the spot of chromosome at position as a click there does; for the tests and the gallery.
    void openSpot(int chromosome, std::int64_t position, std::int64_t tolerance, QPoint anchor);
    /// The open spot panel, or null.
    ChromosomeSpotPanel* spotPanel() const;

Q_SIGNALS:
    void zoomRequested(int chromosome);
    void selectRequested(const QList<QUuid>& ids);

private:
    void refreshFigures();
    void showFigures(double paternalCM, double maternalCM);
    void closeSpot();

    const ChromosomeMapDocument* m_document = nullptr;
    kit::StatTile* m_paternal;
    kit::StatTile* m_maternal;
    ChromosomeMapCanvas* m_canvas;
    kit::Label* m_hint;
    QWidget* m_anchor;
    QPointer<kit::Popover> m_popover;
};

} // namespace sorvid
