#pragma once
// The one table of the hosts from which public reference data is fetched, and of the hosts that links in
// explanations point to. Every address of a reference download is formed here, so that one override,
// the environment variable SORVID_REFERENCE_BASE_URL (for example "http://127.0.0.1:8123"), can point all of
// them at a server on this machine: the tests do so, and nothing else should.

#include <QString>
#include <QUrl>

namespace sorvid {

enum class ReferenceHost {
    ucsc, ///< lift-over chains, cytoband tables
    geneticMaps, ///< PLINK genetic maps
    yfull, ///< the Y tree
    ybrowse, ///< Y-SNP positions
    familyTreeDNA, ///< public haplotrees
    aadr, ///< ancient-sample annotation (the host redirects)
    thousandGenomes, ///< allele frequencies
    clinvar, ///< ClinVar downloads
    clinvarLinks, ///< ClinVar pages
    gwasCatalog, ///< GWAS Catalog downloads
    gwasCatalogLinks, ///< GWAS Catalog pages
    pubmed, ///< article links
    snpedia, ///< marker links
};

inline constexpr const char* referenceBaseOverrideVariable = "SORVID_REFERENCE_BASE_URL";

/// The host name of host, as published ("hgdownload.soe.ucsc.edu").
QString referenceHostName(ReferenceHost host);

/// "https://" + host + path, path beginning with "/". With the override set, the override's scheme, host and
/// port take the place of all three, and its own path (if any) is put before path.
QUrl referenceUrl(ReferenceHost host, const QString& path);

} // namespace sorvid
