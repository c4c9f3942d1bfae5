#pragma once
// SNPClock: the age of two men's most recent common paternal ancestor from their count of Y-SNP differences,
// with a 95 % interval, and the companion files of a Big Y file that the estimate needs. Stateless.
//
// The companions are only ever those of the same person and kit: a named-variants list or BED file of a
// brother in the next folder, or of a second kit in the same folder, would give that other test's figures.

#include "engine/foundation/DataFolderModel.h"
#include "engine/haplogroups/YTree.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace sorvid::SNPClock {

/// The named-variants list ("named_variants" in the name, extension csv) in the folder of file, of the same
/// owner and kit; the first by path. folderFiles is the data folder's file list.
std::optional<std::filesystem::path> namedVariants(const DNAFileSummary& file,
                                                   const std::vector<DNAFileSummary>& folderFiles);

/// The Y-chromosome bases covered by the first BED file of the same owner and kit in the folder of file,
/// else one folder below (by path); absent when there is none or it does not load.
std::optional<std::int64_t> callableLength(const DNAFileSummary& file, const std::vector<DNAFileSummary>& folderFiles);

/// The bases of chromosome Y (chrY, Y, y in any spelling) that a BED file covers, overlapping and touching
/// intervals merged; other chromosomes play no part. Throws what the line reader throws, and
/// FileStreamingError::invalidFormat past largestRegions Y intervals (the BED reader's largestBEDRegions
/// unless given), so that a BED of short lines does not keep several times its size.
std::int64_t callableYBases(const std::filesystem::path& bedFile);
std::int64_t callableYBases(const std::filesystem::path& bedFile, std::int64_t largestRegions);

/// The standard normal quantile of p, 0 < p < 1, by Acklam's rational approximation without refinement.
double normalQuantile(double p);

/// The 95 % interval (low, high) of a Poisson mean for the observed count k (Wilson–Hilferty).
std::pair<double, double> poissonInterval(std::int64_t k);

/// The age for n differences at yearsPerSNP years each: n / 2 SNPs a line, rounded half away from zero.
/// Results beyond the 64-bit range saturate.
YAge pairwise(std::int64_t differences, double yearsPerSNP);

} // namespace sorvid::SNPClock
