#include "state/reference/ReferenceItems.h"

#include "engine/coordinates/CytobandStore.h"
#include "engine/coordinates/GeneticMapStore.h"
#include "engine/haplogroups/AncientDNAStore.h"
#include "engine/haplogroups/FTDNATreeStore.h"
#include "engine/interpretation/ClinVarStore.h"
#include "engine/interpretation/GWASCatalogStore.h"
#include "engine/population/AlleleFrequencyStore.h"

namespace sorvid {

namespace {

// The packages whose downloads report no progress pass none on: their rows show a busy spinner.

ReferenceItem* makeCytobands(GenomeBuild build)
{
    return new ReferenceItem(
        QStringLiteral("cyto") + rawValue(build), [build] { return CytobandStore::shared().isInstalled(build); },
        [build](const ProgressFn&) { CytobandStore::shared().download(build); },
        [build](const std::filesystem::path& file) { CytobandStore::shared().importFile(file, build); },
        [build] { CytobandStore::shared().remove(build); });
}

ReferenceItem* makeFTDNA(FTDNATree::Kind kind)
{
    return new ReferenceItem(
        QStringLiteral("ftdna") + FTDNATree::rawValue(kind), [kind] { return FTDNATreeStore::isInstalled(kind); },
        [kind](const ProgressFn&) { FTDNATreeStore::shared().download(kind); },
        [kind](const std::filesystem::path& file) { FTDNATreeStore::shared().importFile(file, kind); },
        [kind] { FTDNATreeStore::shared().remove(kind); });
}

ReferenceItem* makeClinVar(GenomeBuild build)
{
    return new ReferenceItem(
        QStringLiteral("clinvar") + rawValue(build), [build] { return ClinVarStore::shared().isInstalled(build); },
        [build](const ProgressFn& progress) { ClinVarStore::shared().download(build, progress); },
        [build](const std::filesystem::path& file) { ClinVarStore::shared().importFile(file, build); },
        [build] { ClinVarStore::shared().remove(build); });
}

} // namespace

namespace ReferenceItems {

// Every item lives as long as the process.

ReferenceItem& geneticMap38()
{
    static auto* item = new ReferenceItem(
        QStringLiteral("gmap38"), [] { return GeneticMapStore::grch38().isInstalled(); },
        [](const ProgressFn&) { GeneticMapStore::grch38().download(); },
        [](const std::filesystem::path& zip) { GeneticMapStore::grch38().install(zip); },
        [] { GeneticMapStore::grch38().remove(); });
    return *item;
}

ReferenceItem& cytobands37()
{
    static auto* item = makeCytobands(GenomeBuild::grch37);
    return *item;
}

ReferenceItem& cytobands38()
{
    static auto* item = makeCytobands(GenomeBuild::grch38);
    return *item;
}

ReferenceItem& ftdnaY()
{
    static auto* item = makeFTDNA(FTDNATree::Kind::y);
    return *item;
}

ReferenceItem& ftdnaMt()
{
    static auto* item = makeFTDNA(FTDNATree::Kind::mt);
    return *item;
}

ReferenceItem& ancientDNA()
{
    static auto* item = new ReferenceItem(
        QStringLiteral("aadr"), [] { return AncientDNAStore::shared().isInstalled(); },
        [](const ProgressFn& progress) { AncientDNAStore::shared().download(progress); },
        [](const std::filesystem::path& file) { AncientDNAStore::shared().importFile(file); },
        [] { AncientDNAStore::shared().remove(); });
    return *item;
}

ReferenceItem& alleleFrequencies()
{
    static auto* item = new ReferenceItem(
        QStringLiteral("af"), [] { return AlleleFrequencyStore::shared().isInstalled(); },
        [](const ProgressFn& progress) { AlleleFrequencyStore::shared().download(progress); },
        [](const std::filesystem::path& file) { AlleleFrequencyStore::shared().importFile(file); },
        [] { AlleleFrequencyStore::shared().remove(); });
    return *item;
}

ReferenceItem& clinVar37()
{
    static auto* item = makeClinVar(GenomeBuild::grch37);
    return *item;
}

ReferenceItem& clinVar38()
{
    static auto* item = makeClinVar(GenomeBuild::grch38);
    return *item;
}

ReferenceItem& gwasCatalog()
{
    static auto* item = new ReferenceItem(
        QStringLiteral("gwas"), [] { return GWASCatalogStore::shared().isInstalled(); },
        [](const ProgressFn& progress) { GWASCatalogStore::shared().download(progress); },
        [](const std::filesystem::path& file) { GWASCatalogStore::shared().importFile(file); },
        [] { GWASCatalogStore::shared().remove(); });
    return *item;
}

std::vector<ReferenceItem*> all()
{
    // The one place of the display order.
    return {&geneticMap38(), &cytobands37(),       &cytobands38(), &ftdnaY(),    &ftdnaMt(),
            &ancientDNA(),   &alleleFrequencies(), &clinVar37(),   &clinVar38(), &gwasCatalog()};
}

} // namespace ReferenceItems

namespace ReferenceFiles {

std::vector<std::filesystem::path> newURLs()
{
    std::vector<std::filesystem::path> urls{AlleleFrequencyStore::fileURL(),
                                            AncientDNAStore::fileURL(),
                                            GWASCatalogStore::fileURL(),
                                            FTDNATreeStore::fileURL(FTDNATree::Kind::y),
                                            FTDNATreeStore::fileURL(FTDNATree::Kind::mt),
                                            CytobandStore::fileURL(GenomeBuild::grch37),
                                            CytobandStore::fileURL(GenomeBuild::grch38)};
    // ClinVar's three files per build (main table, compact table, the older single table), grouped by build.
    for (const GenomeBuild build : allGenomeBuilds)
        for (auto url : {ClinVarStore::fileURL(build), ClinVarStore::otherURL(build), ClinVarStore::legacyURL(build)})
            urls.push_back(std::move(url));
    return urls;
}

void removeNew(std::function<void()> done)
{
    // One task serves every request; a request while one runs joins it and is answered with it.
    static auto* task = new LatestTask<bool>;
    static std::vector<std::function<void()>> waiting;
    if (done)
        waiting.push_back(std::move(done));
    task->start(
        [](const Progress&) {
            AlleleFrequencyStore::shared().remove();
            AncientDNAStore::shared().remove();
            GWASCatalogStore::shared().remove();
            FTDNATreeStore::shared().remove(FTDNATree::Kind::y);
            FTDNATreeStore::shared().remove(FTDNATree::Kind::mt);
            for (const GenomeBuild build : allGenomeBuilds) {
                CytobandStore::shared().remove(build);
                ClinVarStore::shared().remove(build);
            }
            return true;
        },
        [](const Outcome<bool>&) {
            for (ReferenceItem* item : ReferenceItems::all())
                item->refresh();
            for (const auto& call : std::exchange(waiting, {}))
                call();
        },
        {}, TaskPriority::utility);
}

} // namespace ReferenceFiles

} // namespace sorvid
