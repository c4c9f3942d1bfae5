// install PACKAGE FILE: imports a chosen reference file through the store import the reference-data
// window calls. Packages: chain37, chain38 (UCSC chains from GRCh37 or GRCh38), map37, map38 (PLINK
// genetic-map ZIP archives), bands37, bands38 (UCSC cytoBand tables, gzip or plain), ftdna-y, ftdna-mt
// (FamilyTreeDNA public haplotree JSON documents; prints the number of branches kept), ybrowse (the
// YBrowse Y-SNP VCF, gzip or plain), gwas (the GWAS Catalog's associations ZIP or its unpacked table;
// prints the number of associations kept), frequencies (the 1000 Genomes sites VCF, gzip or plain; prints
// the number of sites kept), clinvar37, clinvar38 (the ClinVar VCF of that build, gzip when it ends in
// ".gz").

#include "Probe.h"
#include "engine/coordinates/CytobandStore.h"
#include "engine/coordinates/GeneticMapStore.h"
#include "engine/coordinates/LiftOverStore.h"
#include "engine/haplogroups/FTDNATreeStore.h"
#include "engine/haplogroups/YSNPPositionStore.h"
#include "engine/interpretation/ClinVarStore.h"
#include "engine/interpretation/GWASCatalogStore.h"
#include "engine/population/AlleleFrequencyStore.h"
#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"

#include <QJsonObject>

namespace sorvid::probe {

static QJsonValue installCommand(const QStringList& arguments)
{
    if (arguments.size() != 2)
        throw UsageError{QStringLiteral("a package and one file")};
    const QString& package = arguments[0];
    const auto file = toPath(arguments[1]);
    if (package == QLatin1String("chain37"))
        LiftOverStore::shared().install(GenomeBuild::grch37, file);
    else if (package == QLatin1String("chain38"))
        LiftOverStore::shared().install(GenomeBuild::grch38, file);
    else if (package == QLatin1String("map37"))
        GeneticMapStore::shared().install(file);
    else if (package == QLatin1String("map38"))
        GeneticMapStore::grch38().install(file);
    else if (package == QLatin1String("bands37"))
        CytobandStore::shared().importFile(file, GenomeBuild::grch37);
    else if (package == QLatin1String("bands38"))
        CytobandStore::shared().importFile(file, GenomeBuild::grch38);
    else if (package == QLatin1String("ftdna-y") || package == QLatin1String("ftdna-mt")) {
        const auto kind = package == QLatin1String("ftdna-y") ? FTDNATree::Kind::y : FTDNATree::Kind::mt;
        FTDNATreeStore::shared().importFile(file, kind);
        return QJsonObject{{QStringLiteral("branches"), qint64(FTDNATreeStore::shared().tree(kind)->branches.size())}};
    } else if (package == QLatin1String("ybrowse"))
        YSNPPositionStore::shared().install(file);
    else if (package == QLatin1String("gwas")) {
        GWASCatalogStore::shared().importFile(file);
        const auto extract = readWholeFile(GWASCatalogStore::fileURL(), GWASCatalogStore::maximumExtractBytes);
        return QJsonObject{{QStringLiteral("associations"), extract ? qint64(extract->count('\n') + 1) : 0}};
    } else if (package == QLatin1String("frequencies")) {
        AlleleFrequencyStore::shared().importFile(file);
        const auto table = AlleleFrequencyStore::shared().table();
        return QJsonObject{{QStringLiteral("sites"), table ? qint64(table->siteCount()) : qint64(0)}};
    } else if (package == QLatin1String("clinvar37"))
        ClinVarStore::shared().importFile(file, GenomeBuild::grch37);
    else if (package == QLatin1String("clinvar38"))
        ClinVarStore::shared().importFile(file, GenomeBuild::grch38);
    else
        throw UsageError{QStringLiteral("packages: chain37 chain38 map37 map38 bands37 bands38 ftdna-y ftdna-mt "
                                        "ybrowse gwas frequencies clinvar37 clinvar38")};
    return QJsonObject{};
}

SORVID_PROBE_COMMAND("install", "PACKAGE FILE", installCommand);

} // namespace sorvid::probe
