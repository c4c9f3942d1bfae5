#include "engine/bigy/VariantVerdicts.h"

#include "platform/text/Numbers.h"

#include <set>

namespace sorvid::BigYDatasetChecker {

namespace {

std::string upper(const QString& text)
{
    return upperAscii(text.toStdString());
}

} // namespace

std::optional<std::int64_t> trustedDepth(const VCFSite& site)
{
    if (site.depth && *site.depth >= 0)
        return site.depth;
    return std::nullopt;
}

std::optional<std::pair<std::int64_t, std::int64_t>> supportingReads(const VCFSite& site, bool derivedIsReference)
{
    if (site.alleleDepths.size() < 2)
        return std::nullopt;
    std::int64_t total = 0;
    for (std::int64_t reads : site.alleleDepths) {
        const auto sum = reads >= 0 ? checkedAdd(total, reads) : std::nullopt;
        if (!sum)
            return std::nullopt;
        total = *sum;
    }
    const std::int64_t reference = site.alleleDepths.front();
    return std::pair{derivedIsReference ? reference : total - reference, total};
}

std::optional<ReadCaution> readCaution(const VCFSite& site, std::optional<std::int64_t> medianDepth,
                                       bool derivedIsReference)
{
    if (site.mappingQuality && *site.mappingQuality < lowMappingQuality)
        return ReadCaution::lowMappingQuality;
    const auto depth = trustedDepth(site);
    if (site.mappingQualityZero && *site.mappingQualityZero >= 0 && depth && *depth >= 1
        && double(*depth) * cautionShare < double(*site.mappingQualityZero))
        return ReadCaution::manyUnmappable;
    if (const auto reads = supportingReads(site, derivedIsReference)) {
        const auto [supporting, total] = *reads;
        if (total > mixedReadsMinimumReads && double(total) * cautionShare < double(total - supporting))
            return ReadCaution::mixedReads;
    }
    if (depth && medianDepth && *medianDepth >= excessDepthMinimumMedian) {
        // A median too large to double cannot be exceeded by any depth.
        const auto doubled = checkedMul(*medianDepth, 2);
        const auto bound = doubled ? checkedAdd(*doubled, excessDepthMargin) : std::nullopt;
        if (bound && *depth > *bound)
            return ReadCaution::excessDepth;
    }
    return std::nullopt;
}

VariantCheck checkVariant(const VerdictContext& context, std::optional<QString> name, std::int64_t position,
                          const QString& ancestral, const QString& derived, std::optional<bool> onTree)
{
    VariantCheck check;
    check.name = std::move(name);
    check.position = position;
    check.ancestral = ancestral;
    check.derived = derived;
    check.onTree = onTree;
    if (context.regions)
        check.inRegions = context.regions->contains("Y", position);
    const bool outside = check.inRegions == false;
    if (context.sites) {
        if (const auto found = context.sites->find(position); found != context.sites->end())
            check.site = found->second;
    }
    auto decide = [&](Verdict verdict) {
        check.verdict = outside ? Verdict::outsideRegions : verdict;
        return check;
    };
    if (!context.hasVCF)
        return decide(Verdict::unchecked);
    if (!check.site)
        return decide(Verdict::notInVCF);

    const VCFSite& site = *check.site;
    const std::vector<std::int64_t> called = site.calledAlleles();
    const std::set<std::int64_t> distinct(called.begin(), called.end());
    const bool complete = site.isCompleteCall();
    const bool pass = site.filter == "PASS";
    const bool referenceDerived = check.derivedIsReference();
    const std::string wanted = upper(derived);
    auto altIs = [&](std::int64_t index, const std::string& base) {
        return index >= 1 && index <= std::int64_t(site.alt.size())
            && upperAscii(site.alt[std::size_t(index - 1)]) == base;
    };
    auto carriesDerived = [&](std::int64_t index) {
        if (index == 0)
            return referenceDerived;
        return index >= 1 && (derived.isEmpty() || altIs(index, wanted));
    };
    bool showsDerived = false;
    for (std::int64_t index : called)
        showsDerived = showsDerived || carriesDerived(index);

    // A PASS call of the other allele alone contradicts the list, wherever the BED stands: allele 0 for an
    // ordinary variant, the listed ancestral allele where the derived one is the reference.
    if (complete && pass) {
        const bool otherAllele = referenceDerived ? distinct.size() == 1 && !ancestral.isEmpty()
                                                        && altIs(*distinct.begin(), upper(ancestral))
                                                  : !distinct.empty() && *distinct.rbegin() < 1;
        if (otherAllele) {
            check.verdict = Verdict::contradicted;
            return check;
        }
    }
    if (complete && distinct.size() <= 1 && showsDerived) {
        const auto depth = trustedDepth(site);
        if (!pass || !depth || *depth < confirmedMinimumDepth || outside)
            return decide(Verdict::weak);
        check.verdict = Verdict::confirmed;
        check.caution = readCaution(site, context.medianDepth, referenceDerived);
        return check;
    }
    return decide(Verdict::weak);
}

} // namespace sorvid::BigYDatasetChecker
