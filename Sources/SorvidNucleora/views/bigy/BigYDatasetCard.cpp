#include "views/bigy/BigYDatasetCard.h"

#include "engine/bigy/BigYDatasetChecker.h"
#include "engine/content/Localization.h"
#include "engine/genealogy/PDFReports.h"
#include "platform/folders/AppFolders.h"
#include "platform/settings/Settings.h"
#include "platform/text/Format.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/bigy/BigYViewRules.h"
#include "views/bigy/BigYReportView.h"
#include "views/kit/Buttons.h"
#include "views/kit/Cards.h"
#include "views/kit/Controls.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/PDFExport.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace sorvid {

using namespace kit;

namespace {

/// Whether the PDF report names the matches; off until the user turns it on.
const QString pdfNamesSetting = QStringLiteral("sorvid_bigy_pdfNames");

struct Part {
    const char* label; ///< a translation key, or a fixed text when fixed is set
    bool fixed;
    std::optional<std::filesystem::path> BigYDatasetFiles::*field;
};

constexpr Part parts[] = {
    {"bigy.part.named", false, &BigYDatasetFiles::named},
    {"bigy.part.private", false, &BigYDatasetFiles::privateVariants},
    {"bigy.part.matches", false, &BigYDatasetFiles::matches},
    {"bigy.part.snpResults", false, &BigYDatasetFiles::snpResults},
    {"Y-STR", true, &BigYDatasetFiles::ystr},
    {"VCF", true, &BigYDatasetFiles::vcf},
    {"BED", true, &BigYDatasetFiles::bed},
    {"BAM", true, &BigYDatasetFiles::bam},
    {"BAI", true, &BigYDatasetFiles::bai},
};

/// One part of the dataset: a green check or a grey cross beside its label, the file's name as help.
QWidget* partChip(const Part& part, const std::optional<std::filesystem::path>& path)
{
    const bool present = path.has_value();
    const QString label = part.fixed ? QString::fromLatin1(part.label) : t(part.label);
    auto* symbol = symbolLabel(
        present ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("xmark.circle"),
        [present] { return present ? Theme::current().tint(Tint::green) : Theme::current().secondaryText(); }, 13);
    auto* text = (new Label(label, TextStyle::caption))->bold();
    auto* chip = row({symbol, text}, 4);
    chip->setObjectName(label);
    chip->setProperty("present", present);
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QString help = present ? toQString(path->filename()) : t("bigy.part.missing");
    setPlainToolTip(chip, help);
    chip->setAccessibleName(labelled(label, help));
    return chip;
}

} // namespace

BigYDatasetCard::BigYDatasetCard(const DNAFileSummary& file, DNAFileAnalyzer& analyzer, QWidget* parent)
    : QWidget(parent)
    , m_file(file)
    , m_analyzer(analyzer)
    , m_layout(vbox({}, 0))
{
    setLayout(m_layout);
    connect(&analyzer, &DNAFileAnalyzer::overviewChanged, this, [this] { refresh(); });
    onLanguageChanged(this, [this] {
        if (m_card)
            m_card->setTitle(t("bigy.title"));
        if (m_hint)
            m_hint->setText(t("bigy.ambiguousKit"));
        showComponents();
        showState();
    });
    refresh();
}

void BigYDatasetCard::setFile(const DNAFileSummary& file)
{
    m_file = file;
    refresh();
}

void BigYDatasetCard::refresh()
{
    const std::vector<DNAFileSummary>& files = m_analyzer.overview().files;
    std::optional<BigYDatasetFiles> dataset = BigYDatasetFiles::collect(m_file, files);
    const bool changed = m_datasetKnown && dataset != m_dataset;
    const bool first = !m_datasetKnown;
    m_datasetKnown = true;
    if (changed) {
        // The report and a check under way belong to the files they were made of, not to these.
        m_report.reset();
        m_pdfError.reset();
        if (m_running) {
            m_task.cancel();
            m_running = false;
            m_progress = 0;
        }
    }
    m_dataset = std::move(dataset);

    Shows shows = Shows::nothing;
    if (m_dataset)
        shows = Shows::card;
    else if ((m_file.kind == DNAFileKind::yDNA || m_file.kind == DNAFileKind::regions)
             && BigYViewRules::mixesKits(m_file, files))
        shows = Shows::ambiguousKit;

    if (shows != m_shows || first) {
        clearLayout(m_layout);
        m_hint = nullptr;
        m_card = nullptr;
        m_components = nullptr;
        m_runButton = nullptr;
        m_bar = nullptr;
        m_reportView = nullptr;
        m_componentSlot = m_stateSlot = m_errorSlot = nullptr;
        if (shows == Shows::ambiguousKit) {
            m_hint = new ExplainBox(t("bigy.ambiguousKit"));
            m_layout->addWidget(m_hint);
        } else if (shows == Shows::card) {
            m_componentSlot = vbox({}, 0);
            m_stateSlot = vbox({}, 0);
            m_errorSlot = vbox({}, 0);
            auto* explain = new ExplainBox(t("bigy.explain"));
            onLanguageChanged(explain, [explain] { explain->setText(t("bigy.explain")); });
            m_card = new CardBox(t("bigy.title"), QStringLiteral("checklist"), Tint::orange,
                                 column({m_componentSlot, m_stateSlot, m_errorSlot, explain}, 14));
            m_layout->addWidget(m_card);
        }
        const bool showsChanged = shows != m_shows;
        m_shows = shows;
        // A card outside any window is shown by whoever places it; only hiding is safe here.
        if (shows == Shows::nothing)
            hide();
        else if (parentWidget())
            show();
        if (showsChanged)
            Q_EMIT this->showsChanged();
    }
    if (m_card) {
        showComponents();
        if (changed || first || !m_stateSlot->count())
            showState();
    }
}

void BigYDatasetCard::showComponents()
{
    if (!m_componentSlot || !m_dataset)
        return;
    clearLayout(m_componentSlot);
    auto* list = vbox({}, 6);
    if (m_dataset->kit)
        list->addWidget((new Label(formatText(t("bigy.kit"), {*m_dataset->kit}), TextStyle::callout))->bold());
    m_components = new QWidget;
    m_components->setObjectName(QStringLiteral("components"));
    auto* flow = new FlowLayout(8, 6, m_components);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Part& part : parts)
        flow->addWidget(partChip(part, (*m_dataset).*part.field));
    list->addWidget(m_components);
    m_componentSlot->addLayout(list);
}

void BigYDatasetCard::showState()
{
    if (!m_stateSlot)
        return;
    clearLayout(m_stateSlot);
    clearLayout(m_errorSlot);
    m_runButton = nullptr;
    m_pdfButton = nullptr;
    m_bar = nullptr;
    m_reportView = nullptr;
    if (m_running) {
        m_bar = new QProgressBar;
        m_bar->setRange(0, 1000);
        m_bar->setTextVisible(false);
        m_bar->setValue(int(std::clamp(m_progress, 0.0, 1.0) * 1000));
        m_bar->setAccessibleName(t("bigy.running"));
        m_stateSlot->addWidget(column({m_bar, (new Label(t("bigy.running"), TextStyle::caption))->secondary()}, 6));
    } else if (m_report) {
        m_reportView = new BigYReportView(*m_report);
        m_runButton = button(t("bigy.rerun"), QStringLiteral("arrow.clockwise"));
        smallControl(m_runButton);
        m_pdfButton = translatedButton("pdf.save", QStringLiteral("doc.richtext"));
        m_pdfButton->setObjectName(QStringLiteral("pdfButton"));
        smallControl(m_pdfButton);
        connect(m_pdfButton, &QPushButton::clicked, this, &BigYDatasetCard::savePDF);
        // The check box's label wraps below the buttons where the card is narrow.
        QWidget* actions = row({m_runButton, m_pdfButton, stretch()}, 8);
        if (m_report->matchCount > 0) {
            auto* names = new QCheckBox;
            names->setObjectName(QStringLiteral("pdfNames"));
            names->setChecked(Settings::shared().flag(pdfNamesSetting));
            connect(names, &QCheckBox::toggled, this,
                    [](bool on) { Settings::shared().setValue(pdfNamesSetting, on); });
            actions = column({actions, wrappingCheckBox(names, "bigy.x.pdfNames")}, 8);
        }
        m_stateSlot->addWidget(column({m_reportView, actions}, 14));
    } else {
        m_runButton = button(t("bigy.run"), QStringLiteral("play.circle.fill"), ButtonKind::prominent);
        m_stateSlot->addWidget(row({m_runButton, stretch()}));
    }
    if (m_runButton) {
        m_runButton->setObjectName(QStringLiteral("run"));
        connect(m_runButton, &QPushButton::clicked, this, [this] { run(); });
    }
    if (m_error)
        m_errorSlot->addWidget(failureRow(*m_error));
    if (m_pdfError) {
        auto* warning = failureRow(*m_pdfError);
        warning->setObjectName(QStringLiteral("pdfError"));
        m_errorSlot->addWidget(warning);
    }
}

void BigYDatasetCard::savePDF()
{
    if (!m_report)
        return;
    savePDFReport(
        this, PDFReports::bigYFileName(*m_report), [this] { return reportHTML(); },
        [this](const std::optional<QString>& error) { showPDFOutcome(error); });
}

void BigYDatasetCard::writePDF(const std::filesystem::path& path)
{
    showPDFOutcome(writePDFReport([this] { return reportHTML(); }, path));
}

QString BigYDatasetCard::reportHTML() const
{
    if (!m_report)
        return {};
    const std::optional<int> year = BigYViewRules::explainerBirthYear(Settings::shared().text(birthYearSetting));
    return PDFReports::bigYHTML(*m_report, Localization::shared().language(), Settings::shared().flag(pdfNamesSetting),
                                year);
}

void BigYDatasetCard::showPDFOutcome(const std::optional<QString>& error)
{
    if (error == m_pdfError)
        return;
    m_pdfError = error;
    showState();
}

void BigYDatasetCard::run()
{
    if (!m_dataset || m_running)
        return;
    const BigYDatasetFiles files = *m_dataset;
    m_running = true;
    m_error.reset();
    m_pdfError.reset();
    m_progress = 0;
    showState();
    m_task.start([files](const Progress& progress) { return BigYDatasetChecker::run(files, progress.function()); },
                 [this, files](const Outcome<BigYReport>& outcome) {
                     m_running = false;
                     // A dataset change cancels the run; this test keeps any other way of moving on safe.
                     if (m_dataset != files) {
                         showState();
                         return;
                     }
                     if (outcome.ok())
                         m_report = outcome.value();
                     else if (!outcome.cancelled())
                         m_error = outcome.failure().message;
                     showState();
                 },
                 [this](double fraction) {
                     m_progress = fraction;
                     if (m_bar)
                         m_bar->setValue(int(std::clamp(fraction, 0.0, 1.0) * 1000));
                 });
}

} // namespace sorvid
