#include "views/detail/PileupSheet.h"

#include "engine/content/FailureText.h"
#include "engine/content/Glossary.h"
#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "state/detail/RecordBrowsing.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Cards.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTextCursor>
#include <QTextEdit>

namespace sorvid {

namespace {

/// Bases with a tile of their own, in this order; others ("N", "=") count only in the depth.
constexpr char tileBases[] = {'A', 'C', 'G', 'T', '-'};
constexpr double markerOpacity = 0.35;

std::int64_t countOf(const std::map<char, std::int64_t>& counts, char base)
{
    const auto it = counts.find(base);
    return it == counts.end() ? 0 : it->second;
}

QColor baseColor(QChar c)
{
    auto& theme = kit::Theme::current();
    switch (c.unicode()) {
    case 'A': return theme.tint(kit::Tint::green);
    case 'C': return theme.tint(kit::Tint::blue);
    case 'G': return theme.tint(kit::Tint::orange);
    case 'T': return theme.tint(kit::Tint::red);
    case '-': return theme.secondaryText();
    default: return theme.text();
    }
}

QString groupedPosition(std::int64_t position)
{
    return groupedNumber(position, rawValue(Localization::shared().language()));
}

} // namespace

QString pileupWindowId(const PileupRequest& request)
{
    return QStringLiteral("pileup.") + QString::fromStdString(request.bam.string()) + QLatin1Char('#')
         + request.chromosome + QLatin1Char('#') + QString::number(request.position);
}

QString pileupWindowSuffix(const PileupRequest& request)
{
    // Positions in window titles are grouped for reading; the window's identity keeps plain digits.
    return request.chromosome + QLatin1Char(':') + groupedPosition(request.position);
}

void openPileupWindow(const PileupRequest& request)
{
    kit::AppWindows::show(pileupWindowId(request), "pileup.button", pileupWindowSuffix(request), QSize(900, 680), {},
                          [request] { return new PileupSheet(request); });
}

PileupSheet::PileupSheet(const PileupRequest& request, QWidget* parent)
    : QWidget(parent)
    , m_request(request)
{
    using namespace kit;
    setMinimumSize(780, 520);
    m_title = (new Label({}, TextStyle::title2))->bold();
    m_ok = new QPushButton;
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { closeWindow(this); });
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, m_ok, &QPushButton::click);
    }
    m_state = new QVBoxLayout;
    m_state->setSpacing(12);
    m_state->setContentsMargins(0, 0, 0, 0);
    QWidget* title = row({symbolLabel(
                              QStringLiteral("text.alignleft"), [] { return Theme::current().text(); }, 20),
                          m_title, stretch(), m_ok});
    setLayout(vbox({title, Item(m_state, 1)}, 12, margins(20)));
    onLanguageChanged(this, [this] { refresh(); });
    connect(&Theme::current(), &Theme::changed, this, [this] { refresh(); });

    const PileupRequest copy = m_request;
    m_task.start([copy](const Progress&) { return BAMPileup::pileup(copy.bam, copy.chromosome, copy.position); },
                 [this](const Outcome<PileupResult>& outcome) {
                     if (outcome.ok())
                         showResult(outcome.value());
                     else
                         showError(outcome.failure().message);
                 });
}

void PileupSheet::showResult(const PileupResult& result)
{
    m_result = result;
    refresh();
}

void PileupSheet::showError(const QString& error)
{
    m_error = error;
    refresh();
}

QString PileupSheet::readsText() const
{
    return m_reads ? m_reads->toPlainText() : QString();
}

QString PileupSheet::verdictText() const
{
    return m_verdict ? m_verdict->text() : QString();
}

void PileupSheet::refresh()
{
    using namespace kit;
    m_title->setText(formatText(t("pileup.title"), {m_request.chromosome, groupedPosition(m_request.position)}));
    setLiteralText(m_ok, t("ok"));
    m_verdict = nullptr;
    m_reads = nullptr;
    clearLayout(m_state);
    if (m_error) {
        QLabel* icon = symbolLabel(
            QStringLiteral("exclamationmark.triangle.fill"), [] { return Theme::current().tint(Tint::orange); }, 16);
        m_state->addWidget(row(
            {aligned(icon, Qt::AlignTop), grow((new Label(localizedFailure(*m_error)))->wrap()->tinted(Tint::orange))},
            6));
        m_state->addStretch();
    } else if (m_result) {
        m_state->addWidget(resultItems(*m_result), 1);
    } else {
        auto* busy = new QProgressBar;
        busy->setRange(0, 0);
        busy->setFixedWidth(160);
        busy->setTextVisible(false);
        m_state->addWidget(row({busy, translated("pileup.loading", TextStyle::callout)->secondary(), stretch()}, 10));
        m_state->addStretch();
    }
}

QWidget* PileupSheet::resultItems(const PileupResult& result)
{
    using namespace kit;
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    tiles->addWidget(new StatTile(t("pileup.depth"), QString::number(result.depth()),
                                  Glossary::explanation(QStringLiteral("dp"), Localization::shared().language())));
    for (const char base : tileBases) {
        const QString label = base == '-' ? t("pileup.deletion") : QString(QLatin1Char(base));
        tiles->addWidget(new StatTile(
            label, QString::number(countOf(result.counts, base)),
            formatText(t("pileup.strands"), {countOf(result.forward, base), countOf(result.reverse, base)})));
    }
    tiles->addStretch();

    auto* items = new QWidget;
    auto* column = new QVBoxLayout(items);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addLayout(tiles);
    m_verdict = (new Label(browsing::pileupVerdict(result, m_request.expectedDerived), TextStyle::callout))->wrap();
    column->addWidget(m_verdict);
    if (result.lowMappingQuality + result.lowBaseQuality + result.overlappingMates >= 1)
        column->addWidget(
            (new Label(formatText(t("pileup.filtered"),
                                  {result.lowMappingQuality, BAMPileup::minimumMappingQuality, result.lowBaseQuality,
                                   BAMPileup::minimumBaseQuality, result.overlappingMates}),
                       TextStyle::caption))
                ->secondary()
                ->wrap());

    // The reads as one styled document: a list of hundreds of rows stays one widget.
    auto& theme = Theme::current();
    m_reads = new QTextEdit;
    m_reads->setReadOnly(true);
    m_reads->setLineWrapMode(QTextEdit::NoWrap);
    m_reads->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_reads->setMinimumHeight(220);
    m_reads->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_reads->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_reads->document()->setDocumentMargin(8);
    QFont mono = theme.monospaced(TextStyle::footnote);
    QFont small = theme.font(TextStyle::caption);
    small.setPointSizeF(small.pointSizeF() * 0.9);
    QFont smallMono = theme.monospaced(TextStyle::caption);
    smallMono.setPointSizeF(smallMono.pointSizeF() * 0.9);

    const std::int64_t column0 = browsing::targetColumn(result);
    const std::int64_t width =
        std::max<std::int64_t>(result.position + BAMPileup::windowFlank + 1 - result.windowStart, 1);
    QTextCursor cursor(m_reads->document());
    QTextCharFormat plain;
    plain.setFont(mono);
    plain.setForeground(theme.secondaryText());
    cursor.insertText(browsing::pileupRuler(column0, width), plain);
    QColor marker = theme.tint(Tint::yellow);
    marker.setAlphaF(float(markerOpacity));
    for (const PileupRead& read : result.reads) {
        cursor.insertBlock();
        for (qsizetype i = 0; i < read.window.size(); ++i) {
            QTextCharFormat format;
            format.setFont(mono);
            format.setForeground(baseColor(read.window[i]));
            if (i == column0)
                format.setBackground(marker);
            cursor.insertText(QString(read.window[i]), format);
        }
        QTextCharFormat note;
        note.setFont(small);
        note.setForeground(theme.secondaryText());
        cursor.insertText(QStringLiteral("  ") + (read.reverse ? QStringLiteral("◀\uFE0E") : QStringLiteral("▶\uFE0E"))
                              + QStringLiteral("  "),
                          note);
        note.setFont(smallMono);
        cursor.insertText(QStringLiteral("MQ ") + QString::number(read.mapq), note);
    }
    m_reads->moveCursor(QTextCursor::Start);
    column->addWidget(m_reads, 1);
    column->addWidget(translated("pileup.explain", TextStyle::caption)->secondary()->wrap());
    return items;
}

} // namespace sorvid
