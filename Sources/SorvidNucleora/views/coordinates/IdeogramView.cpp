#include "views/coordinates/IdeogramView.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace sorvid {

namespace {

/// Size of the legend's squares, in points.
constexpr int legendSquare = 10;
constexpr int legendSpacing = 14;
constexpr int legendTop = 4;

QFont nameFont()
{
    QFont font = kit::Theme::current().font(kit::TextStyle::caption);
    font.setBold(true);
    return font;
}

/// One step below the caption, for the counts beside the bars.
QFont countFont()
{
    QFont font = kit::Theme::current().font(kit::TextStyle::caption);
    font.setPointSizeF(font.pointSizeF() * 0.92);
    return font;
}

QString grouped(std::int64_t value)
{
    return groupedNumber(value, rawValue(Localization::shared().language()));
}

QWidget* legendEntry(kit::Label* text)
{
    auto* square = kit::symbolLabel(
        QStringLiteral("square.fill"), [] { return kit::Theme::current().tint(kit::Tint::blue); }, legendSquare);
    return kit::row({square, text}, 4);
}

} // namespace

std::optional<IdeogramBinFill> ideogramBinFill(const IdeogramData::Row& row, int bin)
{
    if (bin < 0 || bin >= IdeogramData::binCount)
        return std::nullopt;
    const double noCalls = row.noCalls[std::size_t(bin)];
    const double density = row.density[std::size_t(bin)];
    if (noCalls > ideogramNoCallThreshold)
        return IdeogramBinFill{kit::Tint::red, std::min(noCalls + ideogramNoCallLift, 1.0)};
    if (density > 0)
        return IdeogramBinFill{kit::Tint::blue, std::min(density, 1.0) * ideogramDensityRange + ideogramDensityFloor};
    return std::nullopt;
}

IdeogramBarGeometry ideogramBar(const IdeogramData& data, const IdeogramData::Row& row, double width)
{
    IdeogramBarGeometry bar;
    bar.scaled = width * double(row.length) / double(std::max<std::int64_t>(data.maxLength, 1));
    bar.background = std::max(bar.scaled, ideogramMinimumBar);
    bar.binWidth = bar.scaled / IdeogramData::binCount;
    return bar;
}

namespace {

/// Whether fill a shows more than fill b: red before blue, then the stronger opacity.
bool stronger(const IdeogramBinFill& a, const IdeogramBinFill& b)
{
    if (a.tint != b.tint)
        return a.tint == kit::Tint::red;
    return a.opacity > b.opacity;
}

} // namespace

std::vector<IdeogramPixelRun> ideogramPixelRuns(const IdeogramData::Row& row, double left, double binWidth)
{
    std::vector<IdeogramPixelRun> runs;
    if (!(binWidth > 0))
        return runs;
    const double right = left + binWidth * IdeogramData::binCount;
    const int first = int(std::lround(left));
    const int last = std::max(int(std::lround(right)), first + 1); // exclusive; at least one pixel
    for (int px = first; px < last; ++px) {
        int from = 0, to = 0;
        if (binWidth >= 1) {
            // A pixel lies in one bin: the one under its centre.
            from = to = int(std::floor((px + 0.5 - left) / binWidth));
        } else {
            from = int(std::floor((px - left) / binWidth));
            to = int(std::ceil((px + 1 - left) / binWidth)) - 1;
        }
        from = std::clamp(from, 0, IdeogramData::binCount - 1);
        to = std::clamp(to, 0, IdeogramData::binCount - 1);
        std::optional<IdeogramBinFill> best;
        for (int bin = from; bin <= to; ++bin)
            if (const auto fill = ideogramBinFill(row, bin); fill && (!best || stronger(*fill, *best)))
                best = fill;
        if (!best)
            continue;
        if (!runs.empty() && runs.back().x + runs.back().width == px && runs.back().fill == *best)
            ++runs.back().width;
        else
            runs.push_back({px, 1, *best});
    }
    return runs;
}

IdeogramRows::IdeogramRows(IdeogramData data, QWidget* parent)
    : QWidget(parent)
    , m_data(std::move(data))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    connect(&kit::Theme::current(), &kit::Theme::changed, this, [this] {
        setFixedHeight(sizeHint().height());
        update();
    });
    // Counts are grouped as the language writes them.
    connect(&Localization::shared(), &Localization::languageChanged, this, [this] {
        updateGeometry();
        update();
    });
}

int IdeogramRows::rowHeight() const
{
    const QFontMetrics metrics(nameFont());
    return std::max(metrics.height(), int(barHeight));
}

int IdeogramRows::nameColumn() const
{
    const QFontMetrics metrics(nameFont());
    int widest = nameWidth;
    for (const auto& row : m_data.rows)
        widest = std::max(widest, metrics.horizontalAdvance(row.chromosome));
    return std::min(widest, int(widestName));
}

int IdeogramRows::countColumn() const
{
    const QFontMetrics metrics(countFont());
    int widest = countWidth;
    for (int i = 0; i < int(m_data.rows.size()); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(countText(i)));
    return widest;
}

QString IdeogramRows::countText(int row) const
{
    if (row < 0 || row >= int(m_data.rows.size()))
        return {};
    return grouped(m_data.rows[std::size_t(row)].total);
}

QRectF IdeogramRows::barArea(int row) const
{
    const int top = row * (rowHeight() + rowSpacing);
    const double left = nameColumn() + partSpacing;
    const double right = width() - countColumn() - partSpacing;
    const double y = top + (rowHeight() - barHeight) / 2; // whole pixels: bins and background line up
    return {left, y, std::max(right - left, 0.0), double(barHeight)};
}

int IdeogramRows::rowAt(int y) const
{
    if (y < 0)
        return -1;
    const int step = rowHeight() + rowSpacing;
    const int row = y / step;
    if (row >= int(m_data.rows.size()) || y - row * step >= rowHeight())
        return -1;
    return row;
}

QString IdeogramRows::toolTipAt(QPoint point) const
{
    const int row = rowAt(point.y());
    if (row < 0 || point.x() < 0 || point.x() >= width())
        return {};
    return m_data.rows[std::size_t(row)].chromosome + QStringLiteral(": ") + countText(row);
}

QSize IdeogramRows::sizeHint() const
{
    const int rows = int(m_data.rows.size());
    const int height = rows == 0 ? 0 : rows * rowHeight() + (rows - 1) * rowSpacing;
    return {nameColumn() + countColumn() + 2 * partSpacing + 400, height};
}

QSize IdeogramRows::minimumSizeHint() const
{
    return {nameColumn() + countColumn() + 2 * partSpacing + 60, sizeHint().height()};
}

void IdeogramRows::paintEvent(QPaintEvent*)
{
    const kit::Theme& theme = kit::Theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont names = nameFont();
    const QFont counts = countFont();
    const int nameW = nameColumn();
    const int countW = countColumn();
    const int height = rowHeight();
    QColor background = theme.text();
    background.setAlphaF(float(ideogramBackgroundOpacity));

    for (int r = 0; r < int(m_data.rows.size()); ++r) {
        const IdeogramData::Row& row = m_data.rows[std::size_t(r)];
        const int top = r * (height + rowSpacing);

        painter.setFont(names);
        painter.setPen(theme.text());
        const QString name = QFontMetrics(names).elidedText(row.chromosome, Qt::ElideRight, nameW);
        painter.drawText(QRect(0, top, nameW, height), Qt::AlignRight | Qt::AlignVCenter, name);

        const QRectF area = barArea(r);
        const IdeogramBarGeometry bar = ideogramBar(m_data, row, area.width());
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawRoundedRect(QRectF(area.left(), area.top(), bar.background, area.height()), area.height() * 0.5,
                                area.height() * 0.5);
        // Bins are translucent: overlapping neighbours would show as darker seams, so they are laid on
        // whole pixels, one fill a pixel.
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const IdeogramPixelRun& run : ideogramPixelRuns(row, area.left(), bar.binWidth)) {
            QColor colour = theme.tint(run.fill.tint);
            colour.setAlphaF(float(run.fill.opacity));
            painter.fillRect(QRect(run.x, int(area.top()), run.width, barHeight), colour);
        }
        painter.setRenderHint(QPainter::Antialiasing, true);

        painter.setFont(counts);
        painter.setPen(theme.secondaryText());
        painter.drawText(QRect(width() - countW, top, countW, height), Qt::AlignRight | Qt::AlignVCenter, countText(r));
    }
}

bool IdeogramRows::event(QEvent* event)
{
    if (kit::answerToolTip(this, event, [this](QPoint point) { return toolTipAt(point); }))
        return true;
    return QWidget::event(event);
}

IdeogramView::IdeogramView(IdeogramData data, QWidget* parent)
    : QWidget(parent)
{
    using namespace kit;
    const bool coverage = data.isCoverage;
    m_rows = new IdeogramRows(std::move(data));
    m_first = (new Label({}, TextStyle::caption))->tinted(Tint::blue);
    auto* legend = new QWidget;
    auto* legendRow = hbox({legendEntry(m_first)}, legendSpacing, QMargins(0, legendTop, 0, 0));
    if (!coverage) {
        m_noCall = (new Label({}, TextStyle::caption))->tinted(Tint::red);
        auto* square = symbolLabel(
            QStringLiteral("square.fill"), [] { return Theme::current().tint(Tint::red); }, legendSquare);
        m_noCallEntry = row({square, m_noCall}, 4);
        legendRow->addWidget(m_noCallEntry);
    }
    legendRow->addStretch(1);
    legend->setLayout(legendRow);
    setLayout(vbox({m_rows, legend}, IdeogramRows::rowSpacing));
    onLanguageChanged(this, [this, coverage] {
        m_rows->setAccessibleName(t("ideo.title"));
        m_first->setText(t(coverage ? "ideo.legend.covered" : "ideo.legend.density"));
        if (m_noCall)
            m_noCall->setText(t("ideo.legend.nocall"));
    });
}

QStringList IdeogramView::legendTexts() const
{
    QStringList texts{m_first->text()};
    if (m_noCall)
        texts << m_noCall->text();
    return texts;
}

} // namespace sorvid
