#pragma once
// The row of four flags in the main toolbar that switches the language of every text at once. The tile of
// the current language is tinted and framed in the accent colour. Each tile is named by the language's own
// name (the same in every interface language), found by the object name "language-<code>", and reports
// itself checked while its language is current.

#include "engine/content/Localization.h"

#include <QAbstractButton>
#include <QWidget>

namespace sorvid {

/// The language's own name: "Deutsch", "English", "Français", "Nederlands".
QString languageName(AppLanguage language);

/// One tile: the flag of a language.
class LanguageTile : public QAbstractButton {
    Q_OBJECT
public:
    explicit LanguageTile(AppLanguage language, QWidget* parent = nullptr);
    AppLanguage language() const { return m_language; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    AppLanguage m_language;
    bool m_keyboardFocus = false; ///< the focus ring shows only when the keyboard brought the focus
};

class LanguageSelector : public QWidget {
    Q_OBJECT
public:
    explicit LanguageSelector(QWidget* parent = nullptr);
    LanguageTile* tile(AppLanguage language) const;
};

} // namespace sorvid
