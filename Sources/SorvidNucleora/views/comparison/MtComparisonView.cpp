#include "views/comparison/MtComparisonView.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "views/kit/Cards.h"
#include "views/kit/Controls.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QVBoxLayout>

namespace sorvid {

using namespace kit;

namespace {

constexpr int figureColumnWidth = 160;
constexpr int figureSpacing = 10;
constexpr int chipSpacing = 6;

QWidget* haplogroupColumn(int fileNumber, const QString& name)
{
    return column({(new Label(formatText(t("compare.fileN"), {std::int64_t(fileNumber)}), TextStyle::caption))->bold(),
                   (new Label(name, TextStyle::title))->bold()->selectable()},
                  4);
}

QWidget* chips(const std::vector<std::string>& mutations, Tint tint)
{
    auto* host = new QWidget;
    auto* flow = new FlowLayout(chipSpacing, chipSpacing, host);
    flow->setContentsMargins(0, 0, 0, 0);
    QStringList names;
    for (const std::string& mutation : mutations) {
        names << QString::fromStdString(mutation);
        flow->addWidget(new TagChip(names.back(), tint));
    }
    host->setAccessibleName(names.join(QStringLiteral(", ")));
    return host;
}

} // namespace

MtComparisonView::MtComparisonView(MtComparison result, QWidget* parent)
    : QWidget(parent)
    , m_result(std::move(result))
    , m_column(vbox({}, 0))
{
    setLayout(m_column);
    onLanguageChanged(this, [this] { rebuild(); });
}

std::string_view MtComparisonView::distanceNoteKey(std::int64_t geneticDistance)
{
    if (geneticDistance <= 0)
        return "cmp.mt.gd0";
    return geneticDistance < farDistance ? "cmp.mt.gdClose" : "cmp.mt.gdFar";
}

void MtComparisonView::rebuild()
{
    clearLayout(m_column);
    auto* figures = new AdaptiveGrid(figureColumnWidth, figureSpacing);
    auto* distance =
        new StatTile(t("cmp.mt.distance"), QString::number(m_result.geneticDistance), t("cmp.mt.distance.help"));
    auto* shared = new StatTile(t("cmp.mt.shared"), QString::number(m_result.shared.size()));
    distance->fillRowHeight();
    shared->fillRowHeight();
    figures->setWidgets({distance, shared});

    auto* content =
        vbox({row({aligned(haplogroupColumn(1, m_result.haplogroupA.best.name), Qt::AlignTop),
                   aligned(haplogroupColumn(2, m_result.haplogroupB.best.name), Qt::AlignTop), stretch()},
                  24),
              figures, (new Label(t(distanceNoteKey(m_result.geneticDistance)), TextStyle::callout))->wrap()},
             12);
    const auto onlyIn = [&](int fileNumber, const std::vector<std::string>& mutations, Tint tint) {
        if (mutations.empty())
            return;
        content->addWidget(
            (new Label(formatText(t("cmp.mt.onlyN"), {std::int64_t(fileNumber)}), TextStyle::subheadline))->bold());
        content->addWidget(chips(mutations, tint));
    };
    onlyIn(1, m_result.onlyA, Tint::blue);
    onlyIn(2, m_result.onlyB, Tint::green);

    auto* host = new QWidget;
    host->setLayout(content);
    m_card = new CardBox(t("compare.result"), QStringLiteral("circle.hexagongrid.circle"), Tint::blue, host);
    m_column->addWidget(m_card);
}

} // namespace sorvid
