#include "views/content/FileGuideView.h"

#include "engine/content/GuideContent.h"
#include "engine/intake/FileScanner.h"
#include "platform/settings/Settings.h"
#include "views/kit/Cards.h"
#include "views/kit/Disclosure.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <algorithm>

namespace sorvid {

namespace {

constexpr int guidePadding = 18;
constexpr int iconColumnWidth = 26;
constexpr float fillOpacity = 0.06f;
constexpr float strokeOpacity = 0.25f;

QLabel* symbolLabel(const QString& symbol, kit::TextStyle style)
{
    auto* label = new QLabel;
    const auto refresh = [label, symbol, style] {
        const int size = QFontMetrics(kit::Theme::current().font(style)).height();
        label->setPixmap(kit::iconPixmap(symbol, kit::Theme::current().accent(), size, label->devicePixelRatioF()));
    };
    refresh();
    QObject::connect(&kit::Theme::current(), &kit::Theme::changed, label, refresh);
    return label;
}

QWidget* header()
{
    auto* title = kit::translated("guide.title", kit::TextStyle::title3);
    title->bold();
    auto* subtitle = new kit::Label({}, kit::TextStyle::callout);
    subtitle->secondary()->wrap();
    subtitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    kit::onLanguageChanged(subtitle, [subtitle] { subtitle->setText(QStringLiteral("· ") + t("guide.subtitle")); });
    return kit::row(
        {symbolLabel(QStringLiteral("graduationcap.fill"), kit::TextStyle::title3), title, kit::grow(subtitle)}, 8);
}

} // namespace

FileGuideView::FileGuideView(const DNAFileSummary& file, QWidget* parent)
    : QWidget(parent)
    , m_file(file)
    , m_topic(GuideTopic::topic(file))
    , m_group(new kit::DisclosureGroup(header(), new QWidget))
{
    auto* panel = new kit::RoundedPanel;
    panel->setFill([] {
        QColor c = kit::Theme::current().accent();
        c.setAlphaF(fillOpacity);
        return c;
    });
    panel->setStroke([] {
        QColor c = kit::Theme::current().accent();
        c.setAlphaF(strokeOpacity);
        return c;
    });
    panel->setRadius(12);
    panel->setLayout(kit::vbox({m_group}, 0, kit::margins(guidePadding)));
    setLayout(kit::vbox({panel}, 0));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);

    Settings& settings = Settings::shared();
    m_group->setExpanded(settings.flag(showGuideKey, showGuideDefault));
    connect(m_group, &kit::DisclosureGroup::toggled, this,
            [&settings](bool expanded) { settings.setValue(showGuideKey, expanded); });
    connect(&settings, &Settings::changed, this, [this, &settings](const QString& key) {
        if (key == showGuideKey)
            m_group->setExpanded(settings.flag(showGuideKey, showGuideDefault));
    });
    kit::onLanguageChanged(this, [this] {
        m_group->setContent(answers());
        m_group->toggle()->setAccessibleName(t("guide.title"));
    });
}

bool FileGuideView::isExpanded() const
{
    return m_group->isExpanded();
}

QStringList FileGuideView::answerTexts() const
{
    const AppLanguage language = Localization::shared().language();
    // An archive listed by itself has no content: the answers of its kind would offer a load that cannot
    // work. It gets one answer, saying what the file list says of it and what the person can do.
    if (const std::optional<QString> reason = FileScanner::archiveReason(m_file, language))
        return {*reason + QLatin1Char('\n') + t(m_file.explanationKey)};
    return GuideContent::answers(m_topic, language);
}

QWidget* FileGuideView::answers() const
{
    const QStringList texts = answerTexts();
    auto* list = new QWidget;
    auto* rows = kit::vbox({}, 12, QMargins(0, 10, 0, 0));
    list->setLayout(rows);
    const int last = int(GuideContent::questionKeys.size()) - 1;
    for (int i = 0; i < texts.size(); ++i) {
        // A longer list than the six questions repeats the last question and symbol.
        const int at = std::min(i, last);
        auto* icon = symbolLabel(QString::fromLatin1(GuideContent::questionIcons[std::size_t(at)].data()),
                                 kit::TextStyle::title3);
        icon->setFixedWidth(iconColumnWidth);
        icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        auto* question = new kit::Label(t(GuideContent::questionKeys[std::size_t(at)]), kit::TextStyle::headline);
        question->wrap();
        auto* answer = new kit::Label(texts[i], kit::TextStyle::body);
        answer->wrap()->selectable();
        kit::addItems(
            rows, {kit::row({kit::aligned(icon, Qt::AlignTop), kit::grow(kit::column({question, answer}, 4))}, 12)});
    }
    return list;
}

} // namespace sorvid
