#pragma once
// Counts what a person sees of a focus ring: the pixels of the accent colour along the left and right edges
// of a frameless area, where the kit's ring is drawn while the area has the keyboard.

#include "views/kit/Theme.h"

#include <QImage>
#include <QWidget>

namespace sorvid::test {

/// The pixels of the accent colour in the columns one pixel inside the left and right edges of area,
/// leaving out the rounded corners.
inline int accentOnEdges(QWidget* area)
{
    const QImage image = area->grab().toImage();
    const QColor accent = kit::Theme::current().accent();
    int count = 0;
    for (int y = 8; y < image.height() - 8; ++y)
        for (int x : {1, image.width() - 2})
            if (QColor(image.pixel(x, y)) == accent)
                ++count;
    return count;
}

} // namespace sorvid::test
