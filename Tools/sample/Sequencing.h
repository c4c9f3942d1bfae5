#pragma once
// The sequencing files of some persons: reads of a man's Y as BAM with BAI and the BED of the regions they
// cover, a VCF of the marker sites where the person carries a variant, and an mtDNA FASTA.

#include "Kit.h"

namespace sorvid::sample {

/// Peter-style Y data: returns the truth of the BAM (with its index) and of the BED, in that order.
std::pair<QJsonObject, QJsonObject> writeYReads(const KitContext& kit, SampleSize size);

/// The marker sites where the person carries an alternative allele, genotyped as the person's true calls.
QJsonObject writeVCF(const KitContext& kit);

/// The person's mtDNA: the invented reference with the person's alleles at the MT markers and the private
/// differences of the maternal line. ftdnaStyle names the file and header as a mtFull kit's download.
QJsonObject writeMtFASTA(const KitContext& kit, bool ftdnaStyle);

} // namespace sorvid::sample
