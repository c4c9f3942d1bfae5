#pragma once
// MtComparison: two mitochondrial sequences aligned to the rCRS, classified, and compared by their
// mutations. Mutations are written as the mt engine writes them: "263G", "249d", "315.1C". The genetic
// distance counts the mutations found in only one sample that are neither hotspots nor insertions and lie
// at positions both sequences cover. Stateless; runs on the caller's job.

#include "engine/haplogroups/MtHaplogroupClassifier.h"
#include "platform/tasks/Cancellation.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sorvid {

struct MtComparison {
    MtHaplogroupResult haplogroupA; ///< with the profile it was computed from
    MtHaplogroupResult haplogroupB;
    /// Each list by position ascending, then by text; hotspots and insertions included.
    std::vector<std::string> shared;
    std::vector<std::string> onlyA;
    std::vector<std::string> onlyB;
    std::int64_t geneticDistance = 0;
};

namespace ComparisonEngine {

/// The rCRS position a mutation text starts with; 0 when it starts with no digit or the digits overflow.
std::int64_t mutationPosition(std::string_view mutation);

/// The two classified profiles compared. Throws FileStreamingError::invalidFormat with the not-comparable
/// detail when the profiles share no covered position: nothing could differ there, so nothing can be said.
MtComparison compareMtProfiles(MtHaplogroupResult a, MtHaplogroupResult b);

/// Aligns and classifies A (progress 0.5), then B (1.0), and compares them. Errors of the aligner and the
/// classifier pass on unchanged, and those of compareMtProfiles.
MtComparison compareMt(const std::filesystem::path& a, const std::filesystem::path& b, const ProgressFn& progress);

} // namespace ComparisonEngine

} // namespace sorvid
