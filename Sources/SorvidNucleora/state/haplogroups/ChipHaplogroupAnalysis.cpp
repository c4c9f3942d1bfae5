#include "state/haplogroups/ChipHaplogroupAnalysis.h"

#include "engine/coordinates/GenomeBuild.h"
#include "engine/haplogroups/AncientDNAStore.h"
#include "engine/haplogroups/YSNPPositionStore.h"
#include "engine/haplogroups/YTreeStore.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Outcome.h"

namespace sorvid::ChipHaplogroupAnalysis {

bool acceptsYPlacement(const YHaplogroupResult& result)
{
    return result.matchedSNPs >= fewestMatchedSNPs && result.matchedSNPs >= matchedPerOffPathHit * result.offPathHits;
}

bool usesGRCh38(const DNAFileSummary& file)
{
    return GenomeBuilds::from(file.provenance.referenceBuild) == GenomeBuild::grch38;
}

YSection ySection(const ChipUniparentalMarkers& markers, const DNAFileSummary& file, bool positionsInstalled,
                  bool placed)
{
    if (markers.y.empty())
        return YSection::noMarkers;
    if (usesGRCh38(file))
        return YSection::build38;
    if (!positionsInstalled)
        return YSection::needPositions;
    return placed ? YSection::placed : YSection::unreliable;
}

namespace {

/// The Y step: name the derived SNPs, place them, keep a trusted placement and its ancient matches. Throws
/// the list's and the installed tree's errors.
void placeY(Findings& findings)
{
    const std::shared_ptr<const YSNPPositionTable> table = YSNPPositionStore::shared().table();
    if (!table)
        return; // no list installed: the card offers it
    const QSet<QString> derived = ChipHaplogroups::yDerived(findings.markers, *table);
    throwIfCancelled();
    // A damaged installed tree throws here; taking the backbone instead would hide that it is damaged.
    const std::optional<YTree> installed = YTreeStore::shared().detailedTree();
    const YTree& tree = installed ? *installed : YTree::backbone();
    const std::optional<YHaplogroupResult> result = YHaplogroupClassifier::classify(derived, tree);
    if (result && acceptsYPlacement(*result))
        findings.y = result;
    findings.yDerivedCount = derived.size();
    throwIfCancelled();

    AncientDNAStore& ancient = AncientDNAStore::shared();
    if (findings.y && findings.y->node && ancient.isInstalled())
        if (const AncientDNAStore::Samples samples = ancient.samples())
            findings.ancientY = AncientMatcher::yMatches(*samples, tree, *findings.y->node);
}

void placeMt(Findings& findings)
{
    if (findings.markers.mt.size() < fewestMtMarkers)
        return;
    findings.mt = MtHaplogroupClassifier::classify(ChipHaplogroups::mtProfile(findings.markers.mt), mtTolerance);
}

} // namespace

Findings analyse(const DNAFileSummary& file)
{
    Findings findings;
    findings.markers = ChipHaplogroups::readMarkers(file.url);
    throwIfCancelled();
    try {
        placeMt(findings);
        throwIfCancelled();
        if (!findings.markers.y.empty() && !usesGRCh38(file))
            placeY(findings);
        throwIfCancelled();
        // The Y matches come first, then the mt matches, each as soon as its placement stands.
        AncientDNAStore& ancient = AncientDNAStore::shared();
        if (findings.mt && ancient.isInstalled())
            if (const AncientDNAStore::Samples samples = ancient.samples())
                findings.ancientMt = AncientMatcher::mtMatches(*samples, findings.mt->best.name);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        findings.error = failureFrom(std::current_exception()).message;
    }
    return findings;
}

} // namespace sorvid::ChipHaplogroupAnalysis
