#include "views/painter/ChromosomeZoomView.h"

#include "engine/comparison/SegmentFinder.h"
#include "engine/content/Localization.h"
#include "engine/coordinates/CytobandStore.h"
#include "engine/painter/PainterOperations.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"
#include "views/coordinates/CytobandStrip.h"
#include "views/kit/Buttons.h"
#include "views/kit/FocusRing.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"
#include "views/painter/PainterColors.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace sorvid {

namespace {

constexpr double pointsPerTick = 60;
constexpr double barOpacity = 0.9;
constexpr double dimmedOpacity = 0.35;
constexpr double outlineWidth = 2;
constexpr double barRadius = 4;
constexpr double barTextInset = 4; // the text of a bar keeps this far from its ends
constexpr int sliderSteps = 1100; // the slider's resolution between 1× and 12×
constexpr double buttonStep = 1; // the − and + buttons move the factor by this much
constexpr int sliderWidth = 180;
constexpr int sliderMinimumWidth = 80;

/// A flat button that shows symbol and follows the theme.
QToolButton* zoomButton(const QString& symbol)
{
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    button->setIcon(kit::icon(symbol));
    QObject::connect(&kit::Theme::current(), &kit::Theme::changed, button,
                     [button, symbol] { button->setIcon(kit::icon(symbol)); });
    return button;
}

int rowOf(ParentalSide side)
{
    return side == ParentalSide::paternal ? 0 : side == ParentalSide::maternal ? 1 : 2;
}

QFont captionBold(kit::TextStyle style = kit::TextStyle::caption)
{
    QFont font = kit::Theme::current().font(style);
    font.setBold(true);
    return font;
}

} // namespace

ChromosomeZoomTracks::ChromosomeZoomTracks(QWidget* parent)
    : QWidget(parent)
    , m_bands(new CytobandStrip({}, 1, true, this))
{
    setMouseTracking(true);
    connect(&kit::Theme::current(), &kit::Theme::changed, this, qOverload<>(&QWidget::update));
}

double ChromosomeZoomTracks::length() const
{
    return double(AutosomalComparer::lengthBP[std::size_t(std::clamp(m_chromosome, 1, 23) - 1)]);
}

int ChromosomeZoomTracks::rulerStep(double width, double length)
{
    const double perMegabase = width / (length / 1e6);
    for (const int step : {1, 5, 10})
        if (perMegabase * step >= pointsPerTick)
            return step;
    return 25;
}

std::vector<int> ChromosomeZoomTracks::ticks(double width, double length)
{
    const int step = rulerStep(width, length);
    std::vector<int> result;
    for (int tick = 0; tick <= int(length / 1e6); tick += step)
        result.push_back(tick);
    return result;
}

void ChromosomeZoomTracks::setDocument(const ChromosomeMapDocument* document, int chromosome)
{
    m_document = document;
    m_chromosome = std::clamp(chromosome, 1, 23);
    for (auto& lanes : m_lanes)
        lanes.clear();
    if (m_document) {
        const AncestorIndex ancestors(*m_document);
        std::array<std::vector<PaintedSegment>, 3> rows;
        for (const PaintedSegment& segment : m_document->segments)
            if (segment.chromosome == m_chromosome)
                rows[std::size_t(rowOf(ancestors.sideOf(segment)))].push_back(segment);
        for (std::size_t row = 0; row < 3; ++row)
            m_lanes[row] = ChromosomePainter::tracks(std::move(rows[row]));
    }
    const auto map = CytobandStore::shared().map(GenomeBuild::grch37);
    const bool bands = map && !map->bands[std::size_t(m_chromosome - 1)].empty();
    m_bands->setVisible(bands);
    if (bands)
        m_bands->setBands(map->bands[std::size_t(m_chromosome - 1)], length());
    relayout();
}

void ChromosomeZoomTracks::setHighlighted(const QSet<QUuid>& highlighted)
{
    m_highlighted = highlighted;
    update();
}

void ChromosomeZoomTracks::setDrawingWidth(double width)
{
    m_width = width;
    relayout();
}

bool ChromosomeZoomTracks::showsBands() const
{
    return !m_bands->isHidden();
}

void ChromosomeZoomTracks::relayout()
{
    double y = verticalInset + rulerHeight + rowSpacing;
    if (showsBands()) {
        m_bands->setGeometry(int(drawingLeft()), int(y), int(std::round(m_width)), CytobandStrip::heightWithNames);
        y += CytobandStrip::heightWithNames + rowSpacing;
    }
    m_placed.clear();
    const double scale = m_width / length();
    for (std::size_t row = 0; row < 3; ++row) {
        m_rowTops[row] = y;
        const auto& lanes = m_lanes[row];
        if (lanes.empty()) {
            y += laneHeight + rowSpacing;
            continue;
        }
        for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
            const double top = y + double(lane) * (laneHeight + laneSpacing);
            for (const PaintedSegment& segment : lanes[lane]) {
                const double x = drawingLeft() + scale * double(segment.start);
                const double w = std::max(scale * (double(segment.end) - double(segment.start)), minimumBarWidth);
                m_placed.push_back({QRectF(x, top, w, laneHeight), &segment});
            }
        }
        y += double(lanes.size()) * laneHeight + double(lanes.size() - 1) * laneSpacing + rowSpacing;
    }
    m_height = int(std::ceil(y - rowSpacing + verticalInset));
    updateGeometry();
    resize(sizeHint());
    update();
}

QSize ChromosomeZoomTracks::sizeHint() const
{
    return {int(std::ceil(drawingLeft() + m_width + trailingInset)), m_height};
}

void ChromosomeZoomTracks::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

QRectF ChromosomeZoomTracks::barRect(const QUuid& id) const
{
    for (const Placed& placed : m_placed)
        if (placed.segment->id == id)
            return placed.rect;
    return {};
}

const ChromosomeZoomTracks::Placed* ChromosomeZoomTracks::placedAt(QPointF point) const
{
    for (auto placed = m_placed.rbegin(); placed != m_placed.rend(); ++placed)
        if (placed->rect.contains(point))
            return &*placed;
    return nullptr;
}

void ChromosomeZoomTracks::paintEvent(QPaintEvent* event)
{
    const kit::Theme& theme = kit::Theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF dirty = event->rect();
    const QColor primary = theme.text();
    const QColor secondary = theme.secondaryText();
    const double left = drawingLeft();
    auto label = [&](double top, const QString& text, bool dim) {
        painter.setFont(captionBold());
        painter.setPen(dim ? secondary : primary);
        // A label longer than its column ends in "…" rather than running off the window's left edge.
        const QString shown = QFontMetricsF(painter.font()).elidedText(text, Qt::ElideRight, labelWidth);
        painter.drawText(QRectF(0, top, labelWidth, laneHeight), Qt::AlignRight | Qt::AlignTop, shown);
    };

    // Ruler: a faint line across the drawing, a tick and its number every step.
    const double rulerTop = verticalInset;
    label(rulerTop, QStringLiteral("Mb"), true);
    QColor line = secondary;
    line.setAlphaF(0.5f);
    painter.fillRect(QRectF(left, rulerTop, m_width, 1), line);
    painter.setFont(theme.monospaced(kit::TextStyle::caption));
    const QFontMetricsF metrics(painter.font());
    for (const int tick : ticks(m_width, length())) {
        const double x = left + m_width * tick * 1e6 / length();
        if (x + 40 < dirty.left() || x - 40 > dirty.right())
            continue;
        painter.fillRect(QRectF(x, rulerTop, 1, 6), secondary);
        painter.setPen(secondary);
        painter.drawText(QPointF(x, rulerTop + 7 + metrics.ascent()), QString::number(tick));
    }
    if (showsBands())
        label(m_bands->y(), t("painter.bands"), true);

    // The side rows: a faint capsule when empty, else a faint band behind each lane and the bars.
    for (std::size_t row = 0; row < 3; ++row) {
        label(m_rowTops[row], PainterColors::sideLabel(allParentalSides[row]), false);
        const auto& lanes = m_lanes[row];
        if (lanes.empty()) {
            QPainterPath capsule;
            capsule.addRoundedRect(QRectF(left, m_rowTops[row], m_width, laneHeight), laneHeight / 2.0,
                                   laneHeight / 2.0);
            painter.fillPath(capsule, PainterColors::emptyTrack(allParentalSides[row]));
            continue;
        }
        QColor faint = primary;
        faint.setAlphaF(0.04f);
        for (std::size_t lane = 0; lane < lanes.size(); ++lane)
            painter.fillRect(
                QRectF(left, m_rowTops[row] + double(lane) * (laneHeight + laneSpacing), m_width, laneHeight), faint);
    }
    if (!m_document)
        return;
    const AncestorIndex ancestors(*m_document);
    const QFont barFont = captionBold(kit::TextStyle::caption);
    const QFontMetricsF barMetrics(barFont);
    painter.setFont(barFont);
    for (const Placed& placed : m_placed) {
        if (!placed.rect.intersects(dirty))
            continue;
        const PaintedSegment& segment = *placed.segment;
        const bool lit = m_highlighted.contains(segment.id);
        QColor fill = PainterColors::of(segment, ancestors);
        fill.setAlphaF(float(m_highlighted.isEmpty() || lit ? barOpacity : dimmedOpacity));
        QPainterPath shape;
        shape.addRoundedRect(placed.rect, barRadius, barRadius);
        painter.fillPath(shape, fill);
        if (lit) {
            painter.setPen(QPen(primary, outlineWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(placed.rect.adjusted(1, 1, -1, -1), barRadius, barRadius);
        }
        const QRectF inner = placed.rect.adjusted(barTextInset, 0, -barTextInset, 0);
        const QString text = barLabel(segment.matchName, decimalNumber(segment.centiMorgans, 0) + QStringLiteral(" cM"),
                                      inner.width(), barMetrics);
        if (!text.isEmpty()) {
            painter.setPen(Qt::white);
            painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        }
    }
}

QString ChromosomeZoomTracks::barLabel(const QString& match, const QString& centiMorgans, double width,
                                       const QFontMetricsF& metrics)
{
    const QString full = match + QStringLiteral(" · ") + centiMorgans;
    if (metrics.horizontalAdvance(full) <= width)
        return full;
    const QString shortened = metrics.elidedText(match, Qt::ElideRight, width);
    // Less than two letters before the ellipsis says nothing; the bar stays plain.
    if (shortened.isEmpty() || (shortened != match && shortened.size() < 3))
        return {};
    return shortened;
}

void ChromosomeZoomTracks::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        if (const Placed* placed = placedAt(event->position())) {
            Q_EMIT selectRequested(placed->segment->id);
            return;
        }
    QWidget::mousePressEvent(event);
}

bool ChromosomeZoomTracks::event(QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        setCursor(placedAt(move->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    if (kit::answerToolTip(this, event, [this](QPoint point) { return toolTipAt(point); }))
        return true;
    return QWidget::event(event);
}

QString ChromosomeZoomTracks::toolTipAt(QPoint point) const
{
    const Placed* placed = placedAt(point);
    if (!placed || !m_document)
        return {};
    const PaintedSegment& segment = *placed->segment;
    const PaintedAncestor* ancestor = AncestorIndex(*m_document).ancestorOf(segment);
    return segment.matchName + QStringLiteral(" · ")
         + formatText(QStringLiteral("%.1f cM · %.2f–%.2f Mb"),
                      {segment.centiMorgans, double(segment.start) / 1e6, double(segment.end) / 1e6})
         + QStringLiteral(" · ") + (ancestor ? ancestor->name : t("painter.unassigned"));
}

ChromosomeZoomView::ChromosomeZoomView(QWidget* parent)
    : QWidget(parent)
    , m_back(kit::translatedButton("painter.zoom.back", QStringLiteral("chevron.left")))
    , m_title(new kit::Label({}, kit::TextStyle::title3))
    , m_zoomOut(zoomButton(QStringLiteral("minus.magnifyingglass")))
    , m_slider(new QSlider(Qt::Horizontal))
    , m_zoomIn(zoomButton(QStringLiteral("plus.magnifyingglass")))
    , m_factor(new kit::Label({}, kit::TextStyle::body))
    , m_scroll(new QScrollArea)
    , m_tracks(new ChromosomeZoomTracks)
{
    m_title->bold();
    m_slider->setRange(0, sliderSteps);
    // The slider gives up width before any text of the row does, down to what still slides well.
    m_slider->setMinimumWidth(sliderMinimumWidth);
    m_slider->setMaximumWidth(sliderWidth);
    m_slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (QWidget* text : {static_cast<QWidget*>(m_back), static_cast<QWidget*>(m_title)})
        text->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_slider->setAccessibleName(t("painter.zoom"));
    m_zoomOut->setObjectName(QStringLiteral("zoomOut"));
    m_zoomIn->setObjectName(QStringLiteral("zoomIn"));
    m_factor->setObjectName(QStringLiteral("zoomFactor"));
    m_factor->monospaced();
    m_factor->setFixedWidth(36);
    m_factor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_scroll->setWidget(m_tracks);
    m_scroll->setWidgetResizable(false);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_tracks->setAutoFillBackground(false);
    auto* hint = kit::translated("painter.zoom.hint", kit::TextStyle::caption);
    hint->secondary()->wrap();
    connect(m_back, &QPushButton::clicked, this, &ChromosomeZoomView::backRequested);
    connect(m_tracks, &ChromosomeZoomTracks::selectRequested, this, &ChromosomeZoomView::selectRequested);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        m_zoom = minimumZoom + (maximumZoom - minimumZoom) * value / sliderSteps;
        m_factor->setText(factorText());
        refreshButtons();
        fitWidth();
    });
    // A step goes to the next whole factor, so that a factor the slider left between two lands on one.
    connect(m_zoomOut, &QToolButton::clicked, this, [this] { setZoom(std::ceil(m_zoom - 0.01) - buttonStep); });
    connect(m_zoomIn, &QToolButton::clicked, this, [this] { setZoom(std::floor(m_zoom + 0.01) + buttonStep); });
    kit::onLanguageChanged(this, [this] {
        m_title->setText(titleText());
        for (auto [button, key] : {std::pair{m_zoomOut, "painter.zoom.out"}, std::pair{m_zoomIn, "painter.zoom"}}) {
            button->setToolTip(kit::plainToolTipText(t(key)));
            button->setAccessibleName(t(key));
        }
    });
    setLayout(kit::vbox({kit::row({m_back, m_title, kit::stretch(), m_zoomOut, m_slider, m_zoomIn, m_factor}),
                         kit::grow(m_scroll), hint},
                        10));
    m_factor->setText(factorText());
    m_scroll->viewport()->installEventFilter(this);
    // The tracks take no focus of their own: the area does, so that the arrows scroll a zoomed chromosome,
    // and being frameless it shows the keyboard by a ring drawn over its edge.
    new kit::FocusRing(m_scroll);
}

bool ChromosomeZoomView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        fitWidth();
    return QWidget::eventFilter(watched, event);
}

double ChromosomeZoomView::drawingWidth(double available, double zoom)
{
    return std::max((available - 90) * zoom, 200.0);
}

void ChromosomeZoomView::showChromosome(const ChromosomeMapDocument* document, int chromosome)
{
    m_document = document;
    m_chromosome = chromosome;
    m_title->setText(titleText());
    m_tracks->setDocument(document, chromosome);
    setZoom(1);
    fitWidth();
}

void ChromosomeZoomView::refresh(const ChromosomeMapDocument* document)
{
    m_document = document;
    m_tracks->setDocument(m_document, m_chromosome);
}

void ChromosomeZoomView::setHighlighted(const QSet<QUuid>& highlighted)
{
    m_tracks->setHighlighted(highlighted);
}

void ChromosomeZoomView::setZoom(double zoom)
{
    const double clamped = std::clamp(zoom, minimumZoom, maximumZoom);
    m_slider->setValue(int(std::lround((clamped - minimumZoom) / (maximumZoom - minimumZoom) * sliderSteps)));
    m_zoom = clamped;
    m_factor->setText(factorText());
    refreshButtons();
    fitWidth();
}

void ChromosomeZoomView::refreshButtons()
{
    m_zoomOut->setEnabled(m_zoom > minimumZoom);
    m_zoomIn->setEnabled(m_zoom < maximumZoom);
}

QString ChromosomeZoomView::factorText() const
{
    return decimalNumber(m_zoom, 0) + QStringLiteral("×");
}

QWidget* ChromosomeZoomView::titleLabel() const
{
    return m_title;
}

QString ChromosomeZoomView::titleText() const
{
    return formatText(t("painter.zoom.title"), {PainterColors::chromosomeLabel(m_chromosome)});
}

void ChromosomeZoomView::fitWidth()
{
    // The available width is the scroll area's, less a vertical scroll bar that may appear.
    const double available = m_scroll->viewport()->width();
    m_tracks->setDrawingWidth(drawingWidth(available, m_zoom));
}

} // namespace sorvid
