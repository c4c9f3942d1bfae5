#pragma once
// One medical analysis of one raw-data file: which files can be analysed, in which reference build, and
// the run itself, which reads the file, takes the ClinVar tables of that build and the GWAS Catalog
// extract from their stores and matches both. The medical window and sorvid-probe call the same run.
//
// The build is never guessed across assemblies: a file without a build label is read as GRCh37, a label
// that names GRCh37 or GRCh38 gives that build, and any other label (Build 36, T2T-CHM13) is refused,
// since its positions would meet unrelated ClinVar entries. A mitochondrial sequence is counted on the
// rCRS in both builds, so it takes whichever build's ClinVar is installed.

#include "engine/coordinates/GenomeBuild.h"
#include "engine/foundation/DataFolderModel.h"
#include "engine/interpretation/GWASCatalogStore.h"
#include "engine/interpretation/MedicalReport.h"

#include <QString>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace sorvid::MedicalAnalysis {

/// A mitochondrial sequence (FASTA) rather than a table of genotypes.
bool isMitochondrialSequence(const DNAFileSummary& file);

/// Whether the file can be analysed: autosomal raw data (chip tables, and VCFs other than Y-DNA and
/// mtDNA ones) and mitochondrial sequences. Y-DNA, regions, BAM and unknown files cannot.
bool isOffered(const DNAFileSummary& file);

/// The build ClinVar is matched in. build is none when the file's label names another assembly; label
/// is the file's own label then, for the message.
struct BuildChoice {
    std::optional<GenomeBuild> build;
    QString label;
    bool operator==(const BuildChoice&) const = default;
};

/// For a mitochondrial sequence the first of GRCh37 and GRCh38 whose ClinVar is installed (GRCh37 when
/// neither is); for any other file the build of its provenance label as described above.
BuildChoice buildFor(const DNAFileSummary& file, const std::function<bool(GenomeBuild)>& clinVarInstalled);

/// "GRCh37 (hg19)" or "GRCh38 (hg38)".
QString buildLabel(GenomeBuild build);

struct Request {
    std::filesystem::path file;
    bool mitochondrialSequence = false;
    GenomeBuild build = GenomeBuild::grch37;
};

struct Result {
    enum class Status {
        done,
        clinVarMissing, ///< no ClinVar of the build is installed
        clinVarOutdated, ///< only the earlier format is installed: it must be downloaded again
        noData, ///< the file gave neither genotypes nor mitochondrial bases: not raw data it can read
    };
    Status status = Status::done;
    GenomeBuild build = GenomeBuild::grch37;
    std::vector<MedicalFinding> clinVar;
    std::vector<GWASFinding> gwas;
    /// Whether the GWAS Catalog was matched: it was installed and the file holds nuclear genotypes. An
    /// empty gwas list means "no association" only when this is true.
    bool gwasMatched = false;
    /// Mitochondrial positions read from the file and checked.
    std::size_t mtPositions = 0;
    /// Nuclear genotypes read from the file.
    std::size_t genotypes = 0;
};

/// Runs the analysis; blocks on the file and the stores, so call it off the main thread. Throws the
/// readers' and stores' errors (a ClinVar table that is there but cannot be read among them) and
/// TaskCancelled when the running job is stopped. The GWAS findings use the allele-frequency table only
/// for a GRCh37 file, since the table is in GRCh37 positions.
Result run(const Request& request);

} // namespace sorvid::MedicalAnalysis
