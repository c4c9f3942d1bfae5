#pragma once

// The inputs of the robustness loop: every reader, importer and stored file of the application, each
// with a small valid seed written by our own code and the call that reads it.

#include "Mutator.h"

#include <QByteArray>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sorvid::robustness {

struct Target {
    std::string name;
    /// The name the input is written under in the case's folder; the extension picks the reader.
    std::string fileName;
    Shape shape = Shape::text;
    /// The seed's bytes are mutated, and, where set, also wrapped after mutating (a gzip or BGZF of the
    /// mutated content), so that the damage reaches the reader behind the decompression.
    std::function<QByteArray(const QByteArray&)> wrap;
    std::function<QByteArray()> seed;
    /// Writes what the input needs beside it (a BAM's index, an index's BAM).
    std::function<void(const std::filesystem::path& input)> companions;
    /// Where a stored file lives; unset: the case's folder.
    std::function<std::filesystem::path()> storedAt;
    /// A stored cache may be rebuilt by its reader; every other input must stay byte for byte.
    bool rebuildable = false;
    /// The seed holds fewer records than the importer takes (it refuses a cut download as too short), so
    /// that every case is read through to the end and refused there.
    bool belowMinimum = false;
    /// The installed file an import writes; a failed import must leave it as it was.
    std::function<std::filesystem::path()> installed;
    std::function<void(const std::filesystem::path& input)> run;
};

std::vector<Target> sequenceTargets();
std::vector<Target> referenceTargets();
std::vector<Target> genealogyTargets();

QByteArray gzipOf(const QByteArray& bytes);
QByteArray bgzfOf(const QByteArray& bytes);

} // namespace sorvid::robustness
