#pragma once
// The sequencing files of some persons: reads of a man's Y as BAM with BAI and the BED of the regions they
// cover, a VCF of the marker sites where the person carries a variant, and an mtDNA FASTA.

#include "Kit.h"

#include <QJsonArray>

namespace sorvid::sample {

/// The file names of a man's Y reads; empty names give "Name_Y.bam", "Name_Y.bam.bai", "Name_Y_regions.bed".
struct YReadNames {
    std::string bam;
    std::string bai;
    std::string bed;
};

/// Peter-style Y data: returns the truth of the BAM (with its index) and of the BED, in that order.
std::pair<QJsonObject, QJsonObject> writeYReads(const KitContext& kit, SampleSize size, YReadNames names = {});

/// A man's whole Big Y download beside his named-variants list: his Y reads (BAM, BAI, BED) under the
/// service's names, a VCF of his Y, his private variants and his match list. The VCF is laid out so that
/// the lists meet every verdict a VCF can give and every read caution. Returns the truth of each file.
QJsonArray writeBigYSet(const KitContext& kit, SampleSize size);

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
