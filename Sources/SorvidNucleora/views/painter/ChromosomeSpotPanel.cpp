#include "views/painter/ChromosomeSpotPanel.h"

#include "engine/content/Localization.h"
#include "engine/coordinates/CytobandStore.h"
#include "engine/painter/PainterOperations.h"
#include "platform/text/Format.h"
#include "views/kit/Buttons.h"
#include "views/kit/Cards.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/painter/PainterColors.h"

#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace sorvid {

namespace {

/// A filled circle in a fixed colour.
class Dot : public QWidget {
public:
    Dot(QColor color, int size)
        : m_color(color)
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(rect());
    }

private:
    QColor m_color;
};

} // namespace

QString ChromosomeSpotList::detailLine(const ChromosomeMapDocument& document, const PaintedSegment& segment)
{
    const AncestorIndex ancestors(document);
    const PaintedAncestor* ancestor = ancestors.ancestorOf(segment);
    return formatText(QStringLiteral("%.1f cM · %.1f–%.1f Mb · "),
                      {segment.centiMorgans, double(segment.start) / 1e6, double(segment.end) / 1e6})
         + PainterColors::sideLabel(ancestors.sideOf(segment)) + QStringLiteral(" · ")
         + (ancestor ? ancestor->name : t("painter.unassigned"));
}

ChromosomeSpotList::ChromosomeSpotList(const ChromosomeMapDocument& document,
                                       const std::vector<PaintedSegment>& segments, QWidget* parent)
    : QWidget(parent)
{
    const AncestorIndex ancestors(document);
    auto* rows = kit::vbox({}, 6);
    for (const PaintedSegment& segment : segments) {
        auto* name = new kit::Label(segment.matchName);
        name->bold()->elide(Qt::ElideRight);
        auto* detail = new kit::Label(detailLine(document, segment), kit::TextStyle::caption);
        detail->secondary()->wrap();
        auto* dot = new Dot(PainterColors::of(segment, ancestors), 9);
        auto* texts = kit::column({name, detail}, 1);
        auto* line = kit::row({kit::aligned(dot, Qt::AlignTop), kit::grow(texts)}, 8);
        line->layout()->setContentsMargins(0, 0, 0, 0);
        dot->setContentsMargins(0, 4, 0, 0);
        rows->addWidget(line);
    }
    rows->addStretch();
    setLayout(rows);
}

ChromosomeSpotPanel::ChromosomeSpotPanel(const ChromosomeMapDocument& document, int chromosome, std::int64_t position,
                                         std::vector<PaintedSegment> segments, QWidget* parent)
    : QWidget(parent)
    , m_chromosome(chromosome)
    , m_position(position)
    , m_select(kit::translatedButton("painter.spot.select"))
    , m_zoom(kit::translatedButton("painter.zoom", QStringLiteral("plus.magnifyingglass"), kit::ButtonKind::prominent))
{
    setFixedWidth(panelWidth);
    auto* title = new kit::Label(titleText(), kit::TextStyle::headline);
    title->wrap();
    if (const auto bands = CytobandStore::shared().map(GenomeBuild::grch37))
        m_band = bands->bandName(chromosome, position).value_or(QString());
    auto* titleRow = kit::hbox({kit::grow(title)}, 8);
    if (!m_band.isEmpty())
        titleRow->addWidget(new kit::TagChip(m_band, kit::Tint::secondary), 0, Qt::AlignTop);

    m_select->setEnabled(!segments.empty());
    connect(m_select, &QPushButton::clicked, this, &ChromosomeSpotPanel::selectRequested);
    m_zoom->setObjectName(QStringLiteral("spotZoom"));
    connect(m_zoom, &QPushButton::clicked, this, &ChromosomeSpotPanel::zoomRequested);

    QWidget* content = nullptr;
    if (segments.empty()) {
        auto* empty = new kit::Label(t("painter.spot.empty"));
        empty->secondary()->wrap();
        content = empty;
    } else {
        auto* count =
            new kit::Label(formatText(tCounted("painter.spot.count", double(segments.size())), {int(segments.size())}),
                           kit::TextStyle::caption);
        count->secondary();
        auto* list = new ChromosomeSpotList(document, segments);
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("spotScroll"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(list);
        scroll->viewport()->setAutoFillBackground(false);
        list->setAutoFillBackground(false);
        list->setFixedWidth(panelWidth - 2 * 16 - scroll->verticalScrollBar()->sizeHint().width());
        scroll->setFixedHeight(std::min(list->sizeHint().height(), listMaximumHeight));
        content = kit::column({count, scroll}, 6);
    }
    setLayout(kit::vbox({titleRow, kit::row({m_select, kit::stretch(), m_zoom}), content}, 10, kit::margins(16)));
}

QString ChromosomeSpotPanel::titleText() const
{
    return formatText(t("painter.spot.title"),
                      {PainterColors::chromosomeLabel(m_chromosome), double(m_position) / 1e6});
}

} // namespace sorvid
