#include "views/content/HelpView.h"

#include "engine/content/HelpContent.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Buttons.h"
#include "views/kit/Cards.h"
#include "views/kit/FocusRing.h"
#include "views/kit/Form.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QPushButton>
#include <QScrollArea>

namespace sorvid {

namespace {

constexpr int headerPadding = 20;
constexpr int sectionSpacing = 18;
constexpr int cardPadding = 14;

QLabel* symbol(const QString& name, kit::TextStyle style, QColor (*color)())
{
    auto* label = new QLabel;
    const auto refresh = [label, name, style, color] {
        const int size = QFontMetrics(kit::Theme::current().font(style)).height();
        label->setPixmap(kit::iconPixmap(name, color(), size, label->devicePixelRatioF()));
    };
    refresh();
    QObject::connect(&kit::Theme::current(), &kit::Theme::changed, label, refresh);
    return label;
}

QColor accent()
{
    return kit::Theme::current().accent();
}

} // namespace

QWidget* helpSectionCard(const HelpContent::Section& section)
{
    auto* title = new kit::Label(section.title, kit::TextStyle::headline);
    title->wrap();
    auto* body = new kit::Label(section.body, kit::TextStyle::body);
    body->wrap()->selectable();
    auto* card = new kit::RoundedPanel;
    card->setFill([] { return kit::Theme::current().controlBackground(); });
    card->setStroke([] { return kit::Theme::current().separator(); });
    card->setRadius(10);
    card->setLayout(kit::vbox(
        {kit::row(
             {kit::aligned(symbol(section.icon, kit::TextStyle::headline, accent), Qt::AlignTop), kit::grow(title)}, 8),
         body},
        6, kit::margins(cardPadding)));
    card->setAccessibleName(section.title);
    return card;
}

namespace {

QScrollArea* scrolling(QWidget* list)
{
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    // Tab stops at the text so that the page keys scroll it; frameless, it shows the stop by a ring.
    new kit::FocusRing(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    return scroll;
}

QStringList titlesOf(QVBoxLayout* sections)
{
    QStringList titles;
    for (int i = 0; i < sections->count(); ++i)
        if (QWidget* card = sections->itemAt(i)->widget())
            titles << card->accessibleName();
    return titles;
}

} // namespace

ChromosomeMapHelpPanel::ChromosomeMapHelpPanel(QWidget* parent)
    : QWidget(parent)
    , m_sections(kit::vbox({}, 12, kit::margins(18)))
{
    setFixedSize(560, 620);
    auto* list = new QWidget;
    list->setLayout(m_sections);
    setLayout(kit::vbox({kit::grow(scrolling(list))}, 0));
    kit::onLanguageChanged(this, [this] {
        kit::clearLayout(m_sections);
        for (const auto& section : HelpContent::chromosomeMapSections(Localization::shared().language()))
            m_sections->addWidget(helpSectionCard(section));
        m_sections->addStretch();
    });
}

QStringList ChromosomeMapHelpPanel::sectionTitles() const
{
    return titlesOf(m_sections);
}

HelpView::HelpView(QWidget* parent)
    : QWidget(parent)
    , m_ok(new QPushButton)
    , m_sections(kit::vbox({}, sectionSpacing, kit::margins(headerPadding)))
{
    auto* title = kit::translated("help.title", kit::TextStyle::title2);
    title->bold();
    kit::prominent(m_ok);
    kit::setDefaultAction(m_ok);
    kit::onLanguageChanged(m_ok, [this] { kit::setButtonText(m_ok, t("ok")); });
    connect(m_ok, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });

    auto* list = new QWidget;
    list->setLayout(m_sections);
    auto* scroll = scrolling(list);

    setLayout(kit::vbox(
        {kit::row({symbol(QStringLiteral("book.closed.fill"), kit::TextStyle::title2, accent), kit::grow(title), m_ok},
                  8, kit::margins(headerPadding)),
         kit::divider(), kit::grow(scroll)},
        0));
    setAutoFillBackground(true);
    kit::onLanguageChanged(this, [this] { showSections(); });
}

void HelpView::showSections()
{
    kit::clearLayout(m_sections);
    for (const HelpContent::Section& section : HelpContent::sections(Localization::shared().language()))
        m_sections->addWidget(helpSectionCard(section));
    m_sections->addStretch();
}

QStringList HelpView::sectionTitles() const
{
    return titlesOf(m_sections);
}

} // namespace sorvid
