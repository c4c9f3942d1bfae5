#include "views/genealogy/PedigreeCoverageView.h"

#include "engine/content/Localization.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace sorvid {

namespace {

constexpr int boxHeight = 50;
constexpr int rowGap = 22;
constexpr int columnGap = 10;
constexpr int minimumBoxWidth = 96;
constexpr qreal radius = 8;
constexpr qreal fillOpacity = 0.22;
constexpr qreal frameWidth = 2.5;

} // namespace

PedigreeCoverageView::PedigreeCoverageView(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("pedigree"));
    connect(&kit::Theme::current(), &kit::Theme::changed, this, qOverload<>(&QWidget::update));
    kit::onLanguageChanged(this, [this] {
        setAccessibleName(t("person.lines"));
        update();
    });
}

void PedigreeCoverageView::setCoverage(const PersonCoverage& coverage, PersonSex sex)
{
    m_coverage = coverage;
    m_sex = sex;
    update();
}

QString PedigreeCoverageView::boxLabel(PersonCoverage::Box box)
{
    switch (box) {
    case PersonCoverage::self: return t("person.self");
    case PersonCoverage::father: return t("person.father");
    case PersonCoverage::mother: return t("person.mother");
    case PersonCoverage::fathersFather: return t("person.ff");
    case PersonCoverage::fathersMother: return t("person.fm");
    case PersonCoverage::mothersFather: return t("person.mf");
    case PersonCoverage::mothersMother: return t("person.mm");
    }
    return {};
}

QSize PedigreeCoverageView::sizeHint() const
{
    return {4 * 130 + 3 * columnGap, 3 * boxHeight + 2 * rowGap + 2};
}

QSize PedigreeCoverageView::minimumSizeHint() const
{
    return {4 * minimumBoxWidth + 3 * columnGap, sizeHint().height()};
}

void PedigreeCoverageView::paintEvent(QPaintEvent*)
{
    const kit::Theme& theme = kit::Theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = this->width() - 2;
    const qreal boxWidth = (width - 3 * columnGap) / 4;

    // Grandparents on top, parents in the middle, the person below; each box above its child's half.
    const auto boxRect = [&](PersonCoverage::Box box) {
        qreal x = 0, y = 0, w = boxWidth;
        switch (box) {
        case PersonCoverage::fathersFather: x = 0; break;
        case PersonCoverage::fathersMother: x = boxWidth + columnGap; break;
        case PersonCoverage::mothersFather: x = 2 * (boxWidth + columnGap); break;
        case PersonCoverage::mothersMother: x = 3 * (boxWidth + columnGap); break;
        case PersonCoverage::father:
            x = (boxWidth + columnGap) / 2;
            y = boxHeight + rowGap;
            break;
        case PersonCoverage::mother:
            x = 2.5 * (boxWidth + columnGap);
            y = boxHeight + rowGap;
            break;
        case PersonCoverage::self:
            x = 1.5 * (boxWidth + columnGap);
            y = 2 * (boxHeight + rowGap);
            break;
        }
        return QRectF(1 + x, 1 + y, w, boxHeight);
    };

    // Lines from each child up to its parents.
    painter.setPen(QPen(theme.separator(), 1.5));
    const auto joinUp = [&](PersonCoverage::Box child, PersonCoverage::Box left, PersonCoverage::Box right) {
        const QRectF c = boxRect(child), l = boxRect(left), r = boxRect(right);
        const qreal middle = c.top() - rowGap / 2.0;
        painter.drawLine(QPointF(c.center().x(), c.top()), QPointF(c.center().x(), middle));
        painter.drawLine(QPointF(l.center().x(), middle), QPointF(r.center().x(), middle));
        painter.drawLine(QPointF(l.center().x(), middle), QPointF(l.center().x(), l.bottom()));
        painter.drawLine(QPointF(r.center().x(), middle), QPointF(r.center().x(), r.bottom()));
    };
    joinUp(PersonCoverage::self, PersonCoverage::father, PersonCoverage::mother);
    joinUp(PersonCoverage::father, PersonCoverage::fathersFather, PersonCoverage::fathersMother);
    joinUp(PersonCoverage::mother, PersonCoverage::mothersFather, PersonCoverage::mothersMother);

    painter.setFont(theme.font(kit::TextStyle::callout));
    for (int i = 0; i < PersonCoverage::boxCount; ++i) {
        const auto box = PersonCoverage::Box(i);
        const QRectF rect = boxRect(box);
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        painter.fillPath(path, theme.controlBackground());
        const bool y = m_coverage.coversY(box, m_sex);
        const bool mt = m_coverage.coversMt(box);
        if (y || mt) {
            // The person may carry both lines: the box is then split, Y on the left.
            const auto tinted = [&](kit::Tint tint) {
                QColor colour = theme.tint(tint);
                colour.setAlphaF(fillOpacity);
                return colour;
            };
            if (y && mt) {
                painter.save();
                painter.setClipRect(QRectF(rect.left(), rect.top(), rect.width() / 2, rect.height()));
                painter.fillPath(path, tinted(kit::Tint::blue));
                painter.setClipRect(QRectF(rect.center().x(), rect.top(), rect.width() / 2, rect.height()));
                painter.fillPath(path, tinted(kit::Tint::pink));
                painter.restore();
            } else {
                painter.fillPath(path, tinted(y ? kit::Tint::blue : kit::Tint::pink));
            }
        }
        if (m_coverage.coversAutosomal(box))
            painter.setPen(QPen(theme.tint(kit::Tint::green), frameWidth));
        else
            painter.setPen(QPen(theme.separator(), 1));
        painter.drawPath(path);
        painter.setPen(theme.text());
        // Two lines at most: "Grandfather" over "(paternal)" where the box is narrow.
        painter.drawText(rect.adjusted(6, 2, -6, -2), Qt::AlignCenter | Qt::TextWordWrap, boxLabel(box));
    }
}

} // namespace sorvid
