#include "views/detail/SummaryCard.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "state/detail/DetailRules.h"
#include "views/detail/DetailPieces.h"
#include "views/kit/Cards.h"
#include "views/kit/Controls.h"
#include "views/kit/Disclosure.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Layout.h"

#include <QPainter>
#include <QPainterPath>

namespace sorvid {

using namespace kit;

namespace {
constexpr int chipPaddingX = 12;
constexpr int chipPaddingY = 6;
constexpr int chipGap = 5;
constexpr int figureColumnWidth = 170;
constexpr int attributeKeyWidth = 190;

QFont chipFont(bool bold)
{
    QFont font = Theme::current().font(TextStyle::callout);
    font.setBold(bold);
    return font;
}
} // namespace

ChromosomeChip::ChromosomeChip(const QString& title, const QString& key, std::int64_t count, QWidget* parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_key(key)
    , m_count(QStringLiteral("(") + QString::number(count) + QStringLiteral(")"))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title + QLatin1Char(' ') + m_count);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&Theme::current(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void ChromosomeChip::setTitle(const QString& title)
{
    m_title = title;
    setAccessibleName(title + QLatin1Char(' ') + m_count);
    updateGeometry();
    update();
}

void ChromosomeChip::setChosen(bool chosen)
{
    m_chosen = chosen;
    update();
}

QSize ChromosomeChip::sizeHint() const
{
    const QFontMetrics bold(chipFont(true));
    const QFontMetrics plain(chipFont(false));
    const int width = bold.horizontalAdvance(m_title) + chipGap + plain.horizontalAdvance(m_count) + 2 * chipPaddingX;
    return {width, bold.height() + 2 * chipPaddingY};
}

void ChromosomeChip::paintEvent(QPaintEvent*)
{
    const Theme& theme = Theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    const bool chosen = m_chosen;
    QColor text = theme.text();
    if (chosen) {
        painter.fillPath(capsule, theme.accent());
        text = Qt::white;
    } else {
        painter.fillPath(capsule, theme.window());
        painter.setPen(QPen(theme.separator(), 1));
        painter.drawPath(capsule);
    }
    if (hasFocus()) {
        painter.setPen(QPen(theme.accent(), 2));
        painter.drawPath(capsule);
    }
    painter.setPen(text);
    painter.setFont(chipFont(true));
    const QFontMetrics bold(chipFont(true));
    const int baseline = (height() + bold.ascent() - bold.descent()) / 2;
    painter.drawText(chipPaddingX, baseline, m_title);
    QColor dim = text;
    dim.setAlphaF(0.9);
    painter.setPen(dim);
    painter.setFont(chipFont(false));
    painter.drawText(chipPaddingX + bold.horizontalAdvance(m_title) + chipGap, baseline, m_count);
}

SummaryCard::SummaryCard(const DatasetSummary& summary, const QString& selectedChromosome, bool showTechnicalDetails,
                         QWidget* parent)
    : QWidget(parent)
{
    auto* figures = new AdaptiveGrid(figureColumnWidth, 12);
    std::vector<QWidget*> tiles;
    auto tile = [&tiles](std::string_view key, const QString& value) {
        auto* stat = new StatTile(QString(), value);
        stat->fillRowHeight();
        const QString k = QString::fromUtf8(key.data(), qsizetype(key.size()));
        onLanguageChanged(stat, [stat, k] { stat->setLabel(t(k)); });
        tiles.push_back(stat);
    };
    // A figure is written in the window's language, and again when it changes.
    auto figureTile = [&](std::string_view key, std::function<QString()> value) {
        tile(key, {});
        onLanguageChanged(tiles.back(), [stat = static_cast<StatTile*>(tiles.back()), value = std::move(value)] {
            stat->setValue(value());
        });
    };
    tile("format", summary.formatName);
    figureTile("records", [records = summary.totalRecords] { return groupedNumber(records); });
    if (summary.noCallCount >= 1)
        figureTile("noCallCount", [count = summary.noCallCount, rate = summary.noCallRate] {
            return DetailRules::noCallText(count, rate);
        });
    if (summary.detectedReference)
        tile("referenceGenome", *summary.detectedReference);
    if (summary.haplogroupHint) {
        tile("haplogroupHint", *summary.haplogroupHint);
        if (const auto key = DetailRules::lineageHintKey(*summary.haplogroupHint)) {
            auto* stat = static_cast<StatTile*>(tiles.back());
            onLanguageChanged(stat, [stat, k = *key] { stat->setValue(t(k)); });
        }
    }
    figures->setWidgets(tiles);

    auto* body = vbox({figures}, 16);
    if (!summary.chromosomeCounts.empty())
        body->addWidget(distribution(summary));
    for (const QString& warning : summary.warnings)
        body->addWidget(warningRow(warning));
    if (!summary.headerAttributes.empty())
        body->addWidget(technicalDetails(summary, showTechnicalDetails));
    auto* content = new QWidget;
    content->setLayout(body);

    auto* card = new CardBox(QString(), QStringLiteral("chart.bar.doc.horizontal.fill"), Tint::blue, content);
    // The chips wrap into as many rows as the width needs, so the card grows with them.
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    onLanguageChanged(card, [card] { card->setTitle(t("summary")); });
    setLayout(vbox({card}, 0));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setSelectedChromosome(selectedChromosome);
}

QWidget* SummaryCard::distribution(const DatasetSummary& summary)
{
    auto* chipsHost = new QWidget;
    auto* flow = new FlowLayout(8, 8, chipsHost);
    flow->setContentsMargins(0, 2, 0, 2);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    chipsHost->setSizePolicy(policy);
    auto add = [this, flow](ChromosomeChip* chip) {
        connect(chip, &QAbstractButton::clicked, this, [this, chip] { Q_EMIT chromosomeChosen(chip->key()); });
        m_chips.push_back(chip);
        flow->addWidget(chip);
    };
    auto* all = new ChromosomeChip(QString(), DetailRules::allChromosomes, summary.totalRecords);
    onLanguageChanged(all, [all] { all->setTitle(t("allTypes")); });
    add(all);
    for (const auto& [chromosome, count] : summary.chromosomeCounts)
        add(new ChromosomeChip(chromosome, chromosome, count));
    auto* heading = translated("chromDistribution", TextStyle::subheadline)->bold();
    return column({heading, chipsHost}, 8);
}

QWidget* SummaryCard::warningRow(const QString& key)
{
    auto* text = (new Label(QString(), TextStyle::body))->bold()->wrap();
    onLanguageChanged(text, [text, key] { text->setText(t(key)); });
    auto* row = new RoundedPanel;
    row->setFill([] {
        QColor c = Theme::current().tint(Tint::orange);
        c.setAlphaF(0.12);
        return c;
    });
    row->setStroke([] {
        QColor c = Theme::current().tint(Tint::orange);
        c.setAlphaF(0.3);
        return c;
    });
    row->setRadius(8);
    auto* symbol = detail::symbolImage(QStringLiteral("exclamationmark.triangle.fill"), Tint::orange, TextStyle::body);
    row->setLayout(hbox({aligned(symbol, Qt::AlignTop), grow(text)}, 8, margins(10)));
    return row;
}

QWidget* SummaryCard::technicalDetails(const DatasetSummary& summary, bool open)
{
    auto* rows = new QWidget;
    auto* list = vbox({}, 6, QMargins(0, 6, 0, 0));
    rows->setLayout(list);
    for (const auto& [key, value] : summary.headerAttributes) {
        auto* name = (new Label(key, TextStyle::body))->bold()->wrap();
        name->setFixedWidth(attributeKeyWidth);
        auto* shown = (new Label(value, TextStyle::body))->monospaced()->selectable()->wrap();
        list->addWidget(row({aligned(name, Qt::AlignTop), space(10), grow(shown)}, 0));
    }
    m_technicalDetails =
        detail::disclosure("technicalDetails", rows, TextStyle::subheadline, QStringLiteral("wrench.and.screwdriver"));
    m_technicalDetails->setExpanded(open);
    connect(m_technicalDetails, &DisclosureGroup::toggled, this, &SummaryCard::technicalDetailsToggled);
    return m_technicalDetails;
}

void SummaryCard::setSelectedChromosome(const QString& chromosome)
{
    for (ChromosomeChip* chip : m_chips)
        chip->setChosen(chip->key() == chromosome);
}

} // namespace sorvid
