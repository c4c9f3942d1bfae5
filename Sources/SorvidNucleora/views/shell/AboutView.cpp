#include "views/shell/AboutView.h"

#include "engine/content/Localization.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Buttons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/shell/AppVersion.h"
#include "views/shell/Branding.h"

#include <QGraphicsDropShadowEffect>
#include <QPushButton>

namespace sorvid {

namespace {

constexpr int logoSize = 220;
constexpr int padding = 26;
constexpr int spacing = 12;

/// The logo with its soft shadow; decoration only, so screen readers pass it by for the name below it.
QWidget* logo()
{
    auto* logo = new SorvidLogo(logoSize);
    auto* shadow = new QGraphicsDropShadowEffect(logo);
    shadow->setColor(QColor(0, 0, 0, int(0.18 * 255)));
    shadow->setBlurRadius(10 * 2); // Qt's radius spreads half as far as the platform's blur radius
    shadow->setOffset(0, 4);
    logo->setGraphicsEffect(shadow);
    return logo;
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
        kit::setButtonText(m_ok, t("ok"));
    });

    const auto centred = [](QWidget* w) { return kit::aligned(w, Qt::AlignHCenter); };
    setLayout(kit::vbox(
        {centred(logo()), centred(name), centred(version), subtitle, description, kit::stretch(), centred(m_ok)},
        spacing, kit::margins(padding)));
    setAutoFillBackground(true);
}

} // namespace sorvid
