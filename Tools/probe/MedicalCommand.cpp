// medical FILE: the ClinVar and GWAS findings of one raw-data file, as the medical window runs them: the
// build chosen from the file's label, the installed ClinVar tables of that build and the GWAS Catalog
// extract. The ClinVar list is in the report's order, the GWAS list in the store's.

#include "Probe.h"
#include "engine/intake/FileScanner.h"
#include "engine/interpretation/ClinVarStore.h"
#include "engine/interpretation/MedicalAnalysis.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sorvid::probe {

static QString categoryName(ClinVarEntry::Category category)
{
    switch (category) {
    case ClinVarEntry::Category::pathogenic: return QStringLiteral("pathogenic");
    case ClinVarEntry::Category::riskFactor: return QStringLiteral("riskFactor");
    case ClinVarEntry::Category::drugResponse: return QStringLiteral("drugResponse");
    case ClinVarEntry::Category::protective: return QStringLiteral("protective");
    case ClinVarEntry::Category::conflicting: return QStringLiteral("conflicting");
    case ClinVarEntry::Category::uncertain: return QStringLiteral("uncertain");
    case ClinVarEntry::Category::benign: return QStringLiteral("benign");
    case ClinVarEntry::Category::other: return QStringLiteral("other");
    }
    return QStringLiteral("other");
}

static QJsonValue medicalCommand(const QStringList& arguments)
{
    if (arguments.size() != 1)
        throw UsageError{QStringLiteral("one file")};
    const auto file = toPath(arguments[0]);
    const auto summary = FileScanner::summary(file, std::nullopt, {});
    if (!summary)
        throw Error(QStringLiteral("The file cannot be read or is of no supported kind."));
    if (!MedicalAnalysis::isOffered(*summary))
        throw Error(QStringLiteral("The file holds neither autosomal genotypes nor an mtDNA sequence."));
    const auto choice = MedicalAnalysis::buildFor(
        *summary, [](GenomeBuild build) { return ClinVarStore::shared().isInstalled(build); });
    if (!choice.build)
        throw Error(QStringLiteral("The file's positions are on another assembly (%1).").arg(choice.label));
    using Status = MedicalAnalysis::Result::Status;
    const auto result = MedicalAnalysis::run({file, MedicalAnalysis::isMitochondrialSequence(*summary), *choice.build});
    switch (result.status) {
    case Status::clinVarMissing:
        throw Error(QStringLiteral("No ClinVar is installed for ") + MedicalAnalysis::buildLabel(result.build));
    case Status::clinVarOutdated:
        throw Error(
            QStringLiteral("ClinVar for %1 is in the earlier format.").arg(MedicalAnalysis::buildLabel(result.build)));
    case Status::noData: throw Error(QStringLiteral("No genotypes could be read from the file."));
    case Status::done: break;
    }
    QJsonArray clinVar;
    for (const MedicalFinding& finding : result.clinVar)
        clinVar.append(QJsonObject{{QStringLiteral("chromosome"), qint64(finding.entry.chromosome)},
                                   {QStringLiteral("position"), qint64(finding.entry.position)},
                                   {QStringLiteral("category"), categoryName(finding.entry.category())},
                                   {QStringLiteral("copies"), finding.copies}});
    QJsonArray gwas;
    for (const GWASFinding& finding : result.gwas)
        gwas.append(finding.rsID());
    return QJsonObject{{QStringLiteral("clinVar"), clinVar}, {QStringLiteral("gwas"), gwas}};
}

SORVID_PROBE_COMMAND("medical", "FILE", medicalCommand);

} // namespace sorvid::probe
