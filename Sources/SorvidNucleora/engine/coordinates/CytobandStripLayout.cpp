#include "engine/coordinates/CytobandStripLayout.h"

#include "platform/text/Numbers.h"

#include <algorithm>

namespace sorvid {

namespace {

/// Opacity of a centromere band, and the floor and range of the shading of the others.
constexpr double centromereOpacity = 0.55;
constexpr double shadingFloor = 0.08;
constexpr double shadingRange = 0.55;
constexpr double gvarDensity = 0.6;

} // namespace

double cytobandStainDensity(const QString& stain)
{
    if (stain == QLatin1String("gvar") || stain == QLatin1String("stalk"))
        return gvarDensity;
    if (stain.startsWith(QLatin1String("gpos")) && stain.size() > 4) {
        const QByteArray digits = stain.mid(4).toLatin1();
        if (const auto value = parseUnsigned(std::string_view(digits.constData(), std::size_t(digits.size()))))
            return double(*value) / 100.0;
    }
    return 0.0;
}

std::vector<CytobandStripItem> layoutCytobandStrip(const std::vector<CytobandMap::Band>& bands, double width,
                                                   double length, bool showNames)
{
    std::vector<CytobandStripItem> items;
    if (!(length > 0))
        return items;
    items.reserve(bands.size());
    for (const auto& band : bands) {
        CytobandStripItem item;
        item.x = width * double(band.start) / length;
        item.width = std::max(width * double(band.end - band.start) / length, minimumBandWidth);
        item.centromere = band.stain == QLatin1String("acen");
        item.opacity =
            item.centromere ? centromereOpacity : cytobandStainDensity(band.stain) * shadingRange + shadingFloor;
        item.toolTip = item.centromere ? band.name + QStringLiteral(" · centromere") : band.name;
        item.showsName = showNames && item.width > bandNameMinimumWidth;
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace sorvid
