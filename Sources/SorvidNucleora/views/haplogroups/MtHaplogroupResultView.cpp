#include "views/haplogroups/MtHaplogroupResultView.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "views/kit/Cards.h"
#include "views/kit/Disclosure.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Layout.h"
#include "views/kit/LineageView.h"
#include "views/kit/Text.h"

#include <QGridLayout>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

namespace sorvid {

using namespace kit;

namespace {

constexpr int sectionSpacing = 12;
constexpr int headerSpacing = 14;
constexpr int chipSpacing = 6;
constexpr int detailsSpacing = 10;
constexpr int detailsTopInset = 6;
/// Widths of the name and quality columns of the next best haplogroups.
constexpr int alternativeNameWidth = 140;
constexpr int alternativeQualityWidth = 70;
/// TagChip draws its text centred with this much room above and below.
constexpr int chipVerticalPadding = 3;

/// A heading within the card; a long one (a count and a name in French) wraps in a narrow card.
Label* heading(const QString& text)
{
    return (new Label(text, TextStyle::subheadline))->bold()->wrap();
}

/// One chip per text, in order, wrapping like words; past MtHaplogroupResultView::largestChipsShown, the
/// count of the rest in place of their chips.
QWidget* chipFlow(const std::vector<std::string>& texts, Tint tint)
{
    auto* host = new QWidget;
    auto* flow = new FlowLayout(chipSpacing, chipSpacing, host);
    flow->setContentsMargins(0, 0, 0, 0);
    QStringList names;
    const std::size_t shown = std::min(texts.size(), MtHaplogroupResultView::largestChipsShown);
    for (std::size_t i = 0; i < shown; ++i) {
        names << QString::fromStdString(texts[i]);
        flow->addWidget(new TagChip(names.back(), tint));
    }
    if (shown < texts.size()) {
        names << formatText(t("hg.mt.more"), {static_cast<unsigned long>(texts.size() - shown)});
        flow->addWidget((new Label(names.back(), TextStyle::caption))->secondary());
    }
    host->setAccessibleName(names.join(QStringLiteral(", ")));
    return host;
}

QString percent(double fraction)
{
    return formatText(QStringLiteral("%.1f %%"), {fraction * 100.0});
}

/// The header line: the name and its quality at the leading end, the coverage chip at the trailing end,
/// their texts on one baseline; where the width holds not both, the chip moves below the name.
class HeaderLine : public QWidget {
public:
    /// raise lifts the chip above the lead's bottom so that the baselines meet.
    HeaderLine(QWidget* lead, QWidget* chip, int raise)
        : m_lead(lead)
        , m_chip(chip)
        , m_raise(raise)
    {
        m_lead->setParent(this);
        m_chip->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    QSize sizeHint() const override
    {
        return {m_lead->sizeHint().width() + headerSpacing + m_chip->sizeHint().width(), oneLineHeight()};
    }
    QSize minimumSizeHint() const override
    {
        return {std::max(m_lead->minimumSizeHint().width(), m_chip->sizeHint().width()), oneLineHeight()};
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        if (fits(width))
            return oneLineHeight();
        return m_lead->sizeHint().height() + chipSpacing + m_chip->sizeHint().height();
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QSize lead = m_lead->sizeHint();
        const QSize chip = m_chip->sizeHint();
        if (fits(width())) {
            const int bottom = oneLineHeight();
            m_lead->setGeometry(0, bottom - lead.height(), std::min(lead.width(), width()), lead.height());
            m_chip->setGeometry(width() - chip.width(), bottom - m_raise - chip.height(), chip.width(), chip.height());
        } else {
            m_lead->setGeometry(0, 0, std::min(lead.width(), width()), lead.height());
            m_chip->setGeometry(0, lead.height() + chipSpacing, chip.width(), chip.height());
        }
    }

private:
    bool fits(int width) const
    {
        return m_lead->sizeHint().width() + headerSpacing + m_chip->sizeHint().width() <= width;
    }
    int oneLineHeight() const { return std::max(m_lead->sizeHint().height(), m_chip->sizeHint().height() + m_raise); }

    QWidget* m_lead;
    QWidget* m_chip;
    int m_raise;
};

} // namespace

MtHaplogroupResultView::MtHaplogroupResultView(MtHaplogroupResult result, bool showDetails, QWidget* parent)
    : QWidget(parent)
    , m_result(std::move(result))
    , m_showDetails(showDetails)
    , m_column(vbox({}, sectionSpacing))
{
    setLayout(m_column);
    onLanguageChanged(this, [this] { rebuild(); });
    // The header's baselines are measured from the theme's fonts.
    connect(&Theme::current(), &Theme::changed, this, [this] { rebuild(); });
}

Tint MtHaplogroupResultView::qualityTint(double quality)
{
    if (quality >= goodQuality)
        return Tint::green;
    if (quality >= fairQuality)
        return Tint::orange;
    return Tint::red;
}

QString MtHaplogroupResultView::qualityText(double quality)
{
    return formatText(t("hg.quality"), {quality * 100.0});
}

QString MtHaplogroupResultView::coverageText(std::size_t coveredPositions)
{
    if (coveredPositions <= partialSequenceLimit)
        return formatText(t("hg.mt.partial"), {static_cast<unsigned long>(coveredPositions)});
    return t("hg.mt.full");
}

QString MtHaplogroupResultView::missingSummary(const std::vector<std::string>& missing)
{
    if (missing.empty())
        return {};
    QStringList shown;
    for (std::size_t i = 0; i < std::min(missing.size(), missingShownPerAlternative); ++i)
        shown << QString::fromStdString(missing[i]);
    return QStringLiteral("\u2212 ") + shown.join(u' ');
}

void MtHaplogroupResultView::rebuild()
{
    clearLayout(m_column);
    const MtHaplogroupHit& best = m_result.best;

    QStringList lineage;
    for (const QString& step : m_result.lineage)
        lineage << step;
    addItems(m_column, {header(), heading(t("hg.lineage")), new LineageView(lineage, true)});

    if (!best.extra.empty())
        addItems(m_column, {heading(t("hg.mt.private")), chipFlow(best.extra, Tint::purple),
                            (new Label(t("hg.mt.privateExplain"), TextStyle::caption))->secondary()->wrap()});
    if (!best.missing.empty())
        addItems(m_column, {heading(t("hg.mt.missing")), chipFlow(best.missing, Tint::orange)});

    m_details = new DisclosureGroup((new Label(t("hg.details"), TextStyle::subheadline))->bold(), detailsContent());
    m_details->toggle()->setAccessibleName(t("hg.details"));
    m_details->setExpanded(m_showDetails);
    connect(m_details, &DisclosureGroup::toggled, this, [this](bool open) {
        m_showDetails = open;
        Q_EMIT detailsToggled(open);
    });
    m_column->addWidget(m_details);
}

QWidget* MtHaplogroupResultView::header() const
{
    const MtHaplogroupHit& best = m_result.best;
    auto* name = (new Label(best.name, TextStyle::largeTitle))->bold()->selectable();
    name->setAccessibleName(best.name);
    auto* quality = (new Label(qualityText(best.quality), TextStyle::headline))->tinted(qualityTint(best.quality));
    auto* coverage = new TagChip(coverageText(m_result.profile.covered.count()), Tint::secondary);

    // The line stands on the name's baseline: the smaller texts sit at the bottom, raised by the
    // difference of the descents.
    const Theme& theme = Theme::current();
    QFont nameFont = theme.font(TextStyle::largeTitle);
    nameFont.setBold(true);
    const int nameDescent = QFontMetrics(nameFont).descent();
    quality->setContentsMargins(0, 0, 0, std::max(0, nameDescent - QFontMetrics(quality->font()).descent()));
    const int chipRaise =
        std::max(0, nameDescent - chipVerticalPadding - QFontMetrics(theme.monospaced(TextStyle::caption)).descent());
    return new HeaderLine(row({aligned(name, Qt::AlignBottom), aligned(quality, Qt::AlignBottom)}, headerSpacing),
                          coverage, chipRaise);
}

QWidget* MtHaplogroupResultView::detailsContent() const
{
    const auto& mutations = m_result.profile.mutations;
    auto* content = vbox({heading(formatText(tCounted("hg.mt.allMutations", double(mutations.size())),
                                             {static_cast<unsigned long>(mutations.size())})),
                          chipFlow(mutations, Tint::secondary), heading(t("hg.alternatives"))},
                         detailsSpacing, QMargins(0, detailsTopInset, 0, 0));

    if (!m_result.alternatives.empty()) {
        auto* grid = new QGridLayout;
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(6);
        int line = 0;
        for (const MtHaplogroupHit& hit : m_result.alternatives) {
            auto* name = (new Label(hit.name, TextStyle::callout))->bold();
            name->setMinimumWidth(alternativeNameWidth);
            auto* quality = new Label(percent(hit.quality), TextStyle::callout);
            quality->setMinimumWidth(alternativeQualityWidth);
            quality->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto* missing = (new Label(missingSummary(hit.missing), TextStyle::caption))
                                ->monospaced()
                                ->secondary()
                                ->elide(Qt::ElideRight);
            grid->addWidget(name, line, 0, Qt::AlignVCenter);
            grid->addWidget(quality, line, 1, Qt::AlignVCenter);
            grid->addWidget(missing, line, 2, Qt::AlignVCenter);
            ++line;
        }
        grid->setColumnStretch(2, 1);
        content->addLayout(grid);
    }
    auto* host = new QWidget;
    host->setLayout(content);
    return host;
}

} // namespace sorvid
