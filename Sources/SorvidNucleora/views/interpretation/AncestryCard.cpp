#include "views/interpretation/AncestryCard.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "state/reference/ReferenceItem.h"
#include "views/interpretation/AncestryBars.h"
#include "views/kit/Buttons.h"
#include "views/kit/Layout.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"
#include "views/kit/Windows.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace sorvid {

using namespace kit;

namespace {

constexpr int partSpacing = 12;

} // namespace

AncestryCard::AncestryCard(const DNAFileSummary& file, ReferenceItem& status, Analysis analysis, QWidget* parent)
    : CardBox({}, QStringLiteral("globe.europe.africa.fill"), Tint::teal, nullptr, parent)
    , m_file(file)
    , m_status(status)
    , m_analysis(std::move(analysis))
    , m_fit(AncestryRun::buildFit(file.provenance.referenceBuild))
    , m_revision(status.revision())
    , m_statePart(vbox({}, 8))
    , m_explain(new ExplainBox({}))
{
    auto* stateHost = new QWidget;
    stateHost->setLayout(m_statePart);
    CardBox::setContent(column({stateHost, m_explain}, partSpacing));
    connect(&m_status, &ReferenceItem::changed, this, &AncestryCard::followStatus);
    onLanguageChanged(this, [this] {
        setTitle(t("af.title"));
        m_explain->setText(t("af.explain"));
        refresh();
    });
}

void AncestryCard::setFile(const DNAFileSummary& file)
{
    const bool otherFile = file.url != m_file.url;
    m_file = file;
    m_fit = AncestryRun::buildFit(file.provenance.referenceBuild);
    if (otherFile) {
        m_task.cancel();
        m_running = false;
        m_tableMissing = false;
        m_estimate.reset();
        m_error.reset();
        m_tooFew = false;
        m_partialVariantList = false;
    }
    refresh();
}

AncestryCard::State AncestryCard::state() const
{
    if (!m_status.isInstalled() || m_tableMissing)
        return State::needData;
    if (m_fit == AncestryRun::BuildFit::grch38)
        return State::grch38;
    if (m_fit == AncestryRun::BuildFit::otherAssembly)
        return State::otherAssembly;
    if (m_running)
        return State::running;
    if (m_estimate)
        return State::estimate;
    return State::idle;
}

std::optional<QString> AncestryCard::error() const
{
    if (m_tooFew)
        return t(m_partialVariantList ? "af.partialVCF" : "af.tooFew");
    if (m_error)
        return localizedFailure(*m_error);
    return std::nullopt;
}

void AncestryCard::followStatus()
{
    // The package was installed, replaced or removed: a table that could not be read is asked again.
    if (m_status.revision() != m_revision) {
        m_revision = m_status.revision();
        m_tableMissing = false;
    }
    refresh();
}

void AncestryCard::run()
{
    if (state() != State::idle)
        return;
    m_running = true;
    m_error.reset();
    m_tooFew = false;
    m_partialVariantList = false;
    refresh();
    const std::filesystem::path file = m_file.url;
    m_task.start([analysis = m_analysis, file](const Progress&) { return analysis(file); },
                 [this, file](const Outcome<AncestryRun::Finding>& outcome) {
                     // A change of file cancels the run; the test keeps a result off the card should the
                     // file have changed without that.
                     if (file != m_file.url)
                         return;
                     m_running = false;
                     if (outcome.ok()) {
                         const AncestryRun::Finding& finding = outcome.value();
                         if (finding.tableMissing)
                             m_tableMissing = true;
                         else if (finding.estimate)
                             m_estimate = finding.estimate;
                         else {
                             m_tooFew = true;
                             m_partialVariantList = finding.partialVariantList;
                         }
                     } else if (!outcome.cancelled()) {
                         m_error = outcome.failure().message;
                     }
                     refresh();
                 });
}

void AncestryCard::refresh()
{
    clearLayout(m_statePart);
    m_start = nullptr;
    m_openReferenceData = nullptr;
    m_bars = nullptr;
    switch (state()) {
    case State::needData:
        m_statePart->addWidget((new Label(t("af.needData"), TextStyle::callout))->secondary()->wrap());
        m_openReferenceData = button(t("refdata.title"), QStringLiteral("books.vertical"));
        smallControl(m_openReferenceData);
        connect(m_openReferenceData, &QPushButton::clicked, this, [] { Windows::shared().referenceData(); });
        m_statePart->addWidget(row({m_openReferenceData, stretch()}));
        break;
    case State::grch38: m_statePart->addWidget((new Label(t("af.build38")))->secondary()->wrap()); break;
    case State::otherAssembly:
        m_statePart->addWidget(
            (new Label(formatText(t("af.otherBuild"), {m_file.provenance.referenceBuild.value_or(QString())})))
                ->secondary()
                ->wrap());
        break;
    case State::running: m_statePart->addWidget(busyRow(t("af.running"))); break;
    case State::estimate:
        m_bars = new AncestryBars(*m_estimate);
        m_statePart->addWidget(m_bars);
        break;
    case State::idle:
        m_start = button(t("af.run"), QStringLiteral("play.fill"));
        connect(m_start, &QPushButton::clicked, this, &AncestryCard::run);
        m_statePart->addWidget(row({m_start, stretch()}));
        if (const auto failure = error())
            m_statePart->addWidget(warningRow(*failure, TextStyle::caption));
        break;
    }
}

} // namespace sorvid
