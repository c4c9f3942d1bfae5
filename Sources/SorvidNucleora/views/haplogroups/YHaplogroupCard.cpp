#include "views/haplogroups/YHaplogroupCard.h"

#include "engine/content/Localization.h"
#include "engine/haplogroups/YTreeStore.h"
#include "platform/folders/AppFolders.h"
#include "state/haplogroups/YTreeStatus.h"
#include "views/haplogroups/YHaplogroupResultView.h"
#include "views/haplogroups/YTreeControls.h"
#include "views/kit/Layout.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"

#include <QVBoxLayout>

namespace sorvid {

using namespace kit;

YHaplogroupCard::YHaplogroupCard(const DNAFileSummary& file, QWidget* parent)
    : YHaplogroupCard(file, YTreeStatus::shared(), parent)
{
}

YHaplogroupCard::YHaplogroupCard(const DNAFileSummary& file, YTreeStatus& status, QWidget* parent)
    : CardBox({}, QStringLiteral("arrow.down.right.and.arrow.up.left.circle.fill"), Tint::orange, nullptr, parent)
    , m_file(file)
    , m_status(status)
    , m_stateSlot(vbox({}, 0))
    , m_controls(new YTreeControls(status))
    , m_explain(new ExplainBox({}))
{
    auto* stateHost = new QWidget;
    stateHost->setLayout(m_stateSlot);
    setContent(column({stateHost, m_controls, m_explain}, 12));
    onLanguageChanged(this, [this] {
        setTitle(t("hg.y.title"));
        m_explain->setText(t("hg.y.explain"));
        showState();
    });
    connect(&m_status, &YTreeStatus::changed, this, [this] { runIfKeyChanged(); });
}

void YHaplogroupCard::showEvent(QShowEvent* event)
{
    CardBox::showEvent(event);
    if (!m_started) {
        m_started = true;
        run();
    }
}

void YHaplogroupCard::setFile(const DNAFileSummary& file)
{
    const bool otherPath = file.url != m_file.url;
    m_file = file;
    if (otherPath && m_started)
        run();
}

QString YHaplogroupCard::runKey() const
{
    return toQString(m_file.url) + QLatin1Char('#') + QString::number(m_status.revision());
}

void YHaplogroupCard::runIfKeyChanged()
{
    if (m_started && runKey() != m_key)
        run();
}

void YHaplogroupCard::run()
{
    m_key = runKey();
    m_running = true;
    m_error.reset();
    showState();
    const std::filesystem::path list = m_file.url;
    m_task.start(
        [list](const Progress&) -> std::optional<YHaplogroupResult> {
            const QSet<QString> derived = YHaplogroupClassifier::derivedSNPNames(list);
            // A damaged installed tree throws here and is shown as the card's error.
            const std::optional<YTree> installed = YTreeStore::shared().detailedTree();
            return YHaplogroupClassifier::classify(derived, installed ? *installed : YTree::backbone());
        },
        [this](const Outcome<std::optional<YHaplogroupResult>>& outcome) {
            m_running = false;
            if (outcome.ok())
                m_result = outcome.value();
            else
                m_error = outcome.failure().message;
            showState();
        });
}

void YHaplogroupCard::showState()
{
    clearLayout(m_stateSlot);
    m_resultView = nullptr;
    m_statePart = nullptr;
    // Before its first run the card has found nothing yet, so it says nothing.
    if (!m_started)
        return;
    if (m_running)
        m_statePart = busyRow(t("hg.running"));
    else if (m_error)
        m_statePart = warningRow(*m_error);
    else if (!m_result)
        m_statePart = (new Label(t("hg.y.noResult")))->secondary()->wrap();
    else
        m_statePart = m_resultView = new YHaplogroupResultView(*m_result);
    m_stateSlot->addWidget(m_statePart);
}

} // namespace sorvid
