#include "views/haplogroups/FTDNASecondOpinionView.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Layout.h"
#include "views/kit/LineageView.h"

namespace sorvid {

namespace {
constexpr int padding = 10;
constexpr int spacing = 8;
constexpr qreal radius = 8;
constexpr qreal fillOpacity = 0.06;
constexpr int chipSpacing = 6;
} // namespace

FTDNASecondOpinionView::FTDNASecondOpinionView(const YHaplogroupResult& result, const FTDNATree& tree, QWidget* parent)
    : RoundedPanel(parent)
    , m_opinion(ftdnaSecondOpinion(result, tree))
{
    using namespace kit;
    if (!m_opinion) {
        hide();
        return;
    }
    const FTDNASecondOpinion& opinion = *m_opinion;
    setFill([] {
        QColor fill = Theme::current().tint(Tint::blue);
        fill.setAlphaF(fillOpacity);
        return fill;
    });
    setRadius(radius);

    auto* title = (new Label(opinion.title, TextStyle::subheadline))->bold();
    auto* haplogroup = (new Label(opinion.haplogroup, TextStyle::title3))->bold()->selectable();
    auto* kits = new TagChip({}, Tint::blue);
    // Both texts sit on the bottom of the row; the smaller one is lifted by the difference of the two
    // fonts' descents, so that they share one baseline.
    const int lift = QFontMetrics(haplogroup->font()).descent() - QFontMetrics(title->font()).descent();
    title->setContentsMargins(0, 0, 0, std::max(lift, 0));
    auto* header = row({aligned(title, Qt::AlignBottom), aligned(haplogroup, Qt::AlignBottom), stretch(), kits}, 10);

    auto* layout = vbox({header, new LineageView(opinion.lineage, true)}, spacing, margins(padding));

    Label* countriesTitle = nullptr;
    if (!opinion.countries.empty()) {
        countriesTitle = (new Label({}, TextStyle::caption))->bold()->wrap();
        layout->addWidget(countsPart(countriesTitle, opinion.countries, Tint::secondary));
    }
    if (!opinion.surnames.empty())
        layout->addWidget(countsPart(translated("ftdna.surnames", TextStyle::caption)->bold()->wrap(), opinion.surnames,
                                     Tint::purple));
    layout->addWidget(translated("ftdna.note", TextStyle::caption)->secondary()->wrap());
    setLayout(layout);

    onLanguageChanged(this, [this, kits, countriesTitle] {
        kits->setText(formatText(tCounted("ftdna.kits", double(m_opinion->kits)), {m_opinion->kits}));
        if (countriesTitle)
            countriesTitle->setText(m_opinion->countriesFrom
                                        ? formatText(t("ftdna.countriesUpstream"), {*m_opinion->countriesFrom})
                                        : t("ftdna.countries"));
    });
}

QWidget* FTDNASecondOpinionView::countsPart(kit::Label* title, const std::vector<FTDNATree::Count>& counts,
                                            kit::Tint tint)
{
    auto* chips = new QWidget;
    auto* flow = new kit::FlowLayout(chipSpacing, chipSpacing, chips);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const FTDNATree::Count& count : counts)
        flow->addWidget(new kit::TagChip(ftdnaCountText(count), tint));
    return kit::column({title, chips}, chipSpacing);
}

} // namespace sorvid
