#pragma once
// UploadExport: a chip raw-data file rewritten in the layout another DNA service accepts for upload, with
// that layout's header line, chromosome codes and no-call marks. The source file is only read; the copy is
// written atomically to a file the user chose, which can never be the source itself.
//
// Only GRCh37 positions are written: every layout carries build 37 positions, so a file whose build label
// names another assembly is refused rather than written with positions the service would misread. A file
// without a build label is read as GRCh37, as chip files of these services are.

#include "engine/foundation/DataFolderModel.h"
#include "platform/tasks/Cancellation.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace sorvid {

enum class UploadFormat { twentyThreeAndMe, ancestry, ftdna };

constexpr std::array<UploadFormat, 3> allUploadFormats{UploadFormat::twentyThreeAndMe, UploadFormat::ancestry,
                                                       UploadFormat::ftdna};

/// "twentyThreeAndMe", "ancestry", "ftdna".
QString rawValue(UploadFormat format);
/// "upload.format." followed by the raw value.
QString localizationKey(UploadFormat format);
/// The file name suggested for the copy: the source's stem, "-" and the raw value, ".txt" or ".csv".
QString suggestedFileName(const DNAFileSummary& file, UploadFormat format);

namespace UploadExport {

/// Markers with a call and without, and every line that could not be taken (no position, unknown
/// chromosome).
struct Result {
    std::int64_t written = 0;
    std::int64_t noCalls = 0;
    std::int64_t skipped = 0;
};

/// The error detail for a file in another build than GRCh37, and for a target that is the source.
QString wrongBuildMessage();
QString sameFileMessage();

/// True when the file may be exported: no build label, or one that names GRCh37.
bool acceptsBuild(const DNAFileSummary& file);

/// True when target names the source file, through a link or another spelling of the path too.
bool isSameFile(const std::filesystem::path& source, const std::filesystem::path& target);

/// The whole export in memory: the header and one line per marker of the source, in file order.
QByteArray encode(const std::filesystem::path& source, UploadFormat format, Result* result,
                  const ProgressFn& progress = {});

/// Checks build and target, encodes and writes the copy atomically. Throws Error with the messages above,
/// the reader's errors and the write error; the target is then untouched.
Result write(const DNAFileSummary& file, UploadFormat format, const std::filesystem::path& target,
             const ProgressFn& progress = {});

} // namespace UploadExport

} // namespace sorvid
