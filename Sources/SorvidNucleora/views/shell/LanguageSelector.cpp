#include "views/shell/LanguageSelector.h"

#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

namespace sorvid {

namespace {

constexpr QSize tileSize(34, 30);
constexpr QSize flagSize(24, 16);
constexpr qreal cornerRadius = 6;
constexpr qreal borderWidth = 1.5;
constexpr float selectedFillOpacity = 0.18f;
constexpr int tileSpacing = 3;

} // namespace

QString languageName(AppLanguage language)
{
    switch (language) {
    case AppLanguage::de: return QStringLiteral("Deutsch");
    case AppLanguage::en: return QStringLiteral("English");
    case AppLanguage::fr: return QStringLiteral("Fran\u00e7ais");
    case AppLanguage::nl: return QStringLiteral("Nederlands");
    }
    return {};
}

LanguageTile::LanguageTile(AppLanguage language, QWidget* parent)
    : QAbstractButton(parent)
    , m_language(language)
{
    setCheckable(true);
    setAutoExclusive(false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(tileSize);
    setObjectName(QStringLiteral("language-") + rawValue(language));
    setAccessibleName(languageName(language));
    kit::setPlainToolTip(this, languageName(language));
    connect(this, &QAbstractButton::clicked, this, [this] {
        Localization::shared().setLanguage(m_language);
        // The tile shows the current language, not the click.
        setChecked(Localization::shared().language() == m_language);
    });
    connect(&kit::Theme::current(), &kit::Theme::changed, this, qOverload<>(&QWidget::update));
}

QSize LanguageTile::sizeHint() const
{
    return tileSize;
}

void LanguageTile::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void LanguageTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const kit::Theme& theme = kit::Theme::current();
    const QRectF r = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    QPainterPath tile;
    tile.addRoundedRect(r, cornerRadius, cornerRadius);
    if (isChecked()) {
        QColor fill = theme.accent();
        fill.setAlphaF(selectedFillOpacity);
        painter.fillPath(tile, fill);
        painter.setPen(QPen(theme.accent(), borderWidth));
        painter.drawPath(tile);
    } else if (underMouse()) {
        painter.fillPath(tile, theme.separator());
    }
    if (hasFocus() && m_keyboardFocus) {
        painter.setPen(QPen(theme.accent(), 1, Qt::DotLine));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius + 1, cornerRadius + 1);
    }
    const QPixmap flag =
        kit::imagePixmap(QStringLiteral("flag-") + rawValue(m_language), flagSize, devicePixelRatioF());
    const QPointF at((width() - flagSize.width()) / 2.0, (height() - flagSize.height()) / 2.0);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(at, QSizeF(flagSize)), 2, 2);
    painter.setClipPath(clip);
    painter.drawPixmap(at, flag);
    painter.setClipping(false);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.drawPath(clip);
}

LanguageSelector::LanguageSelector(QWidget* parent)
    : QWidget(parent)
{
    auto* tiles = kit::hbox({}, tileSpacing);
    for (AppLanguage language : allAppLanguages)
        tiles->addWidget(new LanguageTile(language));
    setLayout(tiles);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    kit::onLanguageChanged(this, [this] {
        setAccessibleName(t("language"));
        const AppLanguage current = Localization::shared().language();
        for (LanguageTile* each : findChildren<LanguageTile*>())
            each->setChecked(each->language() == current);
    });
}

LanguageTile* LanguageSelector::tile(AppLanguage language) const
{
    return findChild<LanguageTile*>(QStringLiteral("language-") + rawValue(language));
}

} // namespace sorvid
