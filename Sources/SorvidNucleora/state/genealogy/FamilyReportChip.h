#pragma once
// The family report's haplogroups from chip data. A person without an mtDNA sequence or a Y-SNP list may
// still have a chip file whose Y and mt markers place them roughly; the file's chip haplogroup card shows
// that placement, and the report shows the same, saying that it comes from the chip's markers. The
// analysis is the card's own (ChipHaplogroupAnalysis), with its rules for how many markers it needs and
// which Y placement it trusts.
//
// Reads files: call it on the report's background job.

#include "engine/genealogy/FamilyReport.h"

namespace sorvid::FamilyReportChip {

/// FamilyReport::gather, then, when it found no mt or no Y haplogroup, the chip placement of the first of
/// owner's files that has the chip haplogroup card. A chip file that cannot be read, or an analysis that
/// stops early, leaves what it found so far, possibly nothing. Throws only for a cancelled job.
FamilyReport::Content gather(const QString& owner, const std::vector<DNAFileSummary>& files);

} // namespace sorvid::FamilyReportChip
