#include "views/coordinates/CytobandStrip.h"

#include "views/kit/Text.h"
#include "views/kit/Theme.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace sorvid {

namespace {

/// The band names' size: small, so that a name fits under a band of bandNameMinimumWidth.
constexpr int nameFontPixels = 8;

QFont nameFont()
{
    QFont font = kit::Theme::current().font(kit::TextStyle::caption);
    font.setPixelSize(nameFontPixels);
    return font;
}

} // namespace

CytobandStrip::CytobandStrip(std::vector<CytobandMap::Band> bands, double length, bool showNames, QWidget* parent)
    : QWidget(parent)
    , m_bands(std::move(bands))
    , m_length(length)
    , m_showNames(showNames)
{
    setFixedHeight(showNames ? heightWithNames : bandHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    connect(&kit::Theme::current(), &kit::Theme::changed, this, qOverload<>(&QWidget::update));
}

void CytobandStrip::setBands(std::vector<CytobandMap::Band> bands, double length)
{
    m_bands = std::move(bands);
    m_length = length;
    update();
}

std::vector<CytobandStripItem> CytobandStrip::items() const
{
    return layoutCytobandStrip(m_bands, double(width()), m_length, m_showNames);
}

QString CytobandStrip::toolTipAt(QPoint point) const
{
    if (point.y() < 0 || point.y() >= bandHeight)
        return {};
    const double x = point.x() + 0.5;
    for (const CytobandStripItem& item : items())
        if (x >= item.x && x < item.x + item.width)
            return item.toolTip;
    return {};
}

QSize CytobandStrip::sizeHint() const
{
    return {400, m_showNames ? heightWithNames : bandHeight};
}

QSize CytobandStrip::minimumSizeHint() const
{
    return {40, m_showNames ? heightWithNames : bandHeight};
}

void CytobandStrip::paintEvent(QPaintEvent*)
{
    const kit::Theme& theme = kit::Theme::current();
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    const std::vector<CytobandStripItem> laid = items();
    for (const CytobandStripItem& item : laid) {
        QColor colour = item.centromere ? theme.tint(kit::Tint::red) : theme.text();
        colour.setAlphaF(float(item.opacity));
        painter.fillRect(QRectF(item.x, 0, item.width, bandHeight), colour);
    }
    if (!m_showNames)
        return;
    painter.setFont(nameFont());
    painter.setPen(theme.secondaryText());
    const QFontMetricsF metrics(painter.font());
    for (std::size_t i = 0; i < laid.size(); ++i) {
        if (!laid[i].showsName)
            continue;
        // Names never run into the next band's: cut at the band's right edge.
        const QRectF box(laid[i].x + nameInset, nameTop, laid[i].width - nameInset, heightWithNames - nameTop);
        const QString name = metrics.elidedText(m_bands[i].name, Qt::ElideRight, box.width());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, name);
    }
}

bool CytobandStrip::event(QEvent* event)
{
    if (kit::answerToolTip(this, event, [this](QPoint point) { return toolTipAt(point); }))
        return true;
    return QWidget::event(event);
}

} // namespace sorvid
