#pragma once
// ProvenanceDetector: where a file comes from (vendor, product, kit, person, sample, date, build, pipeline)
// with the traces that support it, from its name, its neighbours' names and its first bytes (64 KiB of
// text, or a BAM header within 32 MiB of compressed data). Stateless; safe on any thread.

#include "engine/foundation/DataFolderModel.h"
#include "engine/foundation/LoadedContent.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <vector>

namespace sorvid::ProvenanceDetector {

/// Never fails: what cannot be read is simply not found.
FileProvenance detect(const std::filesystem::path& file, const QStringList& siblingNames);

/// The text of the file's first maxBytes, with a byte-order mark at the start dropped; nullopt when they
/// cannot be read as text.
std::optional<QString> prefixText(const std::filesystem::path& file, std::int64_t maxBytes);

/// "20230101" as "2023-01-01"; nullopt for anything that is no valid date of eight digits.
std::optional<QString> formatDate8(const QString& digits);

/// The captured groups of the first case-insensitive match of pattern in text; nullopt without a match.
std::optional<QStringList> match(const QString& text, const QString& pattern);

/// The SAM-header rules: programs, read groups, samples, build from references.
void applySAMHeader(const QString& headerText, const std::vector<BAMReferenceSequence>& references,
                    FileProvenance& provenance);

} // namespace sorvid::ProvenanceDetector
