#include "views/content/GlossaryViews.h"

#include "views/kit/Controls.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

namespace sorvid {

namespace {

constexpr int cardWidth = 300;
constexpr int cardInset = 14;
constexpr int chipHorizontalInset = 6;
constexpr int chipVerticalInset = 2;
constexpr double chipFillOpacity = 0.08;

std::optional<QString> textIn(const std::map<AppLanguage, QString>& texts, AppLanguage language)
{
    if (auto it = texts.find(language); it != texts.end())
        return it->second;
    if (auto it = texts.find(AppLanguage::en); it != texts.end())
        return it->second;
    return std::nullopt;
}

/// Opens the card of term below anchor, or closes the open one.
void toggleCardOf(QPointer<kit::Popover>& popover, QWidget* anchor, const QString& term)
{
    if (popover && popover->isVisible()) {
        popover->close();
        return;
    }
    popover = new kit::Popover(new GlossaryCard(term), anchor);
    popover->showBeside(anchor);
}

} // namespace

QString glossaryTitle(const Glossary::Entry* entry, const QString& term, AppLanguage language)
{
    if (!entry)
        return term;
    return textIn(entry->title, language).value_or(term);
}

QString glossaryExplanation(const Glossary::Entry* entry, AppLanguage language)
{
    if (!entry)
        return {};
    return textIn(entry->text, language).value_or(QString());
}

GlossaryCard::GlossaryCard(const QString& term, QWidget* parent)
    : QWidget(parent)
    , m_title(new kit::Label({}, kit::TextStyle::headline))
    , m_text(new kit::Label({}, kit::TextStyle::callout))
{
    m_title->wrap();
    m_text->wrap()->selectable();
    setLayout(kit::vbox({m_title, m_text}, 6, kit::margins(cardInset)));
    setFixedWidth(cardWidth);
    const Glossary::Entry* entry = Glossary::entry(term);
    kit::onLanguageChanged(this, [this, entry, term] {
        const AppLanguage language = Localization::shared().language();
        m_title->setText(glossaryTitle(entry, term, language));
        m_text->setText(glossaryExplanation(entry, language));
        // Fixed width, so the height follows the wrapped texts; the explanation is never cut.
        setFixedHeight(layout()->totalHeightForWidth(cardWidth));
        if (QWidget* frame = window(); frame != this)
            frame->adjustSize();
    });
}

QString GlossaryCard::title() const
{
    return m_title->text();
}

QString GlossaryCard::explanation() const
{
    return m_text->text();
}

GlossaryButton::GlossaryButton(const QString& term, QWidget* parent)
    : QToolButton(parent)
    , m_term(term)
{
    const Glossary::Entry* entry = Glossary::entry(term);
    if (!entry) {
        // Nothing to explain: no button and no room taken.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setFixedSize(0, 0);
        QWidget::setVisible(false);
        return;
    }
    setAutoRaise(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    const auto refreshIcon = [this] {
        const int size = QFontMetrics(kit::Theme::current().font(kit::TextStyle::caption)).height() + 2;
        setIcon(kit::icon(QStringLiteral("questionmark.circle"), kit::Theme::current().secondaryText()));
        setIconSize(QSize(size, size));
    };
    refreshIcon();
    connect(&kit::Theme::current(), &kit::Theme::changed, this, refreshIcon);
    kit::onLanguageChanged(this, [this, entry] {
        const AppLanguage language = Localization::shared().language();
        kit::setPlainToolTip(this, glossaryExplanation(entry, language));
        setAccessibleName(glossaryTitle(entry, m_term, language));
    });
    connect(this, &QToolButton::clicked, this, &GlossaryButton::toggleCard);
}

GlossaryCard* GlossaryButton::card() const
{
    return m_popover ? m_popover->findChild<GlossaryCard*>() : nullptr;
}

void GlossaryButton::toggleCard()
{
    toggleCardOf(m_popover, this, m_term);
}

GlossaryChip::GlossaryChip(const QString& term, QWidget* parent)
    : QAbstractButton(parent)
    , m_term(term)
{
    const Glossary::Entry* entry = Glossary::entry(term);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!entry) {
        setFixedSize(0, 0);
        QWidget::setVisible(false);
        return;
    }
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(kit::Theme::current().font(kit::TextStyle::caption));
    connect(&kit::Theme::current(), &kit::Theme::changed, this, [this] {
        setFont(kit::Theme::current().font(kit::TextStyle::caption));
        updateGeometry();
    });
    kit::onLanguageChanged(this, [this, entry] {
        const QString title = glossaryTitle(entry, m_term, Localization::shared().language());
        setText(title);
        setAccessibleName(title);
        updateGeometry();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, &GlossaryChip::toggleCard);
}

GlossaryCard* GlossaryChip::card() const
{
    return m_popover ? m_popover->findChild<GlossaryCard*>() : nullptr;
}

void GlossaryChip::toggleCard()
{
    toggleCardOf(m_popover, this, m_term);
}

QSize GlossaryChip::sizeHint() const
{
    if (text().isEmpty())
        return {0, 0};
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text()) + 2 * chipHorizontalInset, fm.height() + 2 * chipVerticalInset + 1};
}

void GlossaryChip::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void GlossaryChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const kit::Theme& theme = kit::Theme::current();
    QColor fill = theme.accent();
    const bool ring = hasFocus() && m_keyboardFocus;
    fill.setAlphaF(float(ring || underMouse() ? chipFillOpacity * 2 : chipFillOpacity));
    const QRectF r = rect();
    QPainterPath capsule;
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    painter.fillPath(capsule, fill);
    if (ring) {
        painter.setPen(QPen(theme.accent(), 1.2));
        painter.drawPath(capsule);
    }
    const QFontMetrics fm(font());
    painter.setFont(font());
    painter.setPen(theme.text());
    const QRect textRect =
        rect().adjusted(chipHorizontalInset, chipVerticalInset, -chipHorizontalInset, -chipVerticalInset);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());
    // A dotted underline in the text's own colour marks a term that explains itself.
    const int baseline = textRect.top() + (textRect.height() - fm.height()) / 2 + fm.ascent() + 2;
    QPen dots(theme.text(), 1, Qt::DotLine);
    painter.setPen(dots);
    const int left = textRect.left() + (textRect.width() - fm.horizontalAdvance(text())) / 2;
    painter.drawLine(QPointF(left, baseline + 0.5), QPointF(left + fm.horizontalAdvance(text()), baseline + 0.5));
}

GlossaryStrip::GlossaryStrip(const QStringList& terms, QWidget* parent)
    : QWidget(parent)
{
    auto* flow = new kit::FlowLayout(6, 6, this);
    QLabel* icon = kit::symbolLabel(
        QStringLiteral("character.book.closed"), [] { return kit::Theme::current().secondaryText(); },
        kit::TextStyle::caption);
    auto* label = kit::translated("glossary.terms", kit::TextStyle::caption);
    label->bold()->secondary();
    flow->addWidget(kit::row({icon, label}, 4));
    for (const QString& term : terms)
        if (Glossary::entry(term))
            flow->addWidget(new GlossaryChip(term));
}

QList<GlossaryChip*> GlossaryStrip::chips() const
{
    return findChildren<GlossaryChip*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace sorvid
