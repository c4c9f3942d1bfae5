#pragma once
// The gallery's check for cut-off text: it walks the widgets below a shown window and names every text
// that does not fit the room its widget gives it, every widget that sticks out of the part of its parent
// that can be seen, every pair of laid-out neighbours that lie on top of each other, and every view that
// has to scroll sideways.
//
// A text that a widget shortens on purpose passes: it shows "…" where it was cut and carries the whole
// text as its tool tip (for a table cell or a header section, as its tool-tip data).

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QWidget;

namespace sorvid::gallery {

/// A fault that is known and not yet mended: on the pages whose name is page (or starts with it, when
/// page ends in "*"), every fault whose line contains text.
struct KnownFault {
    QString page;
    QString text;
};

/// Reads a file of known faults: one a line, the page and the text apart by a tab; "#" starts a comment
/// line, and empty lines are skipped. nullopt when the file cannot be read or a line has no tab.
std::optional<std::vector<KnownFault>> readKnownFaults(const QString& path);

/// Whether fault, found on page, is one of known.
bool isKnown(const std::vector<KnownFault>& known, const QString& page, const QString& fault);

/// One line for each fault found below window, in the order of the widget tree; empty when everything
/// fits. Hidden widgets are not looked at. Sizes are in the window's logical pixels.
QStringList clippedTexts(QWidget* window);

/// Whether shown is text shortened with "…" whose whole form is tip; tip may be a plain-text tool tip in
/// "<qt>" form. Both parts on either side of the "…" must be where they belong in the whole text.
bool elidedOnPurpose(const QString& shown, const QString& tip);

} // namespace sorvid::gallery
