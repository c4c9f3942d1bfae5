#pragma once
// The BAM file that a BAI index stands for: "x.bam.bai" indexes "x.bam", "x.bai" indexes "x.bam" (or
// "x.BAM"). Linux tells "X.BAI" from "X.bai", so the extension is matched in any case. Only an existing
// regular file counts; a folder named "x.bam" does not.

#include <filesystem>
#include <optional>

namespace sorvid {

std::optional<std::filesystem::path> siblingBAM(const std::filesystem::path& bai);

} // namespace sorvid
