#include "views/comparison/ComparisonView.h"

#include "engine/comparison/ComparisonExport.h"
#include "engine/content/Localization.h"
#include "engine/genealogy/PDFReports.h"
#include "engine/intake/CompareCategory.h"
#include "platform/text/Format.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/detail/DetailRules.h"
#include "views/comparison/AutosomalComparisonView.h"
#include "views/comparison/MatchComparisonView.h"
#include "views/comparison/MtComparisonView.h"
#include "views/comparison/RegionComparisonView.h"
#include "views/comparison/VariantComparisonView.h"
#include "views/haplogroups/YSTRComparisonView.h"
#include "views/kit/Buttons.h"
#include "views/kit/Cards.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/FocusRing.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/PDFExport.h"
#include "views/kit/PairLayout.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"

#include <QFileDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <type_traits>
#include <variant>

namespace sorvid {

using namespace kit;

namespace {

constexpr int paneSpacing = 20;
constexpr int paneMargin = 24;
constexpr int cardSpacing = 12;
constexpr int cardPadding = 14;
constexpr int cardMinimumHeight = 80;
constexpr int cardRowSpacing = 6;
constexpr int arrowTopSpace = 30;
constexpr double cardFillOpacity = 0.1;
constexpr double cardStrokeOpacity = 0.4;

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

/// "compare.explain." followed by the category's case name.
QString explainKey(CompareCategory category)
{
    const std::string_view key = category.localizationKey();
    const std::string_view name = key.substr(key.rfind('.') + 1);
    return QStringLiteral("compare.explain.") + QString::fromLatin1(name.data(), qsizetype(name.size()));
}

} // namespace

ComparisonView::ComparisonView(DNAFileAnalyzer& analyzer, QWidget* parent)
    : QScrollArea(parent)
    , m_analyzer(analyzer)
    , m_column(vbox({}, paneSpacing, margins(paneMargin)))
{
    setObjectName(QStringLiteral("comparisonView"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // As the detail pane it stands for: Tab stops here so that the page keys scroll the result, and the
    // frameless pane shows that it has the keyboard by a ring over its edge.
    new FocusRing(this);
    auto* content = new QWidget;
    content->setLayout(m_column);
    setWidget(content);
    connect(&analyzer, &DNAFileAnalyzer::compareChanged, this, &ComparisonView::refresh);
    connect(&analyzer, &DNAFileAnalyzer::overviewChanged, this, &ComparisonView::rebuild);
    onLanguageChanged(this, [this] { rebuild(); });
}

ComparisonView::Status ComparisonView::status(const DNAFileAnalyzer& analyzer)
{
    if (!analyzer.compareTarget())
        return Status::choosing;
    if (analyzer.isComparing())
        return Status::running;
    if (analyzer.compareError())
        return Status::failed;
    if (analyzer.comparison())
        return Status::done;
    return Status::empty;
}

QString ComparisonView::detailLine(const DNAFileSummary& file)
{
    QStringList parts;
    if (!file.owner.isEmpty())
        parts << file.owner;
    if (file.provenance.provider)
        parts << *file.provenance.provider;
    if (file.provenance.product)
        parts << *file.provenance.product;
    return parts.join(QStringLiteral(" \u00b7 "));
}

void ComparisonView::refresh()
{
    // Progress moves the bar in place; every other change draws the pane again.
    const Status now = status(m_analyzer);
    if (now == Status::running && m_status == Status::running && m_progress) {
        m_progress->setValue(int(std::lround(m_analyzer.compareProgress() * 1000)));
        m_percent->setText(DetailRules::percentText(m_analyzer.compareProgress()));
        return;
    }
    rebuild();
}

void ComparisonView::rebuild()
{
    m_progress = nullptr;
    m_percent = nullptr;
    m_resultView = nullptr;
    m_exportMenu = nullptr;
    m_pdfButton = nullptr;
    clearLayout(m_column);
    m_status = status(m_analyzer);
    // What the PDF export says belongs to the pair it was made for.
    if (m_pdfError && m_pdfErrorRequest != m_analyzer.compareRequestID())
        m_pdfError.reset();
    if (m_pdfChooser && m_pdfChooserRequest != m_analyzer.compareRequestID())
        m_pdfChooser->reject();

    const auto& base = m_analyzer.compareBase();
    const std::optional<CompareCategory> category = base ? CompareCategory::of(*base) : std::nullopt;
    auto* arrow = symbolLabel(
        QStringLiteral("arrow.left.arrow.right"), [] { return Theme::current().secondaryText(); }, 22);
    auto* cards = row({grow(fileCard(1, base)), column({space(arrowTopSpace), arrow, stretch()}, 0),
                       grow(fileCard(2, m_analyzer.compareTarget()))},
                      cardSpacing);
    m_column->addWidget(header());
    if (m_pdfError) {
        auto* warning = failureRow(*m_pdfError);
        warning->setObjectName(QStringLiteral("pdfError"));
        m_column->addWidget(warning);
    }
    m_column->addWidget(cards);
    if (category)
        m_column->addWidget(
            (new Label(formatText(t("compare.categoryInfo"), {t(category->localizationKey())}), TextStyle::callout))
                ->secondary()
                ->wrap());
    if (QWidget* area = statusArea(m_status))
        m_column->addWidget(area);
    if (category)
        m_column->addWidget(new ExplainBox(t(explainKey(*category))));
    m_column->addStretch(1);
}

QWidget* ComparisonView::header()
{
    auto* symbol = symbolLabel(
        QStringLiteral("arrow.left.arrow.right.circle.fill"), [] { return Theme::current().accent(); }, 28);
    // The title wraps before the header's buttons are pushed out of a narrow pane, in every language.
    auto* title = (new Label(t("compare.title"), TextStyle::largeTitle))->bold()->wrap();
    QSizePolicy titlePolicy = title->sizePolicy();
    titlePolicy.setHorizontalPolicy(QSizePolicy::Expanding);
    title->setSizePolicy(titlePolicy);
    auto* end = translatedButton("compare.end", QStringLiteral("xmark.circle"));
    end->setObjectName(QStringLiteral("endComparison"));
    setCancelAction(end);
    connect(end, &QPushButton::clicked, this, [this] { m_analyzer.endComparison(); });
    const auto& result = m_analyzer.comparison();
    const auto& base = m_analyzer.compareBase();
    const auto& target = m_analyzer.compareTarget();
    m_exportMenu = nullptr;
    // The buttons wrap where a language's labels are longer than the pane is wide.
    auto* actions = flow({}, 6);
    if (result && base && target && !m_analyzer.isComparing()) {
        m_exportMenu = new ExportMenu(exportTables(*result, *base, *target));
        actions->layout()->addWidget(m_exportMenu);
        m_pdfButton = translatedButton("pdf.save", QStringLiteral("doc.richtext"));
        m_pdfButton->setObjectName(QStringLiteral("pdfButton"));
        connect(m_pdfButton, &QPushButton::clicked, this, &ComparisonView::savePDF);
        actions->layout()->addWidget(m_pdfButton);
    }
    actions->layout()->addWidget(end);
    actions->setObjectName(QStringLiteral("headerActions"));
    // Where even the wrapped title leaves too little room, the buttons stand under it.
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("header"));
    header->setLayout(new PairLayout(PairLayout::Share::Header, row({symbol, title}, 10), actions, 10));
    return header;
}

void ComparisonView::savePDF()
{
    if (m_pdfChooser)
        return;
    m_pdfChooserRequest = m_analyzer.compareRequestID();
    m_pdfChooser = savePDFReport(
        this, PDFReports::comparisonFileName(), [this] { return reportHTML(); },
        [this, request = m_pdfChooserRequest](const std::optional<QString>& error) {
            m_pdfErrorRequest = request;
            showPDFOutcome(error);
        });
}

void ComparisonView::writePDF(const std::filesystem::path& path)
{
    m_pdfErrorRequest = m_analyzer.compareRequestID();
    showPDFOutcome(writePDFReport([this] { return reportHTML(); }, path));
}

QString ComparisonView::reportHTML() const
{
    const auto& result = m_analyzer.comparison();
    const auto& base = m_analyzer.compareBase();
    const auto& target = m_analyzer.compareTarget();
    if (!result || !base || !target)
        return {};
    return PDFReports::comparisonHTML(*result, *base, *target, Localization::shared().language());
}

void ComparisonView::showPDFOutcome(const std::optional<QString>& error)
{
    if (error == m_pdfError)
        return;
    m_pdfError = error;
    rebuild();
}

std::vector<ExportMenu::Entry> ComparisonView::exportTables(const FileComparisonResult& result, const DNAFileSummary& a,
                                                            const DNAFileSummary& b)
{
    std::vector<ExportMenu::Entry> tables{
        {"export.summary", QStringLiteral("Sorvid-Comparison"), ComparisonExport::summary(result, a, b)}};
    if (std::optional<DelimitedTable> details = ComparisonExport::details(result, a, b))
        tables.push_back({autosomalResult(result) ? "export.segments" : "export.details",
                          QStringLiteral("Sorvid-Comparison-Details"), std::move(*details)});
    return tables;
}

QWidget* ComparisonView::fileCard(int number, const std::optional<DNAFileSummary>& file)
{
    const Tint tint = number == 1 ? Tint::blue : Tint::green;
    const auto colour = [number, tint] {
        return number == 1 ? Theme::current().accent() : Theme::current().tint(tint);
    };
    auto* heading = (new Label(formatText(t("compare.fileN"), {number}), TextStyle::caption))->bold()->secondary();
    auto* card = new RoundedPanel;
    card->setFill([colour] { return withAlpha(colour(), cardFillOpacity); });
    card->setStroke([colour] { return withAlpha(colour(), cardStrokeOpacity); });
    card->setRadius(12);
    auto* layout = vbox({heading}, cardRowSpacing, margins(cardPadding));
    if (!file) {
        layout->addWidget((new Label(t("compare.notChosen"), TextStyle::headline))->secondary());
    } else {
        // A file name is one long word as often as not: it is shortened in the middle rather than pushing
        // the pane wider than the window, and its tool tip holds it whole.
        auto* name = (new Label(file->name, TextStyle::headline))->elide(Qt::ElideMiddle)->selectable();
        name->setObjectName(QStringLiteral("fileName"));
        name->setMinimumWidth(0);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setPlainToolTip(name, file->name);
        auto* detail = (new Label(detailLine(*file), TextStyle::caption))->secondary()->wrap()->selectable();
        addItems(layout, {name, detail});
        if (file->seemsCutOff) {
            auto* cutOff = warningRow(t("warning.fileCutOff"), TextStyle::caption);
            cutOff->setObjectName(QStringLiteral("fileCutOff"));
            layout->addWidget(cutOff);
        }
    }
    layout->addStretch(1);
    card->setLayout(layout);
    card->setMinimumHeight(cardMinimumHeight);
    card->setObjectName(number == 1 ? QStringLiteral("fileCard1") : QStringLiteral("fileCard2"));
    return card;
}

QWidget* ComparisonView::statusArea(Status status)
{
    switch (status) {
    case Status::choosing: {
        const int count = m_analyzer.compatibleCount();
        auto* text = (new Label(count < 1 ? t("compare.noneCompatible")
                                          : formatText(tCounted("compare.choose", double(count)), {count})))
                         ->wrap();
        text->setObjectName(QStringLiteral("chooseText"));
        auto* card = new CardBox(t("compare.chooseTitle"), QStringLiteral("hand.point.left.fill"), Tint::blue, text);
        card->setObjectName(QStringLiteral("chooseCard"));
        return card;
    }
    case Status::running: {
        m_progress = new QProgressBar;
        m_progress->setRange(0, 1000);
        m_progress->setTextVisible(false);
        m_progress->setValue(int(std::lround(m_analyzer.compareProgress() * 1000)));
        m_progress->setAccessibleName(t("compare.running"));
        m_percent = (new Label(DetailRules::percentText(m_analyzer.compareProgress()), TextStyle::caption))
                        ->monospaced()
                        ->secondary();
        m_percent->setObjectName(QStringLiteral("percent"));
        auto* card = new CardBox(t("compare.running"), QStringLiteral("hourglass"), Tint::blue,
                                 column({m_progress, m_percent}, 6));
        card->setObjectName(QStringLiteral("progressCard"));
        return card;
    }
    case Status::failed: {
        auto* warning = failureRow(*m_analyzer.compareError());
        warning->setObjectName(QStringLiteral("compareError"));
        return warning;
    }
    case Status::done: return resultFor(status);
    case Status::empty: break;
    }
    return nullptr;
}

QWidget* ComparisonView::resultFor(Status)
{
    const auto& result = m_analyzer.comparison();
    if (!result)
        return nullptr;
    // One view per kind of result, each given its own copy.
    m_resultView = std::visit(
        [](const auto& kind) -> QWidget* {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, AutosomalComparison>)
                return new AutosomalComparisonView(kind);
            else if constexpr (std::is_same_v<Kind, VariantSetComparison>)
                return new VariantComparisonView(kind);
            else if constexpr (std::is_same_v<Kind, MtComparison>)
                return new MtComparisonView(kind);
            else if constexpr (std::is_same_v<Kind, RegionComparison>)
                return new RegionComparisonView(kind);
            else if constexpr (std::is_same_v<Kind, MatchListComparison>)
                return new MatchComparisonView(kind);
            else
                return new YSTRComparisonView(kind);
        },
        *result);
    return m_resultView;
}

} // namespace sorvid
