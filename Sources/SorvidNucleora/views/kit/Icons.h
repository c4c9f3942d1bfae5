#pragma once
// Icons by symbol name ("lightbulb.fill", "person.3"), drawn from the embedded bootstrap icons through the
// table Resources/icons/symbols.tsv, in the colour asked for, so that they follow the theme.

#include "views/kit/Theme.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <functional>

class QLabel;

namespace sorvid::kit {

/// The icon of a symbol in a colour; an empty icon for a symbol the table does not know.
QIcon icon(const QString& symbol, const QColor& color);
/// The icon in the theme's primary text colour, with a disabled state in the tertiary colour.
QIcon icon(const QString& symbol);
QPixmap iconPixmap(const QString& symbol, const QColor& color, int size, qreal devicePixelRatio = 1.0);

/// One of the application's drawn images (Resources/images/<name>.svg: "logo", "flag-de"…) fitted into
/// size, its aspect kept and centred; a null pixmap for an unknown name.
QPixmap imagePixmap(const QString& name, QSize size, qreal devicePixelRatio = 1.0);

/// A label that shows the symbol at size points in color(), repainted when the theme changes.
QLabel* symbolLabel(const QString& symbol, std::function<QColor()> color, int size = 16);
/// The same, as tall as a line of text in style (a window title's symbol beside its title).
QLabel* symbolLabel(const QString& symbol, std::function<QColor()> color, TextStyle style);
/// Whether the table knows the symbol; for the tests.
bool hasSymbol(const QString& symbol);

} // namespace sorvid::kit
