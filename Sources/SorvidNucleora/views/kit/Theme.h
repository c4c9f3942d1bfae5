#pragma once
// One Theme for the whole application: the palette in light and dark, the text styles, and the tints
// that cards and chips use. Views ask the theme and never write colours or fonts of their own; when the
// theme changes (system change, or the gallery choosing one), changed() fires and painted widgets repaint.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>

namespace sorvid::kit {

enum class TextStyle { largeTitle, title, title2, title3, headline, body, callout, subheadline, footnote, caption };

enum class Tint { blue, green, orange, red, purple, teal, yellow, pink, indigo, brown, gray, secondary };

/// Room between a push button's symbol and its label, in pixels. The style's own 4 px let the symbols,
/// which fill their square, all but touch the first letter.
constexpr int buttonIconGap = 7;

class Theme : public QObject {
    Q_OBJECT
public:
    enum class Mode { system, light, dark };

    static Theme& current();

    /// Applies the palette and the application font to the running QApplication.
    void apply(Mode mode);
    Mode mode() const { return m_mode; }
    bool isDark() const { return m_dark; }

    QColor window() const; ///< the window background
    QColor controlBackground() const; ///< cards and lists
    QColor text() const; ///< the primary text colour
    QColor secondaryText() const;
    QColor tertiaryText() const;
    QColor separator() const; ///< hairlines: the primary colour at low opacity
    QColor accent() const;
    QColor tint(Tint tint) const;

    QFont font(TextStyle style) const;
    QFont monospaced(TextStyle style) const;

    /// Points to pixels at the screen's logical resolution (1 pt = 1 px at 96 dpi scaling 1).
    static int spacing(int points) { return points; }

Q_SIGNALS:
    void changed();

private:
    Theme() = default;
    Mode m_mode = Mode::system;
    bool m_dark = false;
};

} // namespace sorvid::kit
