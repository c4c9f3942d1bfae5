#include "views/kit/Cards.h"

#include "engine/content/Localization.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <string>

namespace sorvid::kit {

namespace {
constexpr int cardPadding = 18;
constexpr int tilePadding = 10;
constexpr int explainPadding = 12;
constexpr qreal valueMinimumScale = 0.7;
} // namespace

RoundedPanel::RoundedPanel(QWidget* parent)
    : QWidget(parent)
{
    connect(&Theme::current(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void RoundedPanel::setFill(std::function<QColor()> fill)
{
    m_fill = std::move(fill);
    update();
}

void RoundedPanel::setStroke(std::function<QColor()> stroke)
{
    m_stroke = std::move(stroke);
    update();
}

void RoundedPanel::setRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void RoundedPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(r, m_radius, m_radius);
    if (m_fill)
        painter.fillPath(path, m_fill());
    if (m_stroke) {
        painter.setPen(QPen(m_stroke(), 1));
        painter.drawPath(path);
    }
}

CardBox::CardBox(const QString& title, const QString& symbol, Tint tint, QWidget* content, QWidget* parent)
    : RoundedPanel(parent)
    , m_symbol(symbol)
    , m_tint(tint)
    , m_icon(new QLabel)
    , m_title(new Label(title, TextStyle::title3))
{
    setFill([] { return Theme::current().controlBackground(); });
    setStroke([] { return Theme::current().separator(); });
    setRadius(12);
    // A long title wraps rather than widening the card past a narrow window.
    m_title->bold()->wrap();
    m_header = hbox({m_icon, grow(m_title)}, 8);
    m_column = vbox({m_header}, 12, margins(cardPadding));
    setLayout(m_column);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    refreshIcon();
    connect(&Theme::current(), &Theme::changed, this, [this] { refreshIcon(); });
    setContent(content);
}

void CardBox::refreshIcon()
{
    const int size = QFontMetrics(Theme::current().font(TextStyle::title3)).height();
    m_icon->setPixmap(iconPixmap(m_symbol, Theme::current().tint(m_tint), size, devicePixelRatioF()));
}

QString CardBox::title() const
{
    return m_title->text();
}

void CardBox::setTitle(const QString& title)
{
    m_title->setText(title);
}

void CardBox::setContent(QWidget* content)
{
    if (m_content) {
        m_column->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    if (m_content)
        m_column->addWidget(m_content);
}

void CardBox::setAccessory(QWidget* accessory)
{
    if (m_accessory) {
        m_header->removeWidget(m_accessory);
        m_accessory->deleteLater();
    }
    m_accessory = accessory;
    if (m_accessory)
        m_header->addWidget(m_accessory);
}

StatTile::StatTile(const QString& label, const QString& value, const std::optional<QString>& help, QWidget* parent)
    : RoundedPanel(parent)
    , m_label(new Label(label, TextStyle::footnote))
    , m_value(new Label(value, TextStyle::title3))
{
    setFill([] { return Theme::current().window(); });
    setStroke([] {
        QColor c = Theme::current().text();
        c.setAlphaF(0.1f);
        return c;
    });
    setRadius(8);
    m_label->secondary()->bold()->wrap();
    m_value->bold()->selectable()->wrap();
    // Taller than its content only beside a taller tile; the room then goes below the value. Its texts
    // wrap, so it may be as tall as they need at its width: a cap at their one-line height would cut them.
    setLayout(vbox({m_label, m_value, stretch()}, 4, margins(tilePadding)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    setHelp(help);
}

void StatTile::fillRowHeight()
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->addStretch(1);
}

void StatTile::setLabel(const QString& label)
{
    m_label->setText(label);
}

void StatTile::setValue(const QString& value)
{
    m_value->setText(value);
    fitValue();
}

void StatTile::setHelp(const std::optional<QString>& help)
{
    setPlainToolTip(this, help.value_or(QString()));
}

void StatTile::resizeEvent(QResizeEvent* event)
{
    RoundedPanel::resizeEvent(event);
    fitValue();
}

void StatTile::fitValue()
{
    // A long value first takes two lines, then shrinks down to 0.7 of its size before the label elides it.
    QFont f = Theme::current().font(TextStyle::title3);
    f.setBold(true);
    const int available = std::max(1, width() - 2 * tilePadding);
    const double full = f.pointSizeF();
    for (double scale = 1.0; scale >= valueMinimumScale - 1e-9; scale -= 0.05) {
        f.setPointSizeF(full * scale);
        const QRect needed =
            QFontMetrics(f).boundingRect(QRect(0, 0, available, 10000), Qt::TextWordWrap, m_value->text());
        if (needed.height() <= 2 * QFontMetrics(f).lineSpacing() && needed.width() <= available)
            break;
    }
    m_value->setFont(f);
}

TagChip::TagChip(const QString& text, Tint tint, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_tint(tint)
    , m_label(new QLabel(this))
{
    // The code is text a person copies (into a search, a forum post): it can be selected with the mouse
    // and copied, while Tab passes the chip by.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_label->setText(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
    const auto restyle = [this] {
        setFont(Theme::current().monospaced(TextStyle::caption));
        m_label->setFont(font());
        QPalette colours = m_label->palette();
        colours.setColor(QPalette::WindowText,
                         m_tint == Tint::secondary ? Theme::current().text() : Theme::current().tint(m_tint));
        m_label->setPalette(colours);
        updateGeometry();
        update();
    };
    restyle();
    connect(&Theme::current(), &Theme::changed, this, restyle);
}

void TagChip::setText(const QString& text)
{
    m_text = text;
    m_label->setText(text);
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize TagChip::sizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(m_text) + 14, fm.height() + 6};
}

void TagChip::resizeEvent(QResizeEvent*)
{
    m_label->setGeometry(rect());
}

void TagChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = Theme::current().tint(m_tint);
    fill.setAlphaF(0.14f);
    const QRectF r = rect();
    QPainterPath path;
    path.addRoundedRect(r, r.height() / 2, r.height() / 2);
    painter.fillPath(path, fill);
}

ExplainBox::ExplainBox(const QString& text, QWidget* parent)
    : RoundedPanel(parent)
    , m_text(new Label(text, TextStyle::callout))
    , m_bulb(new QLabel)
{
    setFill([] {
        QColor c = Theme::current().tint(Tint::yellow);
        c.setAlphaF(0.08f);
        return c;
    });
    setRadius(8);
    m_text->wrap()->selectable();
    auto refreshBulb = [this] {
        const int size = QFontMetrics(Theme::current().font(TextStyle::callout)).height();
        m_bulb->setPixmap(iconPixmap(QStringLiteral("lightbulb.fill"), Theme::current().tint(Tint::yellow), size,
                                     devicePixelRatioF()));
    };
    refreshBulb();
    connect(&Theme::current(), &Theme::changed, this, refreshBulb);
    setLayout(hbox({aligned(m_bulb, Qt::AlignTop), grow(m_text)}, 10, margins(explainPadding)));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ExplainBox::setText(const QString& text)
{
    m_text->setText(text);
}

CardBox* translatedCard(std::string_view titleKey, const QString& symbol, Tint tint, QWidget* content)
{
    auto* box = new CardBox(QString(), symbol, tint, content);
    onLanguageChanged(box, [box, key = std::string(titleKey)] {
        box->setTitle(t(key));
        box->setAccessibleName(t(key));
    });
    return box;
}

} // namespace sorvid::kit
