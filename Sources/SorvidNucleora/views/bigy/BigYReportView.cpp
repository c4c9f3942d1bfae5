#include "views/bigy/BigYReportView.h"

#include "engine/bigy/VariantVerdicts.h"
#include "engine/content/Localization.h"
#include "engine/foundation/BAMPileup.h"
#include "platform/settings/Settings.h"
#include "platform/text/Format.h"
#include "state/bigy/BigYViewRules.h"
#include "views/bigy/BigYExplanationView.h"
#include "views/haplogroups/YHaplogroupResultView.h"
#include "views/kit/Buttons.h"
#include "views/kit/Cards.h"
#include "views/kit/Controls.h"
#include "views/kit/Disclosure.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/FoldingGrid.h"
#include "views/kit/Form.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/kit/Windows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace sorvid {

using namespace kit;

namespace {
constexpr int modePickerWidth = 260;
constexpr int birthYearWidth = 120;
constexpr int figureColumnWidth = 170;
constexpr const char* yChromosome = "chrY";
const QString dash = QStringLiteral("\u2013");

QString language()
{
    return rawValue(Localization::shared().language());
}

QString grouped(std::int64_t value)
{
    return groupedNumber(value, language());
}

Label* callout(const QString& text)
{
    return new Label(text, TextStyle::callout);
}

Label* headline(const QString& text)
{
    return (new Label(text, TextStyle::headline))->wrap();
}
} // namespace

BigYReportView::VerdictInfo BigYReportView::verdictInfo(Verdict verdict)
{
    const char* key = verdictKey(verdict);
    switch (verdict) {
    case Verdict::confirmed: return {key, Tint::green, "checkmark.seal.fill"};
    case Verdict::weak: return {key, Tint::orange, "exclamationmark.circle.fill"};
    case Verdict::outsideRegions: return {key, Tint::orange, "rectangle.dashed"};
    case Verdict::notInVCF: return {key, Tint::red, "questionmark.circle.fill"};
    case Verdict::contradicted: return {key, Tint::red, "xmark.octagon.fill"};
    case Verdict::unchecked: break;
    }
    return {key, Tint::secondary, "circle.dashed"};
}

BigYReportView::VerdictInfo BigYReportView::verdictInfo(const VariantCheck& check)
{
    if (check.verdict == Verdict::confirmed && check.caution)
        return {verdictKey(check), Tint::orange, "exclamationmark.triangle.fill"};
    return verdictInfo(check.verdict);
}

QWidget* verdictBadge(const BigYReportView::VerdictInfo& info, std::optional<std::int64_t> count)
{
    auto* badge = new RoundedPanel;
    badge->setObjectName(QStringLiteral("verdictBadge"));
    const Tint tint = info.tint;
    badge->setFill([tint] {
        QColor fill = Theme::current().tint(tint);
        fill.setAlphaF(0.14);
        return fill;
    });
    badge->setRadius(9);
    QString text = t(info.key);
    if (count)
        text = labelled(text, QString::number(*count));
    auto* label = (new Label(text, TextStyle::caption))->bold()->tinted(tint);
    auto* symbol = symbolLabel(
        QString::fromLatin1(info.symbol), [tint] { return Theme::current().tint(tint); }, 12);
    badge->setLayout(hbox({symbol, label}, 4, QMargins(8, 4, 8, 4)));
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setPlainToolTip(badge, t(std::string(info.key) + ".help"));
    badge->setAccessibleName(text);
    return badge;
}

BigYReportView::BigYReportView(BigYReport report, QWidget* parent)
    : BigYReportView(std::move(report), Settings::shared(), parent)
{
}

BigYReportView::BigYReportView(BigYReport report, Settings& settings, QWidget* parent)
    : QWidget(parent)
    , m_report(std::move(report))
    , m_settings(settings)
    , m_mode(new SegmentedControl)
    , m_birthYear(new QLineEdit)
    , m_slot(vbox({}, 0))
{
    m_mode->setMaximumWidth(modePickerWidth);
    m_birthYear->setFixedWidth(birthYearWidth);
    m_birthYear->setText(m_settings.text(birthYearSetting));
    auto* header = row({m_mode, m_birthYear, stretch()}, 12);
    setLayout(vbox({header, m_slot}, 14));

    connect(m_mode, &SegmentedControl::changed, this, [this](int index) { setShowNumbers(index == 1); });
    connect(m_birthYear, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_settings.setValue(birthYearSetting, text); });
    connect(&m_settings, &Settings::changed, this, [this](const QString& key) {
        if (key != birthYearSetting)
            return;
        // Another card or this field changed the year: the field follows, the explanation is built again.
        const QString stored = m_settings.text(birthYearSetting);
        if (m_birthYear->text() != stored)
            m_birthYear->setText(stored);
        if (!m_showNumbers)
            rebuild();
    });
    onLanguageChanged(this, [this] {
        m_mode->setSegments({t("bigy.x.mode.explain"), t("bigy.x.mode.numbers")});
        m_mode->setCurrent(m_showNumbers ? 1 : 0);
        m_birthYear->setPlaceholderText(t("person.birthYear"));
        m_birthYear->setAccessibleName(t("person.birthYear"));
        rebuild();
    });
}

void BigYReportView::setShowNumbers(bool numbers)
{
    if (m_mode->current() != (numbers ? 1 : 0))
        m_mode->setCurrent(numbers ? 1 : 0);
    if (numbers == m_showNumbers && m_body)
        return;
    m_showNumbers = numbers;
    rebuild();
}

void BigYReportView::rebuild()
{
    m_birthYear->setVisible(!m_showNumbers);
    clearLayout(m_slot);
    m_body = m_showNumbers ? numbers() : explanation();
    m_slot->addWidget(m_body);
}

QWidget* BigYReportView::explanation()
{
    const std::optional<int> year = BigYViewRules::explainerBirthYear(m_settings.text(birthYearSetting));
    // On screen the match's name is always shown; only the printed report may leave it out.
    return new BigYExplanationView(BigYExplainer::sections(
        m_report, year, true, [](const char* key) { return t(key); }, Localization::shared().language()));
}

QWidget* BigYReportView::numbers()
{
    auto* layout = vbox({}, 14);

    std::vector<QWidget*> tiles;
    for (const BigYViewRules::Figure& figure : BigYViewRules::figures(m_report, language())) {
        std::optional<QString> help;
        if (figure.helpKey)
            help = t(figure.helpKey);
        auto* tile = new StatTile(t(figure.labelKey), figure.value, help);
        // A label that wraps in one language makes its tile taller; the tiles of a row keep one height.
        tile->fillRowHeight();
        tiles.push_back(tile);
    }
    if (!tiles.empty()) {
        auto* grid = new AdaptiveGrid(figureColumnWidth, 10);
        grid->setObjectName(QStringLiteral("figures"));
        grid->setWidgets(tiles);
        layout->addWidget(grid);
    }
    // Read counts that exist in the files but could not be trusted are named, not left out in silence.
    if (m_report.readCountsError)
        layout->addWidget((new Label(*m_report.readCountsError, TextStyle::caption))->tinted(Tint::orange)->wrap());

    if (m_report.haplogroup) {
        layout->addWidget(divider());
        layout->addWidget(headline(t("hg.y.title")));
        layout->addWidget(new YHaplogroupResultView(*m_report.haplogroup));
    }

    if (const auto info =
            BigYViewRules::matchesInfo(m_report, tCounted("bigy.matchesInfo", double(m_report.matchCount)))) {
        auto* line = callout(*info)->wrap()->selectable();
        line->setObjectName(QStringLiteral("matchesInfo"));
        layout->addWidget(line);
    }
    if (m_report.matchListError)
        layout->addWidget((new Label(*m_report.matchListError, TextStyle::callout))->tinted(Tint::orange)->wrap());

    if (!m_report.privateChecks.empty()) {
        layout->addWidget(divider());
        layout->addWidget(headline(formatText(t("bigy.privateTitle"), {std::int64_t(m_report.privateChecks.size())})));
        layout->addWidget(verdictSummary(m_report.privateChecks));
        auto* table = checkRows(m_report.privateChecks, BigYViewRules::privateRowLimit);
        table->setObjectName(QStringLiteral("privateChecks"));
        layout->addWidget(table);
    }

    if (m_report.files.bam) {
        auto* hint = (new Label(t("bigy.readsHint"), TextStyle::caption))->secondary()->wrap();
        layout->addWidget(
            row({symbolLabel(
                     QStringLiteral("text.alignleft"), [] { return Theme::current().secondaryText(); }, 12),
                 grow(hint)},
                6));
    }

    if (m_report.namedTotal >= 1) {
        layout->addWidget(divider());
        layout->addWidget(headline(formatText(t("bigy.namedTitle"), {m_report.namedTotal, m_report.namedOnTree})));
        layout->addWidget(verdictSummary(m_report.namedChecks));
        const std::vector<VariantCheck> problems = BigYViewRules::unconfirmed(m_report.namedChecks);
        if (!problems.empty()) {
            auto* title = (new Label(formatText(tCounted("bigy.namedProblems", double(problems.size())),
                                                {std::int64_t(problems.size())}),
                                     TextStyle::callout))
                              ->bold();
            auto* table = checkRows(problems, BigYViewRules::namedRowLimit);
            table->setObjectName(QStringLiteral("namedProblems"));
            auto* group = new DisclosureGroup(title, table);
            group->setObjectName(QStringLiteral("namedProblemsGroup"));
            group->setExpanded(false);
            layout->addWidget(group);
        }
    }

    auto* host = new QWidget;
    host->setLayout(layout);
    return host;
}

QWidget* BigYReportView::verdictSummary(const std::vector<VariantCheck>& checks)
{
    auto* host = new QWidget;
    host->setObjectName(QStringLiteral("verdictSummary"));
    auto* flow = new FlowLayout(8, 6, host);
    flow->setContentsMargins(0, 0, 0, 0);
    // One badge per presentation, in the order of the verdicts, the doubtful calls beside the confirmed.
    std::vector<std::pair<BigYReportView::VerdictInfo, std::int64_t>> badges;
    for (const VariantCheck& check : checks) {
        const BigYReportView::VerdictInfo info = verdictInfo(check);
        const auto same = std::find_if(badges.begin(), badges.end(), [&](const auto& badge) {
            return std::string_view(badge.first.key) == std::string_view(info.key);
        });
        if (same == badges.end())
            badges.emplace_back(info, 1);
        else
            ++same->second;
    }
    const auto rank = [](const VerdictInfo& info) {
        const auto it = std::find_if(allVerdicts.begin(), allVerdicts.end(), [&](Verdict verdict) {
            return std::string_view(verdictKey(verdict)) == std::string_view(info.key);
        });
        // The doubtful calls are confirmed ones: they follow the confirmed badge.
        return it == allVerdicts.end() ? 1 : 2 * int(it - allVerdicts.begin());
    };
    std::stable_sort(badges.begin(), badges.end(),
                     [&](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
    for (const auto& [info, count] : badges)
        flow->addWidget(verdictBadge(info, count));
    return host;
}

QWidget* BigYReportView::checkRows(const std::vector<VariantCheck>& checks, std::size_t limit)
{
    // Ten columns do not stand side by side in a narrow detail column: the trailing ones (the read's
    // figures, the verdict, the reads button) fold below the variant's position and change.
    auto* grid = new FoldingGrid(14, 6);
    // Private variants have no names: their table leaves the name column out, as the printed report does.
    const bool named = std::any_of(checks.begin(), checks.end(), [](const VariantCheck& check) { return check.name; });
    const QStringList headers{
        t("bigy.col.variant"), t("position"),        t("bigy.col.change"),   QStringLiteral("BED"),
        QStringLiteral("GT"),  QStringLiteral("DP"), QStringLiteral("QUAL"), QStringLiteral("FILTER"),
        t("bigy.col.verdict")};
    std::vector<FoldingGrid::Cell> header;
    for (qsizetype c = named ? 0 : 1; c < headers.size(); ++c)
        header.push_back({(new Label(headers[c], TextStyle::caption))->bold()->secondary()});
    std::vector<std::vector<FoldingGrid::Cell>> rows{std::move(header)};

    const std::size_t shown = std::min(limit, checks.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const VariantCheck& check = checks[i];
        const BigYViewRules::CheckCells cells = BigYViewRules::checkCells(check, language());
        std::vector<FoldingGrid::Cell> row;
        if (named)
            row.push_back({callout(cells.variant)->bold()->selectable()});
        row.push_back({callout(cells.position)->monospaced()->selectable()});
        row.push_back({callout(cells.change)->monospaced()->selectable()});
        using BigYViewRules::RegionMark;
        const QString symbol = cells.region == RegionMark::unknown ? QStringLiteral("minus")
                             : cells.region == RegionMark::inside  ? QStringLiteral("checkmark")
                                                                   : QStringLiteral("xmark");
        const Tint tint = cells.region == RegionMark::outside ? Tint::orange : Tint::green;
        auto* bed = symbolLabel(
            symbol, [tint] { return Theme::current().tint(tint); }, 12);
        bed->setAccessibleName(cells.region == RegionMark::unknown  ? dash
                               : cells.region == RegionMark::inside ? t("bigy.bed.inside")
                                                                    : t("bigy.bed.outside"));
        row.push_back({bed});
        row.push_back({callout(cells.genotype)->monospaced()->selectable()});
        row.push_back({callout(cells.depth)->monospaced()->selectable()});
        row.push_back({callout(cells.quality)->monospaced()->selectable()});
        row.push_back({(new Label(cells.filter, TextStyle::caption))->monospaced()->selectable()});
        row.push_back({verdictBadge(verdictInfo(check))});
        if (m_report.files.bam) {
            auto* reads = button(t("pileup.button"));
            smallControl(reads);
            reads->setObjectName(QStringLiteral("reads"));
            reads->setAccessibleName(t("pileup.button") + QLatin1Char(' ') + grouped(check.position));
            const PileupRequest request{*m_report.files.bam, QString::fromLatin1(yChromosome), check.position,
                                        check.derived};
            connect(reads, &QPushButton::clicked, this, [request] { Windows::shared().pileup(request); });
            row.push_back({reads});
        }
        rows.push_back(std::move(row));
    }
    Label* more = nullptr;
    if (checks.size() > limit) {
        more = (new Label(formatText(t("bigy.more"), {std::int64_t(checks.size() - limit)}), TextStyle::caption))
                   ->secondary();
        more->setObjectName(QStringLiteral("more"));
    }
    grid->setRows(std::move(rows), more);
    return grid;
}

} // namespace sorvid
