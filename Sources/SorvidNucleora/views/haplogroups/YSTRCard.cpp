#include "views/haplogroups/YSTRCard.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "platform/folders/AppFolders.h"
#include "state/haplogroups/YSTRRules.h"
#include "views/haplogroups/STRMarkerGrid.h"
#include "views/kit/Layout.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"

#include <QVBoxLayout>

namespace sorvid {

using namespace kit;

YSTRCard::YSTRCard(const DNAFileSummary& file, QWidget* parent)
    : CardBox({}, QStringLiteral("number.square.fill"), Tint::orange, nullptr, parent)
    , m_file(file)
    , m_shownRun([this] { return toQString(m_file.url); }, [this] { read(); })
    , m_stateSlot(vbox({}, 0))
    , m_explain(new ExplainBox({}))
{
    auto* stateHost = new QWidget;
    stateHost->setLayout(m_stateSlot);
    setContent(column({stateHost, m_explain}, 12));
    onLanguageChanged(this, [this] {
        setTitle(t("ystr.title"));
        m_explain->setText(t("ystr.explain"));
        showState();
    });
}

void YSTRCard::showEvent(QShowEvent* event)
{
    CardBox::showEvent(event);
    m_shownRun.shown();
}

void YSTRCard::setFile(const DNAFileSummary& file)
{
    const bool otherPath = file.url != m_file.url;
    m_file = file;
    if (otherPath)
        m_shownRun.rerun();
}

std::optional<QString> YSTRCard::message() const
{
    if (m_error)
        return localizedFailure(*m_error);
    if (m_readEmpty)
        return t("ystr.none");
    return std::nullopt;
}

void YSTRCard::read()
{
    m_shownRun.begin();
    const std::filesystem::path table = m_file.url;
    m_task.start([table](const Progress&) { return YSTRParser::parse(table); },
                 [this](const Outcome<std::vector<YSTRProfile>>& outcome) {
                     if (outcome.ok()) {
                         m_profiles = outcome.value();
                         m_error.reset();
                         m_readEmpty = m_profiles.empty();
                     } else {
                         m_error = outcome.failure().message;
                     }
                     showState();
                 });
}

void YSTRCard::showState()
{
    clearLayout(m_stateSlot);
    m_panel = nullptr;
    m_count = nullptr;
    m_grid = nullptr;
    m_messageRow = nullptr;
    if (const auto text = message()) {
        m_messageRow = warningRow(*text);
        m_stateSlot->addWidget(m_messageRow);
        return;
    }
    if (m_profiles.empty())
        return;
    const YSTRProfile& first = m_profiles.front();
    m_panel = new TagChip(first.panelName(), Tint::orange);
    m_count = (new Label(YSTRRules::countLine(m_profiles, tCounted("ystr.count", double(m_profiles.size()))),
                         TextStyle::callout))
                  ->secondary();
    m_grid = new STRMarkerGrid(first.markers);
    m_grid->setAccessibleName(t("ystr.title"));
    m_stateSlot->addWidget(column({row({m_panel, grow(m_count)}, 10), m_grid}, 12));
}

} // namespace sorvid
