#include "views/haplogroups/YHaplogroupResultView.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "state/haplogroups/YResultRules.h"
#include "views/kit/Cards.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Layout.h"
#include "views/kit/LineageView.h"
#include "views/kit/Text.h"

#include <QVBoxLayout>

namespace sorvid {

using namespace kit;

YHaplogroupResultView::YHaplogroupResultView(const YHaplogroupResult& result, QWidget* parent)
    : QWidget(parent)
    , m_result(result)
    , m_mainGroup(new TagChip({}, Tint::orange))
    , m_source(new TagChip({}, Tint::secondary))
    , m_matched((new Label({}, TextStyle::callout))->secondary()->wrap())
    , m_lineageTitle((new Label({}, TextStyle::subheadline))->bold())
    , m_lineage(new LineageView(result.lineage(), true))
{
    auto* name = (new Label(result.haplogroup, TextStyle::largeTitle))->bold()->selectable();
    name->setObjectName(QStringLiteral("haplogroup"));
    // The name and its main group wrap in a narrow pane; the tree's label keeps the trailing edge.
    auto* named = new QWidget;
    auto* flow = new FlowLayout(14, 4, named);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(name);
    flow->addWidget(m_mainGroup);
    auto* header = row({grow(named), aligned(m_source, Qt::AlignVCenter)}, 14);
    auto* layout = vbox({header, m_matched}, 10);
    if (result.formed) {
        m_ages = (new Label({}, TextStyle::callout))->wrap();
        layout->addWidget(m_ages);
    }
    layout->addWidget(m_lineageTitle);
    layout->addWidget(m_lineage);
    if (!result.isOnYFullTree()) {
        m_backboneNote = (new Label({}, TextStyle::caption))->secondary()->wrap();
        layout->addWidget(m_backboneNote);
    }
    setLayout(layout);
    onLanguageChanged(this, [this] { retranslate(); });
}

void YHaplogroupResultView::retranslate()
{
    m_mainGroup->setText(formatText(t("hg.y.mainGroup"), {m_result.mainGroup()}));
    m_source->setText(t(YResultRules::sourceKey(m_result)));
    m_matched->setText(YResultRules::matchedLine(m_result, t("hg.y.matched")));
    if (m_ages)
        m_ages->setText(YResultRules::agesLine(m_result, t("hg.y.ages")).value_or(QString()));
    m_lineageTitle->setText(t("hg.lineage"));
    m_lineage->setAccessibleDescription(t("hg.lineage"));
    if (m_backboneNote)
        m_backboneNote->setText(t("hg.y.backboneNote"));
}

} // namespace sorvid
