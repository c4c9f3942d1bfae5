#include "state/interpretation/MedicalModel.h"

#include "engine/content/Localization.h"
#include "engine/interpretation/ClinVarStore.h"
#include "platform/text/Format.h"
#include "state/analyzer/DNAFileAnalyzer.h"

#include <algorithm>

namespace sorvid {

namespace {

/// The summary of a run, written when it is read: what medicalSummaryText needs of a result.
ShownText summaryOf(const MedicalAnalysis::Result& result)
{
    MedicalAnalysis::Result kept;
    kept.status = result.status;
    kept.build = result.build;
    kept.mtPositions = result.mtPositions;
    return ShownText([kept, count = result.clinVar.size()] { return medicalSummaryText(kept, count); });
}

} // namespace

QString medicalSummaryText(const MedicalAnalysis::Result& result)
{
    return medicalSummaryText(result, result.clinVar.size());
}

QString medicalSummaryText(const MedicalAnalysis::Result& result, std::size_t findings)
{
    using Status = MedicalAnalysis::Result::Status;
    const QString build = MedicalAnalysis::buildLabel(result.build);
    switch (result.status) {
    case Status::clinVarMissing: return formatText(t("med.needClinVar"), {build});
    case Status::clinVarOutdated: return formatText(t("med.needClinVarUpdate"), {build});
    case Status::noData: return t("med.noData");
    case Status::done: break;
    }
    QString text = formatText(tCounted("med.summary", double(findings)), {qint64(findings), build});
    if (result.mtPositions > 0)
        text += QLatin1Char(' ') + formatText(t("med.mtCount"), {qint64(result.mtPositions)});
    return text;
}

MedicalModel::MedicalModel(DNAFileAnalyzer& analyzer, QObject* parent)
    : QObject(parent)
    , m_analyzer(analyzer)
{
    // A file that leaves the data folder takes its findings along: the picker can no longer name it.
    connect(&analyzer, &DNAFileAnalyzer::overviewChanged, this, [this] {
        if (!m_fileID)
            return;
        const auto offered = files();
        if (std::none_of(offered.begin(), offered.end(),
                         [this](const DNAFileSummary& f) { return f.url == *m_fileID; }))
            chooseFile(std::nullopt);
    });
}

std::vector<DNAFileSummary> MedicalModel::files() const
{
    std::vector<DNAFileSummary> offered;
    for (const DNAFileSummary& file : m_analyzer.overview().files)
        if (MedicalAnalysis::isOffered(file))
            offered.push_back(file);
    return offered;
}

void MedicalModel::chooseFile(const std::optional<std::filesystem::path>& file)
{
    if (file == m_fileID)
        return;
    m_fileID = file;
    m_task.cancel();
    m_running = false;
    clearResults();
    Q_EMIT changed();
}

void MedicalModel::chooseStartingFile()
{
    if (m_fileID)
        return;
    const auto offered = files();
    const auto& selected = m_analyzer.selected();
    if (selected
        && std::any_of(offered.begin(), offered.end(), [&](const DNAFileSummary& f) { return f.url == selected->url; }))
        m_fileID = selected->url;
    else if (!offered.empty())
        m_fileID = offered.front().url;
    Q_EMIT changed();
}

void MedicalModel::clearResults()
{
    m_hasRun = false;
    m_message.reset();
    m_clinVar = ClinVarFindingList();
    m_gwas = GWASFindingList();
    m_gwasMatched = false;
    m_ranOnSequence = false;
    ++m_findingsRevision;
}

void MedicalModel::run()
{
    if (!canRun())
        return;
    const auto offered = files();
    const auto file =
        std::find_if(offered.begin(), offered.end(), [this](const DNAFileSummary& f) { return f.url == *m_fileID; });
    if (file == offered.end())
        return;
    const bool mitochondrial = MedicalAnalysis::isMitochondrialSequence(*file);
    const auto choice =
        MedicalAnalysis::buildFor(*file, [](GenomeBuild build) { return ClinVarStore::shared().isInstalled(build); });
    if (!choice.build) {
        m_message = ShownText([label = choice.label] { return formatText(t("med.otherAssembly"), {label}); });
        Q_EMIT changed();
        return;
    }
    const MedicalAnalysis::Request request{file->url, mitochondrial, *choice.build};
    m_running = true;
    m_message.reset();
    Q_EMIT changed();
    m_task.start(
        [request](const Progress&) { return MedicalAnalysis::run(request); },
        [this, mitochondrial](const Outcome<MedicalAnalysis::Result>& outcome) { apply(outcome, mitochondrial); });
}

void MedicalModel::apply(const Outcome<MedicalAnalysis::Result>& outcome, bool mitochondrial)
{
    if (outcome.cancelled())
        return;
    if (outcome.ok()) {
        const MedicalAnalysis::Result* result = &outcome.value();
        m_message = summaryOf(*result);
        if (result->status == MedicalAnalysis::Result::Status::done) {
            m_clinVar = ClinVarFindingList(result->clinVar);
            m_gwas = GWASFindingList(result->gwas);
            m_gwasMatched = result->gwasMatched;
            m_ranOnSequence = mitochondrial;
            ++m_findingsRevision;
            m_hasRun = true;
        }
    } else {
        m_message = ShownText::failure(outcome.failure().message);
        m_hasRun = true;
    }
    m_running = false;
    Q_EMIT changed();
}

std::optional<QString> MedicalModel::message() const
{
    if (!m_message)
        return std::nullopt;
    return m_message->text();
}

bool MedicalModel::clinVarNeedsUpdate()
{
    ClinVarStore& store = ClinVarStore::shared();
    return store.needsUpdate(GenomeBuild::grch37) || store.needsUpdate(GenomeBuild::grch38);
}

} // namespace sorvid
