#pragma once
// Labels that show plain text and follow the language. Names come from files, so nothing a label, a tool
// tip or a button shows is ever read as HTML or as a mnemonic.

#include "views/kit/Theme.h"

#include <QLabel>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>

class QAbstractButton;

namespace sorvid::kit {

/// A label that shows its text as plain text in a text style; wraps when asked.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& text = {}, TextStyle style = TextStyle::body, QWidget* parent = nullptr);

    Label* wrap(bool on = true);
    Label* secondary();
    Label* tinted(Tint tint);
    Label* selectable();
    Label* bold();
    Label* monospaced();
    Label* elide(Qt::TextElideMode mode);

    void setText(const QString& text);
    QString text() const { return m_text; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void applyFont();
    QString m_text;
    TextStyle m_style;
    bool m_bold = false;
    bool m_monospaced = false;
    Qt::TextElideMode m_elide = Qt::ElideNone;
    std::optional<Tint> m_tint;
    bool m_secondary = false;
};

/// A label whose text is the translation of key, kept current across language changes.
Label* translated(std::string_view key, TextStyle style = TextStyle::body);

/// Runs apply now and again after every change of language, for as long as owner lives.
void onLanguageChanged(QObject* owner, std::function<void()> apply);

/// Sets a tool tip that shows text literally.
void setPlainToolTip(QWidget* widget, const QString& text);
/// The tool tip text that shows text literally, for models that give Qt::ToolTipRole; empty stays empty.
QString plainToolTipText(const QString& text);

/// For painted widgets whose tool tip depends on the point: answers a tool-tip event with tipAt's plain
/// text (hiding the tip where it is empty) and returns true; returns false for every other event.
bool answerToolTip(QWidget* widget, QEvent* event, const std::function<QString(QPoint)>& tipAt);
/// Button text that shows text literally (an "&" is no mnemonic).
QString literalButtonText(const QString& text);
void setLiteralText(QAbstractButton* button, const QString& text);

} // namespace sorvid::kit
