#include "views/painter/ChromosomeMapPainting.h"

#include "engine/content/Localization.h"
#include "engine/coordinates/GeneticMapStore.h"
#include "engine/painter/PainterOperations.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"
#include "views/kit/Cards.h"
#include "views/kit/Controls.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/painter/ChromosomeMapCanvas.h"
#include "views/painter/ChromosomeSpotPanel.h"

namespace sorvid {

ChromosomeMapPainting::ChromosomeMapPainting(QWidget* parent)
    : QWidget(parent)
    , m_paternal(new kit::StatTile(t("painter.side.paternal"), QStringLiteral("0 cM")))
    , m_maternal(new kit::StatTile(t("painter.side.maternal"), QStringLiteral("0 cM")))
    , m_canvas(new ChromosomeMapCanvas)
    , m_hint(kit::translated("painter.clickHint", kit::TextStyle::caption))
    , m_anchor(new QWidget(m_canvas))
{
    m_paternal->setObjectName(QStringLiteral("paternalFigure"));
    m_canvas->setObjectName(QStringLiteral("painterMap"));
    m_maternal->setObjectName(QStringLiteral("maternalFigure"));
    m_paternal->setMinimumWidth(150);
    m_maternal->setMinimumWidth(150);
    m_anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_anchor->resize(1, ChromosomeMapCanvas::rowHeight);
    m_anchor->hide();
    auto* legend = kit::translated("painter.lanes", kit::TextStyle::caption);
    legend->secondary()->wrap();
    m_hint->secondary()->wrap();
    kit::onLanguageChanged(this, [this] {
        m_paternal->setLabel(t("painter.side.paternal"));
        m_maternal->setLabel(t("painter.side.maternal"));
    });
    connect(m_canvas, &ChromosomeMapCanvas::zoomRequested, this, &ChromosomeMapPainting::zoomRequested);
    connect(m_canvas, &ChromosomeMapCanvas::spotRequested, this, &ChromosomeMapPainting::openSpot);
    setLayout(kit::vbox({kit::row({m_paternal, m_maternal, kit::stretch()}, 18), m_canvas, legend, m_hint}, 6));
}

void ChromosomeMapPainting::setDocument(const ChromosomeMapDocument* document)
{
    m_document = document;
    m_canvas->setDocument(document);
    refreshFigures();
}

void ChromosomeMapPainting::setDocument(const ChromosomeMapDocument* document, ChromosomePainter::MapLanes lanes,
                                        double paternalCM, double maternalCM)
{
    m_document = document;
    m_canvas->setDocument(document, std::move(lanes));
    showFigures(paternalCM, maternalCM);
}

void ChromosomeMapPainting::setHighlighted(const QSet<QUuid>& highlighted)
{
    m_canvas->setHighlighted(highlighted);
}

void ChromosomeMapPainting::setHighlightMask(std::vector<std::uint8_t> mask, bool active)
{
    m_canvas->setHighlightMask(std::move(mask), active);
}

void ChromosomeMapPainting::setInteractive(bool interactive)
{
    m_canvas->setInteractive(interactive);
    m_hint->setVisible(interactive);
}

void ChromosomeMapPainting::refreshFigures()
{
    const ChromosomeMapDocument empty;
    const ChromosomeMapDocument& document = m_document ? *m_document : empty;
    const auto map = GeneticMapStore::shared().map();
    showFigures(ChromosomePainter::paintedCM(document, ParentalSide::paternal, map.get()),
                ChromosomePainter::paintedCM(document, ParentalSide::maternal, map.get()));
}

void ChromosomeMapPainting::showFigures(double paternalCM, double maternalCM)
{
    m_paternal->setValue(decimalNumber(paternalCM, 0) + QStringLiteral(" cM"));
    m_maternal->setValue(decimalNumber(maternalCM, 0) + QStringLiteral(" cM"));
}

QString ChromosomeMapPainting::paternalFigure() const
{
    return m_paternal->value();
}

QString ChromosomeMapPainting::maternalFigure() const
{
    return m_maternal->value();
}

void ChromosomeMapPainting::openSpot(int chromosome, std::int64_t position, std::int64_t tolerance, QPoint anchor)
{
    if (!m_document || !m_canvas->isInteractive())
        return;
    closeSpot();
    auto segments = ChromosomePainter::segmentsAround(*m_document, chromosome, position, tolerance);
    QList<QUuid> ids;
    for (const PaintedSegment& segment : segments)
        ids.append(segment.id);
    auto* panel = new ChromosomeSpotPanel(*m_document, chromosome, position, std::move(segments));
    m_popover = new kit::Popover(panel, this);
    connect(panel, &ChromosomeSpotPanel::zoomRequested, this, [this, chromosome] {
        closeSpot();
        Q_EMIT zoomRequested(chromosome);
    });
    connect(panel, &ChromosomeSpotPanel::selectRequested, this, [this, ids] {
        closeSpot();
        Q_EMIT selectRequested(ids);
    });
    m_anchor->move(anchor.x(), anchor.y() - ChromosomeMapCanvas::rowHeight / 2);
    m_anchor->show();
    connect(m_popover, &kit::Popover::closed, m_anchor, &QWidget::hide);
    m_popover->showBeside(m_anchor);
}

ChromosomeSpotPanel* ChromosomeMapPainting::spotPanel() const
{
    return m_popover && m_popover->isVisible() ? m_popover->findChild<ChromosomeSpotPanel*>() : nullptr;
}

void ChromosomeMapPainting::closeSpot()
{
    if (m_popover)
        m_popover->close(); // deletes itself
}

} // namespace sorvid
