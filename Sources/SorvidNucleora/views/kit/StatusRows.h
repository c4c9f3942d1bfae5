#pragma once
// The two status lines that cards show in place of a result: work under way (a small indeterminate bar
// beside a secondary text) and a failure (the orange warning triangle beside the message, in orange). Both
// take ready texts; a message comes from a file or an engine and is shown as plain text.

#include "views/kit/Theme.h"

#include <QString>
#include <QWidget>

namespace sorvid::kit {

class Label;

/// The bar's width in points: small, beside its text.
constexpr int busyBarWidth = 80;

/// A row of a small indeterminate bar and text in the secondary colour; the text names the bar for screen
/// readers. label() finds the text for callers that translate it again.
QWidget* busyRow(const QString& text, TextStyle style = TextStyle::callout);

/// A row of the warning triangle and text, both orange; the text wraps.
QWidget* warningRow(const QString& text, TextStyle style = TextStyle::body);

/// The text label of a row made above.
Label* rowLabel(QWidget* row);

} // namespace sorvid::kit
