// Reference data: lift-over chains, genetic maps, cytobands, ClinVar, the GWAS Catalog, allele frequencies,
// the Y trees, the mt tree, Y-SNP positions and the ancient samples; each read by its parser and installed
// through its store.

#include "ReferencePackages.h"
#include "Targets.h"
#include "engine/coordinates/CoordinatesFixtures.h"
#include "engine/coordinates/CytobandMap.h"
#include "engine/coordinates/CytobandStore.h"
#include "engine/coordinates/GeneticMap.h"
#include "engine/coordinates/GeneticMapStore.h"
#include "engine/coordinates/LiftOverChain.h"
#include "engine/coordinates/LiftOverStore.h"
#include "engine/haplogroups/AncientDNACatalog.h"
#include "engine/haplogroups/AncientDNAStore.h"
#include "engine/haplogroups/AncientFixtures.h"
#include "engine/haplogroups/FTDNAFixtures.h"
#include "engine/haplogroups/FTDNATree.h"
#include "engine/haplogroups/FTDNATreeStore.h"
#include "engine/haplogroups/PhyloTreeMT.h"
#include "engine/haplogroups/YBrowseFixtures.h"
#include "engine/haplogroups/YSNPPositionStore.h"
#include "engine/haplogroups/YSNPPositionTable.h"
#include "engine/haplogroups/YTree.h"
#include "engine/haplogroups/YTreeFixtures.h"
#include "engine/haplogroups/YTreeStore.h"
#include "engine/interpretation/ClinVarEntry.h"
#include "engine/interpretation/ClinVarOtherTable.h"
#include "engine/interpretation/ClinVarStore.h"
#include "engine/interpretation/GWASAssociation.h"
#include "engine/interpretation/GWASCatalogStore.h"
#include "engine/population/AlleleFrequencyStore.h"
#include "platform/files/AtomicFile.h"

namespace fs = std::filesystem;

namespace sorvid::robustness {

namespace {

std::string_view view(const QByteArray& bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

QByteArray readAll(const fs::path& file)
{
    return readWholeFile(file).value_or(QByteArray());
}

template <typename F>
void eachLine(const QByteArray& bytes, F&& f)
{
    for (const QByteArray& line : bytes.split('\n'))
        f(view(line));
}

// A chain of the first build (chromosome 1 of 249,250,621 bases) or of the second.
QByteArray chainSeed(std::int64_t chr1Length = 249250621)
{
    QByteArray text = test::chainText(chr1Length);
    text += "chain 900 chr2 243199373 + 5000 5200 chr2 242193529 + 6000 6210 2\n100 0 10\n100\n\n";
    return text;
}

} // namespace

std::vector<Target> referenceTargets()
{
    std::vector<Target> targets;
    targets.push_back({.name = "liftover-chain",
                       .fileName = "hg19ToHg38.over.chain",
                       .seed = [] { return chainSeed(); },
                       .installed = [] { return LiftOverStore::fileURL(GenomeBuild::grch37); },
                       .run =
                           [](const fs::path& file) {
                               (void)LiftOverChain::parse(view(readAll(file)));
                               LiftOverStore::shared().install(GenomeBuild::grch37, file);
                           }});
    targets.push_back(
        {.name = "liftover-chain-gzip",
         .fileName = "hg19ToHg38.over.chain.gz",
         .shape = Shape::binary,
         .wrap = gzipOf,
         .seed = [] { return chainSeed(248956422); },
         .installed = [] { return LiftOverStore::fileURL(GenomeBuild::grch38); },
         .run = [](const fs::path& file) { LiftOverStore::shared().install(GenomeBuild::grch38, file); }});
    targets.push_back({.name = "genetic-map-plink",
                       .fileName = "plink.chr1.GRCh37.map",
                       .seed = [] { return test::plinkMap("1", 40, 0.7); },
                       .run = [](const fs::path& file) { (void)GeneticMap::parsePlink(view(readAll(file))); }});
    targets.push_back({.name = "genetic-map-zip",
                       .fileName = "plink.GRCh37.map.zip",
                       .shape = Shape::binary,
                       .seed = [] { return test::makeZip(test::geneticMapEntries()); },
                       .installed = [] { return GeneticMapStore::shared().fileURL(); },
                       .run = [](const fs::path& file) { GeneticMapStore::shared().install(file); }});
    targets.push_back({.name = "genetic-map-stored",
                       .fileName = "genetic-map",
                       .shape = Shape::binary,
                       .seed =
                           [] {
                               // The maps of the published archive, X and its pseudo-autosomal parts too.
                               const auto entries = test::geneticMapEntries();
                               std::vector<std::string_view> texts;
                               for (const auto& entry : entries)
                                   if (entry.name.ends_with(".map"))
                                       texts.push_back(view(entry.data));
                               return GeneticMap::build(texts).encoded();
                           },
                       .run = [](const fs::path& file) { (void)GeneticMap::decode(view(readAll(file))); }});
    targets.push_back({.name = "cytobands",
                       .fileName = "cytoBand.txt",
                       .seed = [] { return test::cytobandTable(249250621); },
                       .installed = [] { return CytobandStore::fileURL(GenomeBuild::grch37); },
                       .run =
                           [](const fs::path& file) {
                               (void)CytobandMap::parse(view(readAll(file)));
                               CytobandStore::shared().importFile(file, GenomeBuild::grch37);
                           }});
    targets.push_back(
        {.name = "clinvar",
         .fileName = "clinvar.vcf.gz",
         .shape = Shape::binary,
         .wrap = gzipOf,
         .seed = [] { return QByteArray::fromStdString(sample::clinVarVcf(sample::clinVarRecords(1001, 30))); },
         .installed = [] { return ClinVarStore::fileURL(GenomeBuild::grch37); },
         .run = [](const fs::path& file) { ClinVarStore::shared().importFile(file, GenomeBuild::grch37); }});
    targets.push_back(
        {.name = "clinvar-lines",
         .fileName = "clinvar.vcf",
         .seed = [] { return QByteArray::fromStdString(sample::clinVarVcf(sample::clinVarRecords(20, 20))); },
         .run =
             [](const fs::path& file) {
                 eachLine(readAll(file), [](std::string_view line) {
                     (void)ClinVarEntry::parseAny(line);
                     (void)ClinVarEntry::fromTsv(line);
                 });
             }});
    targets.push_back({.name = "clinvar-other-stored",
                       .fileName = "clinvar-other.bin",
                       .shape = Shape::binary,
                       .seed =
                           [] {
                               // The compact table the store writes beside its main table at install.
                               const fs::path vcf = fs::temp_directory_path() / "robustness-clinvar-seed.vcf.gz";
                               writeFileAtomically(vcf, gzipOf(QByteArray::fromStdString(sample::clinVarVcf(
                                                            sample::clinVarRecords(1001, 40), "GRCh38"))));
                               ClinVarStore::shared().importFile(vcf, GenomeBuild::grch38);
                               removeFileIfExists(vcf);
                               return readAll(ClinVarStore::otherURL(GenomeBuild::grch38));
                           },
                       .run = [](const fs::path& file) { (void)ClinVarOtherTable::fromBytes(readAll(file)); }});
    targets.push_back({.name = "gwas",
                       .fileName = "gwas-catalog-associations-full.tsv",
                       .seed = [] { return QByteArray::fromStdString(sample::gwasTable(1'200)); },
                       .installed = [] { return GWASCatalogStore::fileURL(); },
                       .run =
                           [](const fs::path& file) {
                               eachLine(readAll(file),
                                        [](std::string_view line) { (void)GWASAssociation::fromTsv(line); });
                               GWASCatalogStore::shared().importFile(file);
                           }});
    targets.push_back({.name = "frequencies",
                       .fileName = "sites.vcf.gz",
                       .shape = Shape::binary,
                       .wrap = gzipOf,
                       .seed = [] { return QByteArray::fromStdString(sample::sitesVcf(sample::panelSites(60, 3))); },
                       .belowMinimum = true,
                       .installed = [] { return AlleleFrequencyStore::fileURL(); },
                       .run = [](const fs::path& file) { AlleleFrequencyStore::shared().importFile(file); }});
    targets.push_back(
        {.name = "ytree-yfull",
         .fileName = "yfull.json",
         .seed = [] { return test::yfullDocument(QStringLiteral("\"id\":\"A0\",\"snps\":\"M1, M2/S3\""), 120); },
         .installed = [] { return YTreeStore::fileURL(); },
         .run =
             [](const fs::path& file) {
                 (void)YTree::yfull(readAll(file));
                 YTreeStore::shared().importTree(file);
             }});
    targets.push_back({.name = "ytree-branches",
                       .fileName = "branches.tsv",
                       .seed = [] { return test::backboneFixtureText().toUtf8(); },
                       .run =
                           [](const fs::path& file) {
                               const QString text = QString::fromUtf8(readAll(file));
                               (void)YTree::fromBackboneText(text, QStringLiteral("t"));
                           }});
    for (const FTDNATree::Kind kind : {FTDNATree::Kind::y, FTDNATree::Kind::mt}) {
        const bool y = kind == FTDNATree::Kind::y;
        targets.push_back({.name = y ? "ftdna-y" : "ftdna-mt",
                           .fileName = y ? "ftdna-y.json" : "ftdna-mt.json",
                           .seed = [] { return test::ftdnaDocument({}, 101); },
                           .installed = [kind] { return FTDNATreeStore::fileURL(kind); },
                           .run =
                               [kind](const fs::path& file) {
                                   const QByteArray json = readAll(file);
                                   const QByteArray tsv = FTDNATree::compactTSV(view(json), kind);
                                   (void)FTDNATree::parse(view(tsv), kind);
                                   FTDNATreeStore::shared().importFile(file, kind);
                               }});
    }
    targets.push_back(
        {.name = "mt-tree",
         .fileName = "mt-tree.tsv",
         .seed = [] { return QByteArray("root\t-1\t\none\t0\t3G 5d 7.1C\ntwo\t1\t3G! 9C\nthree\t1\t5A\n"); },
         .run =
             [](const fs::path& file) {
                 static const std::string reference(200, 'A');
                 const QByteArray text = readAll(file);
                 (void)PhyloTreeMT::fromTexts(reference, view(text), "one\t2\n");
                 (void)PhyloTreeMT::fromTexts(reference, "root\t-1\t\n", view(text));
                 eachLine(text, [](std::string_view line) { (void)PhyloTreeMT::parse(line); });
             }});
    targets.push_back({.name = "ysnp-positions",
                       .fileName = "snps_hg38.vcf.gz",
                       .shape = Shape::binary,
                       .wrap = gzipOf,
                       .seed = [] { return test::ybrowseList(1'100); },
                       .installed = [] { return YSNPPositionStore::fileURL(); },
                       .run =
                           [](const fs::path& file) {
                               (void)YSNPPositionStore::decode(readAll(file));
                               YSNPPositionStore::shared().install(file);
                           }});
    targets.push_back({.name = "ysnp-text",
                       .fileName = "snps.vcf",
                       .seed = [] { return test::ybrowseList(40); },
                       .run = [](const fs::path& file) { (void)YSNPPositionTable::parse(view(readAll(file))); }});
    targets.push_back({.name = "ancient",
                       .fileName = "v62.0_1240k_public.anno",
                       .seed = [] { return test::annotationTable(test::numberedRows(120)).toUtf8(); },
                       .installed = [] { return AncientDNAStore::fileURL(); },
                       .run =
                           [](const fs::path& file) {
                               const QString text = QString::fromUtf8(readAll(file));
                               (void)AncientDNACatalog::parse(text);
                               (void)AncientDNACatalog::decode(text);
                               AncientDNAStore::shared().importFile(file);
                           }});
    return targets;
}

} // namespace sorvid::robustness
