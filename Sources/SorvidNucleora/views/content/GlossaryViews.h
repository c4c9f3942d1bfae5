#pragma once
// The glossary in the interface: a small question-mark button beside a term, an underlined chip with the
// term's title, and a strip of chips. Each opens the same card (title and explanation of the term in the
// current language) in a popover below itself; pressing again or clicking elsewhere closes it. A term
// that the glossary does not know shows nothing and takes no space.

#include "engine/content/Glossary.h"
#include "views/kit/Controls.h"

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

namespace sorvid::kit {
class Label;
}

namespace sorvid {

/// The texts a glossary view shows for term in language: the entry's text in language, else in English;
/// the title falls back to the term as given, the explanation to an empty text.
QString glossaryTitle(const Glossary::Entry* entry, const QString& term, AppLanguage language);
QString glossaryExplanation(const Glossary::Entry* entry, AppLanguage language);

/// The content of the popover: title over explanation, 300 points wide, following the language.
class GlossaryCard : public QWidget {
    Q_OBJECT
public:
    explicit GlossaryCard(const QString& term, QWidget* parent = nullptr);
    QString title() const;
    QString explanation() const;

private:
    kit::Label* m_title;
    kit::Label* m_text;
};

class GlossaryButton : public QToolButton {
    Q_OBJECT
public:
    explicit GlossaryButton(const QString& term, QWidget* parent = nullptr);
    /// True while the card is open.
    bool isShowing() const { return m_popover && m_popover->isVisible(); }
    GlossaryCard* card() const;

private:
    void toggleCard();
    QString m_term;
    QPointer<kit::Popover> m_popover;
};

class GlossaryChip : public QAbstractButton {
    Q_OBJECT
public:
    explicit GlossaryChip(const QString& term, QWidget* parent = nullptr);
    QString term() const { return m_term; }
    bool isShowing() const { return m_popover && m_popover->isVisible(); }
    GlossaryCard* card() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void toggleCard();
    QString m_term;
    QPointer<kit::Popover> m_popover;
    bool m_keyboardFocus = false; ///< the focus ring shows only when the keyboard brought the focus
};

/// "Terms:" and one chip per term, wrapping like words.
class GlossaryStrip : public QWidget {
    Q_OBJECT
public:
    explicit GlossaryStrip(const QStringList& terms, QWidget* parent = nullptr);
    QList<GlossaryChip*> chips() const;
};

} // namespace sorvid
