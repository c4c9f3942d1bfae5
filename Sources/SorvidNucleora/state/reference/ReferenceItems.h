#pragma once
// The catalogue of downloadable reference packages: one shared ReferenceItem per package, wired to the
// store that owns its files, and the list of all of them in the order the reference-data window shows
// them. Each item is created on first use (on the main thread) and lives as long as the process.
//
// Identifiers: "gmap38"; "cyto" + the build ("cytogrch37", "cytogrch38"); "ftdna" + the kind ("ftdnay",
// "ftdnamt"); "aadr"; "af"; "clinvar" + the build ("clinvargrch37", "clinvargrch38"); "gwas".

#include "state/reference/ReferenceItem.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace sorvid::ReferenceItems {

/// The GRCh38 genetic map.
ReferenceItem& geneticMap38();
/// The cytoband tables of GRCh37 and GRCh38.
ReferenceItem& cytobands37();
ReferenceItem& cytobands38();
/// FamilyTreeDNA's public Y-DNA and mtDNA haplotrees.
ReferenceItem& ftdnaY();
ReferenceItem& ftdnaMt();
/// The catalogue of ancient samples.
ReferenceItem& ancientDNA();
/// The 1000 Genomes allele frequencies, whose download reports progress.
ReferenceItem& alleleFrequencies();
/// The ClinVar tables of GRCh37 and GRCh38; their downloads report progress.
ReferenceItem& clinVar37();
ReferenceItem& clinVar38();
/// The GWAS Catalog extract. Listed always; whether it is offered is the medical gate's decision.
ReferenceItem& gwasCatalog();

/// Every item, in display order; a new list on each call.
std::vector<ReferenceItem*> all();

} // namespace sorvid::ReferenceItems

namespace sorvid::ReferenceFiles {

/// Where the catalogue's packages keep their files, in a fixed order: the allele-frequency table, the
/// ancient-sample catalogue, the GWAS Catalog extract, the FamilyTreeDNA Y and mtDNA trees, then the
/// cytoband tables of GRCh37 and GRCh38, then per build (GRCh37 first) ClinVar's main table, its compact
/// table and its older single table. Locations only: whether a file exists is not tested. The genetic
/// maps are not among them.
std::vector<std::filesystem::path> newURLs();

/// Removes the files of newURLs through their stores off the main thread, then refreshes every item of
/// the catalogue (its presence test and revision) on the main thread and calls done, if given. Never
/// fails: a file that is not there is ignored. Call on the main thread.
void removeNew(std::function<void()> done = {});

} // namespace sorvid::ReferenceFiles
