#include "views/interpretation/MedicalView.h"

#include "engine/content/Localization.h"
#include "platform/folders/AppFolders.h"
#include "platform/text/Format.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/interpretation/MedicalModel.h"
#include "state/reference/ReferenceItems.h"
#include "views/interpretation/ClinVarFindingsView.h"
#include "views/interpretation/GWASFindingsView.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Buttons.h"
#include "views/kit/Cards.h"
#include "views/kit/Controls.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"
#include "views/kit/Windows.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>

namespace sorvid {

namespace {

constexpr int rowSpacing = 12;
constexpr int padding = 20;
constexpr int pickerMaximumWidth = 460;
constexpr int tabsMaximumWidth = 420;
constexpr int bannerPadding = 10;
constexpr qreal bannerRadius = 8;
constexpr qreal bannerOpacity = 0.10;
constexpr int busyWidth = 60;
constexpr QSize smallestSize(980, 620);

/// An icon beside a wrapping text in one tint.
QWidget* tintedRow(const QString& symbol, std::string_view key, kit::Tint tint)
{
    const auto colour = [tint] { return kit::Theme::current().tint(tint); };
    const int size = QFontMetrics(kit::Theme::current().font(kit::TextStyle::callout)).height();
    auto* text = kit::translated(key, kit::TextStyle::callout);
    text->wrap()->tinted(tint);
    return kit::row({kit::aligned(kit::symbolLabel(symbol, colour, size), Qt::AlignTop), kit::grow(text)}, 8);
}

/// A file straight in the data folder has no owner and goes by its name alone.
QString fileLabel(const DNAFileSummary& file)
{
    return file.owner.isEmpty() ? file.name : file.owner + QStringLiteral(" \u00b7 ") + file.name;
}

} // namespace

MedicalView::MedicalView(DNAFileAnalyzer& analyzer, QWidget* parent)
    : QWidget(parent)
    , m_model(std::make_unique<MedicalModel>(analyzer))
    , m_picker(new QComboBox)
    , m_run(kit::translatedButton("med.run", {}, kit::ButtonKind::prominent))
    , m_close(kit::translatedButton("close"))
    , m_busy(new QProgressBar)
    , m_status(new kit::Label({}, kit::TextStyle::callout))
    , m_startHint(kit::translated("med.start", kit::TextStyle::callout))
    , m_tabs(new kit::SegmentedControl)
    , m_pages(new QStackedWidget)
    , m_clinVarPage(new QWidget)
    , m_gwasView(new GWASFindingsView)
    , m_gwasNotice(new kit::Label({}, kit::TextStyle::body))
{
    const int titleSize = QFontMetrics(kit::Theme::current().font(kit::TextStyle::title2)).height();
    auto* icon = kit::symbolLabel(
        QStringLiteral("cross.case"), [] { return kit::Theme::current().text(); }, titleSize);
    auto* title = kit::translated("med.title", kit::TextStyle::title2);
    title->bold();
    kit::setCancelAction(m_close);
    connect(m_close, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });

    auto* banner = new kit::RoundedPanel;
    banner->setRadius(bannerRadius);
    banner->setFill([] {
        QColor fill = kit::Theme::current().tint(kit::Tint::orange);
        fill.setAlphaF(bannerOpacity);
        return fill;
    });
    banner->setLayout(
        kit::vbox({tintedRow(QStringLiteral("exclamationmark.triangle.fill"), "med.banner", kit::Tint::orange)}, 0,
                  kit::margins(bannerPadding)));

    auto* fileTitle = new kit::Label;
    fileTitle->setBuddy(m_picker);
    m_picker->setMaximumWidth(pickerMaximumWidth);
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_picker->setMinimumContentsLength(36);
    m_picker->setObjectName(QStringLiteral("medicalFile"));
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        const QString path = m_picker->itemData(index).toString();
        m_model->chooseFile(path.isEmpty() ? std::nullopt : std::optional(toPath(path)));
    });
    connect(m_run, &QPushButton::clicked, this, [this] { m_model->run(); });
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedWidth(busyWidth);
    m_busy->setMaximumHeight(8);

    m_updateNotice = tintedRow(QStringLiteral("arrow.triangle.2.circlepath"), "med.clinvarUpdate", kit::Tint::blue);
    m_status->wrap()->secondary()->selectable();
    m_status->setObjectName(QStringLiteral("medicalStatus"));
    // Until the first analysis the window says what its button does rather than showing an empty page.
    m_startHint->wrap()->secondary();
    m_startHint->setObjectName(QStringLiteral("medicalStartHint"));

    m_tabs->setMaximumWidth(tabsMaximumWidth);
    connect(m_tabs, &kit::SegmentedControl::changed, this,
            [this](int index) { showTab(index == 0 ? Tab::clinVar : Tab::gwas); });
    m_clinVarPage->setLayout(kit::vbox({}, 0));
    m_gwasNotice->wrap()->secondary();
    m_gwasNotice->setObjectName(QStringLiteral("medicalGWASNotice"));
    m_referenceData = kit::translatedButton("refdata.title");
    connect(m_referenceData, &QPushButton::clicked, this, [] { kit::Windows::shared().referenceData(); });
    m_gwasNoticePage = kit::column({m_gwasNotice, kit::row({m_referenceData, kit::stretch()}, 8), kit::stretch()}, 8);
    m_pages->addWidget(m_clinVarPage);
    m_pages->addWidget(m_gwasView);
    m_pages->addWidget(m_gwasNoticePage);
    m_results = kit::column({kit::aligned(m_tabs, Qt::AlignLeft), kit::grow(m_pages)}, 8);

    // The results' place is kept while they are hidden, so that the rows above keep their height and the
    // footer stays at the bottom.
    auto* resultsArea = new QWidget;
    resultsArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    resultsArea->setLayout(kit::vbox({m_startHint, kit::grow(m_results)}, 0));

    auto* footer = kit::translated("med.footer", kit::TextStyle::caption);
    footer->wrap()->secondary();

    setLayout(kit::vbox({kit::row({icon, title, kit::stretch(), m_close}, 8), banner,
                         kit::row({fileTitle, m_picker, m_run, m_busy, kit::stretch()}, 8), m_updateNotice, m_status,
                         kit::grow(resultsArea), footer},
                        rowSpacing, kit::margins(padding)));
    setMinimumSize(smallestSize);

    connect(m_model.get(), &MedicalModel::changed, this, &MedicalView::refresh);
    connect(&analyzer, &DNAFileAnalyzer::overviewChanged, this, &MedicalView::refreshPicker);
    connect(&ReferenceItems::gwasCatalog(), &ReferenceItem::changed, this, &MedicalView::refreshResults);
    kit::onLanguageChanged(this, [this, fileTitle] {
        fileTitle->setText(t("file"));
        m_picker->setAccessibleName(t("file"));
        refresh();
    });
    refresh();
}

MedicalView::~MedicalView() = default;

void MedicalView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        m_model->chooseStartingFile();
    }
}

void MedicalView::refresh()
{
    refreshPicker();
    m_run->setEnabled(m_model->canRun());
    m_busy->setVisible(m_model->running());
    m_updateNotice->setVisible(MedicalModel::clinVarNeedsUpdate());
    m_status->setVisible(m_model->message().has_value());
    m_status->setText(m_model->message().value_or(QString()));
    refreshResults();
}

void MedicalView::refreshPicker()
{
    const auto files = m_model->files();
    m_picker->clear();
    m_picker->addItem(QStringLiteral("\u2014"), QString());
    int current = 0;
    for (const DNAFileSummary& file : files) {
        m_picker->addItem(fileLabel(file), toQString(file.url));
        if (m_model->fileID() == file.url)
            current = m_picker->count() - 1;
    }
    m_picker->setCurrentIndex(current);
}

void MedicalView::refreshResults()
{
    m_results->setVisible(m_model->hasRun());
    m_startHint->setVisible(!m_model->hasRun() && !m_model->running() && !m_model->message());
    m_tabs->setSegments({QStringLiteral("ClinVar (") + groupedNumber(std::int64_t(m_model->clinVar().findings().size()))
                             + QLatin1Char(')'),
                         t("med.tab.gwas") + QStringLiteral(" (")
                             + groupedNumber(std::int64_t(m_model->gwas().findings().size())) + QLatin1Char(')')});
    m_tabs->setCurrent(m_tab == Tab::clinVar ? 0 : 1);
    if (m_shownRevision != m_model->findingsRevision()) {
        m_shownRevision = m_model->findingsRevision();
        m_gwasView->setFindings(m_model->gwas());
        if (m_tab == Tab::clinVar)
            showClinVar();
    }
    if (m_tab == Tab::gwas) {
        const QString notice = gwasNotice();
        m_gwasNotice->setText(notice);
        // The way to the package only where installing it is what is missing.
        m_referenceData->setVisible(!m_model->ranOnSequence() && !ReferenceItems::gwasCatalog().isInstalled());
        m_pages->setCurrentWidget(notice.isEmpty() ? static_cast<QWidget*>(m_gwasView) : m_gwasNoticePage);
    }
}

const char* MedicalView::gwasNoticeKey(bool ranOnSequence, bool catalogInstalled, bool catalogMatched)
{
    if (ranOnSequence)
        return "med.gwasSequence";
    if (!catalogInstalled)
        return "med.gwasMissing";
    // Installed after the run: an empty table would claim that nothing was found.
    if (!catalogMatched)
        return "med.gwasRunAgain";
    return nullptr;
}

QString MedicalView::gwasNotice() const
{
    const char* key =
        gwasNoticeKey(m_model->ranOnSequence(), ReferenceItems::gwasCatalog().isInstalled(), m_model->gwasMatched());
    return key ? t(key) : QString();
}

void MedicalView::showTab(Tab tab)
{
    const bool again = tab != m_tab;
    m_tab = tab;
    if (tab == Tab::clinVar && again)
        showClinVar();
    if (tab == Tab::clinVar)
        m_pages->setCurrentWidget(m_clinVarPage);
    refreshResults();
}

void MedicalView::showClinVar()
{
    // Made anew, so that its filters start at their defaults.
    kit::clearLayout(m_clinVarPage->layout());
    m_clinVarView = new ClinVarFindingsView(m_model->clinVar());
    m_clinVarPage->layout()->addWidget(m_clinVarView);
    m_pages->setCurrentWidget(m_clinVarPage);
}

QString MedicalView::statusText() const
{
    return m_status->isVisibleTo(this) ? m_status->text() : QString();
}

} // namespace sorvid
