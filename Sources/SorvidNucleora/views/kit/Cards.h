#pragma once
// The common card, figure, tag and hint widgets of all views. They take ready, already translated texts
// and hold no state of their own; a view that follows the language sets their texts again.
//
//   CardBox     a titled card: symbol and title over the caller's content, on the control background
//   StatTile    one labelled figure, digits aligned, with an optional help tool tip
//   TagChip     one short code as a coloured capsule that never wraps; its text can be selected and copied
//   ExplainBox  one plain-language hint with a bulb, on a faint yellow background

#include "views/kit/Text.h"
#include "views/kit/Theme.h"

#include <QBoxLayout>
#include <QWidget>

#include <optional>

namespace sorvid::kit {

/// A panel that paints a rounded rectangle; the base of the cards.
class RoundedPanel : public QWidget {
    Q_OBJECT
public:
    explicit RoundedPanel(QWidget* parent = nullptr);
    void setFill(std::function<QColor()> fill);
    void setStroke(std::function<QColor()> stroke);
    void setRadius(qreal radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QColor()> m_fill;
    std::function<QColor()> m_stroke;
    qreal m_radius = 12;
};

class CardBox : public RoundedPanel {
    Q_OBJECT
public:
    CardBox(const QString& title, const QString& symbol, Tint tint, QWidget* content = nullptr,
            QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    Tint tint() const { return m_tint; }
    /// Replaces the content (the old one is deleted).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    /// A widget at the trailing end of the header row (a button, a chip).
    void setAccessory(QWidget* accessory);

private:
    void refreshIcon();
    QString m_symbol;
    Tint m_tint;
    QLabel* m_icon;
    Label* m_title;
    QWidget* m_content = nullptr;
    QWidget* m_accessory = nullptr;
    QHBoxLayout* m_header;
    QVBoxLayout* m_column;
};

/// A card whose title, and accessible name, is the text of titleKey and follows the language.
CardBox* translatedCard(std::string_view titleKey, const QString& symbol, Tint tint, QWidget* content);

class StatTile : public RoundedPanel {
    Q_OBJECT
public:
    StatTile(const QString& label, const QString& value, const std::optional<QString>& help = std::nullopt,
             QWidget* parent = nullptr);
    void setLabel(const QString& label);
    void setValue(const QString& value);
    void setHelp(const std::optional<QString>& help);
    QString value() const { return m_value->text(); }
    /// Lets the tile take the height of its row in a grid, its texts kept at the top, so that a row of
    /// tiles stays even when one value takes two lines. Call once.
    void fillRowHeight();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitValue();
    Label* m_label;
    Label* m_value;
};

class TagChip : public QWidget {
    Q_OBJECT
public:
    TagChip(const QString& text, Tint tint, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }
    Tint tint() const { return m_tint; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    /// The selectable text inside the capsule.
    QLabel* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_text;
    Tint m_tint;
    QLabel* m_label;
};

class ExplainBox : public RoundedPanel {
    Q_OBJECT
public:
    explicit ExplainBox(const QString& text, QWidget* parent = nullptr);
    void setText(const QString& text);

private:
    Label* m_text;
    QLabel* m_bulb;
};

} // namespace sorvid::kit
