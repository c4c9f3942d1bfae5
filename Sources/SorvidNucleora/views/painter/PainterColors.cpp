#include "views/painter/PainterColors.h"

#include "engine/content/Localization.h"
#include "views/kit/Theme.h"

#include <array>

namespace sorvid::PainterColors {

QColor palette(std::int64_t colorIndex)
{
    static constexpr std::array<QRgb, ChromosomePainter::paletteSize> light{0x007aff, 0xff3b30, 0x28b446, 0xff9500,
                                                                            0xaf52de, 0x30a2c0, 0xff2d55, 0xa2845e,
                                                                            0x5856d6, 0x00bcb2, 0xe6b800, 0x32ade6};
    static constexpr std::array<QRgb, ChromosomePainter::paletteSize> dark{0x0a84ff, 0xff453a, 0x30d158, 0xff9f0a,
                                                                           0xbf5af2, 0x40c8e0, 0xff375f, 0xac8e68,
                                                                           0x5e5ce6, 0x63e6e2, 0xffd60a, 0x64d2ff};
    const auto slot = std::size_t(ChromosomePainter::paletteSlot(colorIndex));
    return QColor::fromRgb(kit::Theme::current().isDark() ? dark[slot] : light[slot]);
}

QColor unassigned()
{
    return kit::Theme::current().isDark() ? QColor(0x98, 0x98, 0x9d) : QColor(0x8e, 0x8e, 0x93);
}

QColor emptyTrack(ParentalSide side)
{
    // Opacities of the text colour: a side's lane, then the lane of no known side.
    constexpr std::pair<float, float> light{0.11f, 0.09f};
    constexpr std::pair<float, float> dark{0.14f, 0.10f};
    const auto& theme = kit::Theme::current();
    const auto [sideStrength, openStrength] = theme.isDark() ? dark : light;
    QColor track = theme.text();
    track.setAlphaF(side == ParentalSide::unknown ? openStrength : sideStrength);
    return track;
}

QColor of(const PaintedSegment& segment, const AncestorIndex& ancestors)
{
    const PaintedAncestor* ancestor = ancestors.ancestorOf(segment);
    return ancestor ? palette(ancestor->colorIndex) : unassigned();
}

QColor of(const PaintedSegment& segment, const ChromosomeMapDocument& document)
{
    return of(segment, AncestorIndex(document));
}

QString chromosomeLabel(std::int64_t chromosome)
{
    return chromosome == 23 ? QStringLiteral("X") : QString::number(chromosome);
}

QString sideLabel(ParentalSide side)
{
    return Localization::t((QStringLiteral("painter.side.") + rawValue(side)).toStdString());
}

} // namespace sorvid::PainterColors
