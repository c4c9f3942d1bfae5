#pragma once
// The status lines that cards show in place of a result: work under way (a small indeterminate bar beside a
// secondary text) and a failure (the orange warning triangle beside the message, in orange); and a tinted
// notice beside a result. All take ready texts; a message comes from a file or an engine and is shown as
// plain text.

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

/// A warning row for a failure description, shown and kept in the window's language.
QWidget* failureRow(const QString& description, TextStyle style = TextStyle::body);

/// A row of a symbol and text, both in tint; the text wraps. For hints such as "an update is available".
QWidget* noticeRow(const QString& symbol, Tint tint, const QString& text, TextStyle style = TextStyle::caption);

/// The text label of a row made above.
Label* rowLabel(QWidget* row);

} // namespace sorvid::kit
