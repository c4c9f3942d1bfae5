#include "views/update/UpdateSheet.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "state/update/UpdateController.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Buttons.h"
#include "views/kit/Layout.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"

#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>

namespace sorvid {

namespace {

constexpr int padding = 24;
constexpr int spacing = 16;
constexpr int noteSpacing = 8;
constexpr int spinnerHeight = 8;

} // namespace

UpdateSheet::UpdateSheet(UpdateController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_status((new kit::Label({}, kit::TextStyle::body))->wrap()->secondary()->selectable())
    , m_failure(kit::warningRow({}))
    , m_headline(new kit::Label({}, kit::TextStyle::headline))
    , m_notes((new kit::Label({}, kit::TextStyle::caption))->wrap()->selectable())
    , m_verified(kit::translated("verifiedDetail", kit::TextStyle::caption))
    , m_hint(kit::translated("checkUpdates", kit::TextStyle::body))
    , m_feed((new kit::Label({}, kit::TextStyle::footnote))->secondary()->selectable())
    , m_later(kit::button({}))
    , m_install(kit::translatedButton("downloadInstall", {}, kit::ButtonKind::prominent))
    , m_checkAgain(kit::translatedButton("checkAgain"))
    , m_ok(kit::translatedButton("ok", {}, kit::ButtonKind::prominent))
    , m_spinner(new QProgressBar)
    , m_availableGroup(nullptr)
    , m_currentGroup(nullptr)
    , m_availableButtons(nullptr)
    , m_currentButtons(nullptr)
{
    auto* heading = kit::translated("updates", kit::TextStyle::title2);
    heading->bold();
    m_headline->wrap();
    m_verified->wrap()->secondary();
    m_hint->wrap()->secondary();
    m_feed->setObjectName(QStringLiteral("updateFeedAddress"));
    kit::rowLabel(m_failure)->setObjectName(QStringLiteral("updateFailure"));
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedWidth(kit::busyBarWidth);
    m_spinner->setMaximumHeight(spinnerHeight);
    kit::setDefaultAction(m_ok);

    m_availableGroup = kit::column({m_headline, m_notes, m_verified}, noteSpacing);
    m_currentGroup = kit::column({m_hint, m_feed}, noteSpacing);
    m_availableButtons = kit::row({kit::stretch(), m_later, m_install});
    m_currentButtons = kit::row({kit::stretch(), m_checkAgain, m_ok});
    // Release notes may be long: they scroll, and the buttons stay in view below them.
    auto* content = kit::column({heading, m_status, m_failure, m_availableGroup, m_currentGroup,
                                 kit::aligned(m_spinner, Qt::AlignLeft), kit::stretch()},
                                spacing);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab reaches the notes themselves, whose caret shows where the keys go: from there the page keys
    // scroll them and the arrows select. The scroll area around them would be a stop that shows nothing.
    m_notes->setFocusPolicy(Qt::StrongFocus);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    setLayout(kit::vbox({kit::grow(scroll), m_availableButtons, m_currentButtons}, spacing, kit::margins(padding)));
    setAutoFillBackground(true);

    connect(m_later, &QPushButton::clicked, this, [this] {
        m_controller.cancel();
        kit::closeWindow(this);
    });
    connect(m_install, &QPushButton::clicked, this, [this] { m_controller.install(); });
    connect(m_checkAgain, &QPushButton::clicked, this, [this] { m_controller.check(false); });
    connect(m_ok, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    connect(&m_controller, &UpdateController::changed, this, &UpdateSheet::refresh);
    kit::onLanguageChanged(this, [this] { refresh(); });
}

void UpdateSheet::refresh()
{
    const auto& message = m_controller.message();
    const bool failed = message && m_controller.failed();
    m_status->setVisible(message && !failed);
    m_failure->setVisible(failed);
    if (message) {
        m_status->setText(*message);
        kit::rowLabel(m_failure)->setText(*message);
    }

    const auto& update = m_controller.available();
    const bool preparing = m_controller.isPreparing();
    m_availableGroup->setVisible(update.has_value());
    m_availableButtons->setVisible(update.has_value());
    m_currentGroup->setVisible(!update);
    m_currentButtons->setVisible(!update);
    if (update) {
        m_headline->setText(formatText(t("versionAvailable"), {update->version}));
        m_notes->setVisible(update->releaseNotes.has_value());
        m_notes->setText(update->releaseNotes.value_or(QString()));
    }
    kit::setButtonText(m_later, t(preparing ? "cancel" : "later"));
    m_install->setEnabled(!preparing);

    // Without a feed there is nothing to check again: the window says so, and only OK is offered.
    m_hint->setVisible(!message);
    m_checkAgain->setVisible(m_controller.configured());
    const QString feed = m_controller.feedURL();
    m_feed->setText(feed);
    m_feed->setVisible(!feed.isEmpty());
    m_checkAgain->setEnabled(!m_controller.isChecking());

    const bool busy = preparing || m_controller.isChecking();
    m_spinner->setVisible(busy);
    m_spinner->setAccessibleName(message.value_or(t("update.checking")));
}

} // namespace sorvid
