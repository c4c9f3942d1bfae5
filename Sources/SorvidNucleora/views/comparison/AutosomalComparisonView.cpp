#include "views/comparison/AutosomalComparisonView.h"

#include "engine/content/Localization.h"
#include "engine/coordinates/CytobandMap.h"
#include "engine/coordinates/CytobandStore.h"
#include "platform/text/Format.h"
#include "views/comparison/ChromosomeBrowser.h"
#include "views/comparison/ComparisonPieces.h"
#include "views/comparison/XComparisonCard.h"
#include "views/kit/Cards.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QVBoxLayout>

#include <algorithm>

namespace sorvid {

using namespace kit;
using namespace ComparisonPieces;

namespace {

constexpr int viewSpacing = 16;
constexpr int legendSpacing = 16;
const QString enDash = QStringLiteral("\u2013");

QString buildName(GenomeBuild build)
{
    return build == GenomeBuild::grch38 ? QStringLiteral("GRCh38") : QStringLiteral("GRCh37");
}

QWidget* legendEntry(const QString& text, Tint tint)
{
    auto* swatch = symbolLabel(
        QStringLiteral("square.fill"), [tint] { return Theme::current().tint(tint); }, 11);
    return row({swatch, new Label(text, TextStyle::caption)}, 4);
}

} // namespace

AutosomalComparisonView::AutosomalComparisonView(AutosomalComparison result, QWidget* parent)
    : QWidget(parent)
    , m_result(std::move(result))
    , m_bands(CytobandStore::shared().map(m_result.build.value_or(GenomeBuild::grch37)))
    , m_column(vbox({}, viewSpacing))
{
    setObjectName(QStringLiteral("autosomalComparisonView"));
    setLayout(m_column);
    onLanguageChanged(this, [this] { rebuild(); });
}

QStringList AutosomalComparisonView::figures(const AutosomalComparison& r)
{
    const double shared = totalCM(r.halfIdentical);
    const double share = r.comparableCM > 0 ? shared / r.comparableCM * 100.0 : 0.0;
    const double concordance = r.overlap >= 1 ? double(r.ibs2) / double(r.overlap) * 100.0 : 0.0;
    return {fixed("%.0f cM", shared),
            fixed("%.1f %%", share),
            QString::number(r.halfIdentical.size()),
            fixed("%.1f cM", r.largestCM()),
            fixed("%.0f cM", totalCM(r.fullyIdentical)),
            grouped(r.overlap),
            fixed("%.2f %%", concordance),
            grouped(r.ibs0)};
}

QStringList AutosomalComparisonView::noteKeys(const AutosomalComparison& r)
{
    QStringList keys;
    if (r.matchedBy == MarkerPairing::name)
        keys << QStringLiteral("cmp.matchedByName");
    if (r.matchedBy == MarkerPairing::liftover)
        keys << QStringLiteral("cmp.matchedByLiftover");
    if (!r.geneticMapUsed)
        keys << QStringLiteral("cmp.cmApproximate");
    else if (r.build == GenomeBuild::grch38)
        keys << QStringLiteral("cmp.cmFromMap38");
    else
        keys << QStringLiteral("cmp.cmFromMap");
    if (r.matchedBy == MarkerPairing::wholeGenomeVCF)
        keys << QStringLiteral("cmp.matchedByWholeGenome");
    return keys;
}

QString AutosomalComparisonView::bandsText(const CytobandMap& map, const IBDSegment& segment)
{
    QStringList names;
    if (const auto start = map.bandName(segment.chromosome, segment.start))
        names << *start;
    if (const auto end = map.bandName(segment.chromosome, segment.end))
        names << *end;
    return names.join(QStringLiteral(" ") + enDash + QStringLiteral(" "));
}

bool AutosomalComparisonView::nearCentromere(const CytobandMap& map, const IBDSegment& segment)
{
    const auto centromere = map.centromere(segment.chromosome);
    if (!centromere)
        return false;
    return segment.start <= centromere->second + centromereMargin
        && segment.end >= centromere->first - centromereMargin;
}

bool AutosomalComparisonView::hasRareAlleles(const AutosomalComparison& r)
{
    return std::any_of(r.halfIdentical.begin(), r.halfIdentical.end(),
                       [](const IBDSegment& s) { return s.rareSharedAlleles.has_value(); });
}

void AutosomalComparisonView::rebuild()
{
    clearLayout(m_column);
    m_column->addWidget(resultCard());
    // A comparison that left out the X chromosome has no X card: it would report markers it never compared.
    if (m_result.xCompared)
        m_column->addWidget(new XComparisonCard(m_result));
    m_column->addWidget(browserCard());
    if (!m_result.halfIdentical.empty())
        m_column->addWidget(segmentCard());
    m_column->addWidget((new Label(t("cmp.disclaimer"), TextStyle::caption))->secondary()->wrap());
}

QWidget* AutosomalComparisonView::resultCard()
{
    const std::string_view key = m_result.relationshipKey();
    auto* relationship = (new Label(t(key), TextStyle::largeTitle))->wrap()->selectable();
    relationship->setObjectName(QStringLiteral("relationship"));
    auto* explanation = (new Label(t(relationshipExplanationKey(key)), TextStyle::callout))->wrap();

    const QStringList values = figures(m_result);
    const QString overlapHelp =
        formatText(t("cmp.overlap.help"), {qlonglong(m_result.snpsA), qlonglong(m_result.snpsB)});
    auto* tiles =
        tileGrid({tile(t("cmp.sharedCM"), values[0], t("cmp.sharedCM.help")), tile(t("cmp.percent"), values[1]),
                  tile(t("cmp.segments"), values[2]), tile(t("cmp.largest"), values[3]),
                  tile(t("cmp.fir"), values[4], t("cmp.fir.help")), tile(t("cmp.overlap"), values[5], overlapHelp),
                  tile(t("cmp.concordance"), values[6]), tile(t("cmp.ibs0"), values[7], t("cmp.ibs0.help"))});
    tiles->setObjectName(QStringLiteral("figures"));

    auto* content = column({relationship, explanation, tiles}, 12);
    auto* layout = static_cast<QVBoxLayout*>(content->layout());
    for (const QString& note : noteKeys(m_result)) {
        if (note == QLatin1String("cmp.matchedByName"))
            layout->addWidget(captionLine(QStringLiteral("info.circle"), t(note), Tint::orange));
        else if (note == QLatin1String("cmp.matchedByLiftover"))
            layout->addWidget(captionLine(QStringLiteral("arrow.triangle.2.circlepath"), t(note), Tint::secondary));
        else if (note == QLatin1String("cmp.matchedByWholeGenome"))
            layout->addWidget(captionLine(QStringLiteral("info.circle"), t(note), Tint::secondary));
        else
            layout->addWidget(captionLine(QStringLiteral("ruler"), t(note), Tint::secondary));
    }
    if (m_result.build)
        layout->addWidget(captionLine(QStringLiteral("globe.europe.africa"),
                                      formatText(t("cmp.positionsIn"), {buildName(*m_result.build)}), Tint::secondary));
    auto* card = new CardBox(t("compare.result"), QStringLiteral("person.2.fill"), Tint::blue, content);
    card->setObjectName(QStringLiteral("resultCard"));
    return card;
}

QWidget* AutosomalComparisonView::browserCard()
{
    auto* legend = row({stretch(), legendEntry(t("cmp.legend.half"), Tint::blue),
                        legendEntry(t("cmp.legend.full"), Tint::green), stretch()},
                       legendSpacing);
    auto* card = new CardBox(t("cmp.browser"), QStringLiteral("chart.bar.xaxis"), Tint::blue,
                             column({new ChromosomeBrowser(m_result), legend}, 12));
    card->setObjectName(QStringLiteral("browserCard"));
    return card;
}

QWidget* AutosomalComparisonView::segmentCard()
{
    const bool rare = hasRareAlleles(m_result);
    QStringList headers{t("chromosome"), t("cmp.start"), t("cmp.end"), QStringLiteral("SNPs"), QStringLiteral("cM")};
    std::vector<std::optional<QString>> help(5);
    if (rare) {
        headers << t("cmp.rare");
        help.push_back(t("cmp.rare.help"));
    }
    if (m_bands)
        headers << t("cmp.bands");

    std::vector<std::vector<Cell>> rows;
    for (const IBDSegment* s : byLength(m_result.halfIdentical)) {
        std::vector<Cell> cells{{QString::number(s->chromosome), true},
                                {grouped(s->start)},
                                {grouped(s->end)},
                                {grouped(s->snps)},
                                {fixed("%.1f", s->centiMorgan), true}};
        if (rare)
            cells.push_back({s->rareSharedAlleles ? QString::number(*s->rareSharedAlleles) : enDash});
        if (m_bands) {
            auto* names = (new Label(bandsText(*m_bands, *s), TextStyle::caption))->monospaced()->selectable();
            auto* bands = row({stretch(), names}, 4);
            if (nearCentromere(*m_bands, *s)) {
                auto* warning = symbolLabel(
                    QStringLiteral("exclamationmark.triangle.fill"), [] { return Theme::current().tint(Tint::orange); },
                    12);
                setPlainToolTip(warning, t("cmp.centromere.help"));
                warning->setAccessibleName(t("cmp.centromere.help"));
                bands->layout()->addWidget(warning);
            }
            cells.push_back({{}, false, bands});
        }
        rows.push_back(std::move(cells));
    }
    auto* content = column({segmentGrid(headers, help, rows)}, 10);
    if (rare)
        content->layout()->addWidget((new Label(t("cmp.rare.help"), TextStyle::caption))->secondary()->wrap());
    auto* card = new CardBox(t("cmp.segmentTable"), QStringLiteral("list.number"), Tint::blue, content);
    card->setObjectName(QStringLiteral("segmentCard"));
    return card;
}

} // namespace sorvid
