#include "views/comparison/XComparisonCard.h"

#include "engine/comparison/XInheritance.h"
#include "engine/content/Localization.h"
#include "views/comparison/ComparisonPieces.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

namespace sorvid {

using namespace kit;
using namespace ComparisonPieces;

XComparisonCard::XComparisonCard(AutosomalComparison result, QWidget* parent)
    : CardBox({}, QStringLiteral("x.square"), Tint::blue, nullptr, parent)
    , m_result(std::move(result))
{
    setObjectName(QStringLiteral("xComparisonCard"));
    onLanguageChanged(this, [this] { rebuild(); });
}

const char* XComparisonCard::pathKey(InferredSex a, InferredSex b)
{
    return xPathKey(a, b);
}

QString XComparisonCard::sexKey(InferredSex sex)
{
    return QStringLiteral("sex.") + rawValue(sex);
}

QStringList XComparisonCard::figures(const AutosomalComparison& result)
{
    return {fixed("%.0f cM", totalCM(result.xSegments)), QString::number(result.xSegments.size()),
            grouped(result.xOverlap),
            t(sexKey(result.sexA).toStdString()) + QStringLiteral(" · ") + t(sexKey(result.sexB).toStdString())};
}

void XComparisonCard::rebuild()
{
    setTitle(t("x.title"));
    auto* content = column({}, 12);
    auto* layout = static_cast<QVBoxLayout*>(content->layout());
    if (m_result.xOverlap < minimumMarkers) {
        layout->addWidget((new Label(t("x.tooFew"), TextStyle::callout))->secondary()->wrap());
    } else {
        const QStringList values = figures(m_result);
        layout->addWidget(
            tileGrid({tile(t("x.sharedCM"), values[0]), tile(t("cmp.segments"), values[1]),
                      tile(t("x.markers"), values[2]), tile(t("x.sexes"), values[3], t("x.sexes.help"))}));
        if (!m_result.xSegments.empty()) {
            std::vector<std::vector<Cell>> rows;
            for (const IBDSegment* segment : byLength(m_result.xSegments))
                rows.push_back({{grouped(segment->start)},
                                {grouped(segment->end)},
                                {grouped(segment->snps)},
                                {fixed("%.1f", segment->centiMorgan), true}});
            layout->addWidget(
                segmentGrid({t("cmp.start"), t("cmp.end"), QStringLiteral("SNPs"), QStringLiteral("cM")}, {}, rows));
        }
        layout->addWidget((new Label(t(pathKey(m_result.sexA, m_result.sexB)), TextStyle::callout))->wrap());
    }
    layout->addWidget((new Label(t("x.explain"), TextStyle::caption))->secondary()->wrap());
    setContent(content);
}

} // namespace sorvid
