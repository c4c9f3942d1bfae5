#include "engine/interpretation/MedicalAnalysis.h"

#include "engine/comparison/GenotypeLoader.h"
#include "engine/foundation/BuildLabels.h"
#include "engine/haplogroups/ChipHaplogroups.h"
#include "engine/haplogroups/MtAligner.h"
#include "engine/intake/CompareCategory.h"
#include "engine/interpretation/ClinVarStore.h"
#include "engine/population/AlleleFrequencyStore.h"
#include "platform/tasks/Cancellation.h"

#include <algorithm>
#include <cctype>

namespace sorvid::MedicalAnalysis {

namespace {

bool isVCF(const std::filesystem::path& file)
{
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".vcf";
}

GWASMatchInput matchInput(const AutosomalComparer::Genotypes& genotypes,
                          const std::shared_ptr<const AlleleFrequencyTable>& frequencies)
{
    GWASMatchInput input;
    input.callNamed = [&genotypes](std::string_view name) -> std::optional<GWASMatchInput::Call> {
        const auto call = genotypes.byName.find(name);
        if (!call)
            return std::nullopt;
        return GWASMatchInput::Call{call->first, call->second};
    };
    if (frequencies)
        input.siteAlleles = [frequencies](std::uint64_t key) -> std::optional<std::pair<std::uint8_t, std::uint8_t>> {
            const auto site = frequencies->site(int(key >> 32), std::int64_t(key & 0xffffffffu));
            if (!site)
                return std::nullopt;
            return std::pair{std::uint8_t(site->ref), std::uint8_t(site->alt)};
        };
    return input;
}

} // namespace

bool isMitochondrialSequence(const DNAFileSummary& file)
{
    const auto category = CompareCategory::of(file);
    return category && *category == CompareCategory::mtSequence;
}

bool isOffered(const DNAFileSummary& file)
{
    // By the comparison category, not the kind alone: a genome VCF is scanned as a sequence, yet its
    // genotypes are compared (and matched) as autosomal data.
    const auto category = CompareCategory::of(file);
    return file.kind == DNAFileKind::autosomal
        || (category && (*category == CompareCategory::autosomal || *category == CompareCategory::mtSequence));
}

BuildChoice buildFor(const DNAFileSummary& file, const std::function<bool(GenomeBuild)>& clinVarInstalled)
{
    if (isMitochondrialSequence(file)) {
        for (const GenomeBuild build : allGenomeBuilds)
            if (clinVarInstalled(build))
                return {build, {}};
        return {GenomeBuild::grch37, {}};
    }
    const auto& label = file.provenance.referenceBuild;
    if (!label || label->trimmed().isEmpty())
        return {GenomeBuild::grch37, {}};
    if (const auto build = GenomeBuilds::from(label))
        return {build, *label};
    return {std::nullopt, *label};
}

QString buildLabel(GenomeBuild build)
{
    return build == GenomeBuild::grch38 ? ProvenanceDetector::grch38Label : ProvenanceDetector::grch37Label;
}

Result run(const Request& request)
{
    Result result;
    result.build = request.build;
    ClinVarStore& store = ClinVarStore::shared();
    const auto clinVar = store.entries(request.build);
    if (!clinVar) {
        result.status =
            store.needsUpdate(request.build) ? Result::Status::clinVarOutdated : Result::Status::clinVarMissing;
        return result;
    }
    const auto other = store.other(request.build);
    throwIfCancelled();

    if (request.mitochondrialSequence) {
        const MedicalReport::MtBases mt = MedicalReport::mtBases(MtAligner::profile(request.file));
        result.mtPositions = mt.size();
        if (mt.empty()) {
            result.status = Result::Status::noData;
            return result;
        }
        result.clinVar = MedicalReport::findings({}, mt, *clinVar, other.get());
        return result;
    }

    const bool withGWAS = GWASCatalogStore::shared().isInstalled();
    const AutosomalComparer::Genotypes genotypes = AutosomalComparer::load(request.file, withGWAS, {});
    throwIfCancelled();
    MedicalReport::MtBases mt;
    if (!isVCF(request.file))
        mt = MedicalReport::mtBases(ChipHaplogroups::readMarkers(request.file));
    throwIfCancelled();
    result.genotypes = genotypes.byPosition.size();
    result.mtPositions = mt.size();
    if (genotypes.byPosition.empty() && mt.empty()) {
        result.status = Result::Status::noData;
        return result;
    }
    result.clinVar = MedicalReport::findings(genotypes.byPosition, mt, *clinVar, other.get());
    if (withGWAS && !genotypes.byPosition.empty()) {
        // The frequency table is in GRCh37 positions; a GRCh38 key would name another site.
        const auto frequencies =
            request.build == GenomeBuild::grch37 ? AlleleFrequencyStore::shared().table() : nullptr;
        throwIfCancelled();
        result.gwas = GWASCatalogStore::shared().findings(matchInput(genotypes, frequencies));
        result.gwasMatched = true;
    }
    return result;
}

} // namespace sorvid::MedicalAnalysis
