#pragma once
// The sequencing files of some persons: reads of a man's Y as BAM with BAI and the BED of the regions they
// cover, a VCF of the marker sites where the person carries a variant, and an mtDNA FASTA.

#include "Kit.h"

namespace sorvid::sample {

/// Peter-style Y data: returns the truth of the BAM (with its index) and of the BED, in that order.
std::pair<QJsonObject, QJsonObject> writeYReads(const KitContext& kit, SampleSize size);

/// The marker sites where the person carries an alternative allele, genotyped as the person's true calls.
QJsonObject writeVCF(const KitContext& kit);

enum class FastaStyle {
    plain, // "Name_mtDNA.fasta", one record of the whole sequence
    fullSequence, // a full-sequence kit's download: "B200001-FASTA.fasta", header "B200001,HVR1,HVR2,CR"
    controlRegion, // a control-region kit's download: HVR1 and HVR2 only, one record each
};

/// The person's mtDNA as a lab reads it: the rCRS with the differences of the maternal line (its branch,
/// the usual hotspot differences and its private mutations).
QJsonObject writeMtFASTA(const KitContext& kit, FastaStyle style);

} // namespace sorvid::sample
