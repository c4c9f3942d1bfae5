#pragma once
// FileScanner turns a data folder into the file list the whole application shows: every supported file
// below it, and the files unpacked from its ZIP and gzip archives, each with kind, provenance, owner,
// relative folder and text keys. It reads attributes and the first bytes of files only, and it never
// changes the data folder; archives are unpacked into the extraction cache, which a scan trims.
// Stateless and synchronous; scan() belongs on a background job, summary() may run anywhere.

#include "engine/content/Localization.h"
#include "engine/foundation/ArchiveExtractor.h"
#include "engine/foundation/ArchiveSteps.h"
#include "engine/foundation/DataFolderModel.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <vector>

namespace sorvid::FileScanner {

/// The summaries of the folder, sorted by owner, then name (natural, case-insensitive order). nullopt only
/// when the folder cannot be walked at all; an empty list when nothing was recognised. Hidden entries,
/// package folders (such as "X.app") and links are not entered.
/// largestUnpacked is what the archives of the scan may write together (ArchiveExtractor::UnpackBudget).
std::optional<std::vector<DNAFileSummary>>
scan(const std::filesystem::path& directory, std::int64_t largestUnpacked = ArchiveExtractor::largestScanUnpackedBytes);

/// The summary of one file; nullopt when it is no readable regular file or its extension is not supported.
/// root is the data folder (owner and relative folder are taken below it); siblingNames go to the
/// provenance detector.
std::optional<DNAFileSummary> summary(const std::filesystem::path& file,
                                      const std::optional<std::filesystem::path>& root,
                                      const QStringList& siblingNames);

/// Whether the file is listed through archiveSummaries: an archive, or a file packed in a way that is not
/// unpacked (kit.bam.gz, kit.zip.gz), which is listed with its reason.
bool listsAsArchive(const std::filesystem::path& file);

/// The summaries of the files unpacked from archive, or exactly one entry of kind unknown for the archive
/// itself, its detail naming the reason: with the key "archive.failed" when it cannot be unpacked, with
/// "archive.nothingReadable" when nothing inside is read (only archives, say) or it is packed in a way
/// that is not unpacked. budget, when given, is what the extraction may still write.
std::vector<DNAFileSummary> archiveSummaries(const std::filesystem::path& archive,
                                             const std::optional<std::filesystem::path>& root,
                                             ArchiveExtractor::UnpackBudget* budget = nullptr);

/// The folders between root and the file's parent (links resolved). Without a root, or for a file outside
/// it, the parent folder's name alone; for a file directly in root, root's own name, or nothing when that
/// name is "data" in any case.
QStringList relativeFolders(const std::filesystem::path& file, const std::optional<std::filesystem::path>& root);

/// For an archive listed by itself, why it is not unpacked or offers nothing, translated into language;
/// nullopt for every other file. Such an entry has no content that could be loaded.
std::optional<QString> archiveReason(const DNAFileSummary& file, AppLanguage language);

/// The detail text as a person reads it in language: the reason of an archive listed by itself (why it
/// is not unpacked or offers nothing) translated; any other detail as it stands.
QString localizedDetail(const DNAFileSummary& file, AppLanguage language);

struct TextKeys {
    QString explanation;
    std::optional<QString> warning;
};

/// The localisation keys of a kind's explanation and warning.
TextKeys textKeys(DNAFileKind kind);

} // namespace sorvid::FileScanner
