// The widget kit on one sheet: every card, tile, chip and hint as the views use them.

#include "Gallery.h"
#include "platform/text/Format.h"
#include "views/kit/Cards.h"
#include "views/kit/Controls.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Layout.h"

#include <QPushButton>

namespace sorvid::gallery {

static QWidget* kitSheet(const Context&)
{
    using namespace kit;
    auto* tiles = new AdaptiveGrid(140, 10);
    tiles->setWidgets({new StatTile(QStringLiteral("Shared DNA"), decimalNumber(3412.6, 1) + QStringLiteral(" cM"),
                                    QStringLiteral("Sum of all shared segments")),
                       new StatTile(QStringLiteral("Longest segment"), decimalNumber(281.3, 1) + QStringLiteral(" cM")),
                       new StatTile(QStringLiteral("Segments"), QStringLiteral("23")),
                       new StatTile(QStringLiteral("Markers compared"), groupedNumber(612004))});
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(6, 6, chips);
    int i = 0;
    for (Tint tint : {Tint::blue, Tint::green, Tint::orange, Tint::red, Tint::purple, Tint::teal, Tint::secondary})
        flow->addWidget(new TagChip(QStringLiteral("R-M269 %1").arg(++i), tint));
    auto* segments = new SegmentedControl;
    segments->setSegments({QStringLiteral("Overview"), QStringLiteral("Segments"), QStringLiteral("X")});
    auto* card =
        new CardBox(QStringLiteral("Parent and child"), QStringLiteral("person.3.fill"), Tint::blue,
                    column({segments, tiles, chips,
                            new ExplainBox(QStringLiteral("A parent and a child share one of their two copies of "
                                                          "every chromosome along its whole length."))}));
    auto* second = new CardBox(QStringLiteral("Card without content"), QStringLiteral("lightbulb.fill"), Tint::yellow);
    auto* sheet = column({card, second, stretch()}, 16, margins(20));
    sheet->setAutoFillBackground(true);
    return sheet;
}

SORVID_GALLERY_PAGE("kit", 760, 560, kitSheet);

} // namespace sorvid::gallery
