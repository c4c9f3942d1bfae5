#pragma once
// The files of a list that belong with one file: the same kit number (compared upper-cased) or sample ID
// (compared lower-cased; both kinds of key form one set, so a kit number of digits can meet a sample ID),
// and the BAM/BAI partner ("x.bam" with "x.bam.bai", or with whatever index BAIIndexReader::bamURL pairs
// with it, such as "x.bai"; that look-up asks the disk). The file itself is never listed.

#include "engine/foundation/DataFolderModel.h"

#include <vector>

namespace sorvid {

/// The related files in list order.
std::vector<DNAFileSummary> relatedFiles(const std::vector<DNAFileSummary>& files, const DNAFileSummary& file);

} // namespace sorvid
