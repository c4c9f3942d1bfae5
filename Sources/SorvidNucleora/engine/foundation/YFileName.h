#pragma once
// The file-name hint that a genotype file holds Y data, shared by the CSV and VCF readers. It is only a
// hint: a reader consults it where the records themselves cannot tell.

#include <filesystem>

namespace sorvid {

/// Whether the last part of file, in lower case, holds "chry" with no letter directly after it
/// ("chrY.vcf", "kit_chry_2"); a name such as "Chrystal" does not.
bool fileNameMarksChrY(const std::filesystem::path& file);

} // namespace sorvid
