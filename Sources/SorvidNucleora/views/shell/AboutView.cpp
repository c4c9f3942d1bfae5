#include "views/shell/AboutView.h"

#include "engine/content/Localization.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Buttons.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/shell/AppVersion.h"

#include <QGraphicsDropShadowEffect>
#include <QPushButton>

namespace sorvid {

namespace {

constexpr int logoSize = 220;
constexpr int padding = 26;
constexpr int spacing = 12;

QLabel* logo()
{
    auto* label = new QLabel;
    label->setPixmap(kit::imagePixmap(QStringLiteral("logo"), QSize(logoSize, logoSize), label->devicePixelRatioF()));
    label->setFixedSize(logoSize, logoSize);
    auto* shadow = new QGraphicsDropShadowEffect(label);
    shadow->setColor(QColor(0, 0, 0, int(0.18 * 255)));
    shadow->setBlurRadius(10 * 2); // Qt's radius spreads half as far as the platform's blur radius
    shadow->setOffset(0, 4);
    label->setGraphicsEffect(shadow);
    label->setAccessibleName(QStringLiteral("Sorvid Nucleora"));
    return label;
}

} // namespace

AboutView::AboutView(QWidget* parent)
    : QWidget(parent)
    , m_ok(new QPushButton)
{
    auto* name = new kit::Label(QStringLiteral("Sorvid Nucleora"), kit::TextStyle::title);
    name->bold();
    auto* version = new kit::Label({}, kit::TextStyle::caption);
    version->monospaced()->secondary();
    version->setObjectName(QStringLiteral("aboutVersion"));
    auto* subtitle = kit::translated("app.subtitle", kit::TextStyle::body);
    subtitle->wrap();
    subtitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* description = kit::translated("aboutDescription", kit::TextStyle::caption);
    description->wrap()->secondary();
    kit::prominent(m_ok);
    kit::setDefaultAction(m_ok);
    connect(m_ok, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::onLanguageChanged(this, [this, version] {
        version->setText(t("version") + QLatin1Char(' ') + versionAndBuild());
        kit::setLiteralText(m_ok, t("ok"));
    });

    const auto centred = [](QWidget* w) { return kit::aligned(w, Qt::AlignHCenter); };
    setLayout(kit::vbox(
        {centred(logo()), centred(name), centred(version), subtitle, description, kit::stretch(), centred(m_ok)},
        spacing, kit::margins(padding)));
    setAutoFillBackground(true);
}

} // namespace sorvid
