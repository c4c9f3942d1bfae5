#include "views/interpretation/AncestryBars.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace sorvid {

using namespace kit;

namespace {

constexpr int barHeight = 22;
constexpr qreal barRadius = 6;
constexpr int dotSize = 10;
constexpr int rowSpacing = 6;
constexpr qreal faintOpacity = 0.5;

QColor colourOf(SuperPopulation population)
{
    return Theme::current().tint(AncestryBars::tint(population));
}

/// The stacked bar: one rectangle per population, in the given order, clipped to a rounded rectangle.
class StackedBar : public QWidget {
public:
    StackedBar(const AncestryEstimate& estimate, std::vector<SuperPopulation> order)
        : m_estimate(estimate)
        , m_order(std::move(order))
    {
        setFixedHeight(barHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(&Theme::current(), &Theme::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), barRadius, barRadius);
        painter.setClipPath(clip);
        painter.fillRect(rect(), Theme::current().separator());
        // Edges are placed from the running sum, so that the last rectangle ends at the right edge and
        // no gap opens between rounded widths.
        double sum = 0;
        for (const SuperPopulation population : m_order) {
            const double share = std::clamp(m_estimate.proportion(population), 0.0, 1.0);
            const qreal left = width() * sum;
            sum += share;
            const qreal right = width() * std::min(sum, 1.0);
            if (right <= left)
                continue;
            const QColor colour = colourOf(population);
            QLinearGradient gradient(0, 0, 0, height());
            gradient.setColorAt(0, colour.lighter(118));
            gradient.setColorAt(1, colour.darker(108));
            painter.fillRect(QRectF(left, 0, right - left, height()), gradient);
        }
    }

private:
    AncestryEstimate m_estimate;
    std::vector<SuperPopulation> m_order;
};

/// The filled circle of a legend row.
class Dot : public QWidget {
public:
    explicit Dot(SuperPopulation population)
        : m_population(population)
    {
        setFixedSize(dotSize, dotSize);
        connect(&Theme::current(), &Theme::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colourOf(m_population));
        painter.drawEllipse(QRectF(rect()));
    }

private:
    SuperPopulation m_population;
};

} // namespace

kit::Tint AncestryBars::tint(SuperPopulation population)
{
    switch (population) {
    case SuperPopulation::afr: return Tint::orange;
    case SuperPopulation::amr: return Tint::purple;
    case SuperPopulation::eas: return Tint::teal;
    case SuperPopulation::eur: return Tint::blue;
    case SuperPopulation::sas: return Tint::green;
    }
    return Tint::gray;
}

std::vector<SuperPopulation> AncestryBars::order(const AncestryEstimate& estimate)
{
    std::vector<SuperPopulation> populations(allSuperPopulations.begin(), allSuperPopulations.end());
    std::stable_sort(populations.begin(), populations.end(), [&](SuperPopulation a, SuperPopulation b) {
        return estimate.proportion(a) > estimate.proportion(b);
    });
    return populations;
}

QString AncestryBars::percentText(double share)
{
    if (isFaint(share))
        return QStringLiteral("< 1 %");
    return formatText(QStringLiteral("%.0f %%"), {share * 100});
}

AncestryBars::AncestryBars(const AncestryEstimate& estimate, QWidget* parent)
    : QWidget(parent)
    , m_estimate(estimate)
    , m_markers((new Label({}, TextStyle::caption))->secondary()->wrap())
{
    const std::vector<SuperPopulation> populations = order(estimate);
    auto* layout = vbox({new StackedBar(estimate, populations)}, rowSpacing);
    for (const SuperPopulation population : populations) {
        const double share = estimate.proportion(population);
        auto* name = new Label({}, TextStyle::callout);
        auto* percent = (new Label(percentText(share), TextStyle::callout))->bold()->monospaced();
        percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QWidget* line = row({aligned(new Dot(population), Qt::AlignVCenter), grow(name), percent}, 8);
        if (isFaint(share)) {
            auto* effect = new QGraphicsOpacityEffect(line);
            effect->setOpacity(faintOpacity);
            line->setGraphicsEffect(effect);
        }
        layout->addWidget(line);
        m_legend.push_back({population, name, percent, line});
    }
    layout->addWidget(m_markers);
    setLayout(layout);
    onLanguageChanged(this, [this] {
        for (const LegendRow& legendRow : m_legend)
            legendRow.name->setText(t("af.pop." + caseName(legendRow.population).toStdString()));
        m_markers->setText(formatText(t("af.markers"), {m_estimate.markersUsed}));
    });
}

} // namespace sorvid
