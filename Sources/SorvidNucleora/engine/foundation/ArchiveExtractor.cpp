#include "engine/foundation/ArchiveExtractor.h"

#include "engine/foundation/ArchiveSteps.h"
#include "engine/foundation/DataFolderModel.h"
#include "platform/folders/AppFolders.h"
#include "platform/text/Numbers.h"

#include <QCryptographicHash>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <system_error>

namespace sorvid::ArchiveExtractor {

namespace fs = std::filesystem;

std::optional<fs::path> cacheRootOverride;

namespace {

/// Bytes of the SHA-256 digest that name a cache folder (24 hexadecimal digits).
constexpr int cacheKeyBytes = 12;

bool isNeverUnpackedFromGzip(std::string_view innerExtension)
{
    return innerExtension == "bam" || innerExtension == "bai";
}

fs::path standardised(const fs::path& path)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    return (ec ? path : absolute).lexically_normal();
}

/// Seconds since 1970 in the shortest decimal text that reads back the same, always with a fraction.
std::string secondsText(double seconds)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("0");
    if (text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

/// The cache root; throws Error when the caches folder cannot be had.
fs::path requiredCacheRoot()
{
    if (cacheRootOverride)
        return *cacheRootOverride;
    return cachesFolder() / "Extracted";
}

void removeQuietly(const fs::path& path)
{
    std::error_code ec;
    fs::remove_all(path, ec);
}

/// A marker file holding text; whether it could be made is not looked at, as a missing marker only means
/// that the next run unpacks again.
void writeMarker(const fs::path& path, const QByteArray& text = {})
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return;
    if (::write(fd, text.constData(), std::size_t(text.size())) != text.size())
        (void)::ftruncate(fd, 0);
    ::close(fd);
}

/// The longest reason kept in a failure note, in bytes; a longer note is no note of ours.
constexpr qint64 longestReasonBytes = 4096;

/// The reason a remembered refusal names; nullopt when there is no readable note.
std::optional<QString> rememberedFailure(const fs::path& note)
{
    const int fd = ::open(note.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char buffer[longestReasonBytes + 1];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (got <= 0 || got > longestReasonBytes)
        return std::nullopt;
    return QString::fromUtf8(buffer, qsizetype(got));
}

bool ensurePrivateFolderQuietly(const fs::path& folder)
{
    try {
        ensurePrivateFolder(folder);
        return true;
    } catch (const Error&) {
        return false;
    }
}

bool isPacked(const fs::path& file)
{
    const std::string extension = lowerExtension(file);
    return extension == "zip" || extension == "gz";
}

} // namespace

Failure::Failure(Kind kind, const QString& description)
    : Error(description)
    , m_kind(kind)
{
}

Failure Failure::tooLarge()
{
    return Failure(Kind::tooLarge, QStringLiteral("Archive is too large to unpack automatically."));
}

Failure Failure::tooManyEntries(std::int64_t largest)
{
    return Failure(Kind::tooLarge,
                   QStringLiteral("The archive holds more than %1 entries; it is not unpacked.").arg(largest));
}

Failure Failure::directoryTooLarge(std::int64_t largest)
{
    return Failure(
        Kind::tooLarge,
        QStringLiteral("The archive's directory is larger than %1 entries may take; it is not unpacked.").arg(largest));
}

Failure Failure::inflatesTooFar(std::int64_t ratio)
{
    return Failure(
        Kind::tooLarge,
        QStringLiteral("The archive unpacks to more than %1 times its own size; it is not unpacked.").arg(ratio));
}

Failure Failure::overBudget()
{
    return Failure(Kind::overBudget, QStringLiteral("The archives of this folder together unpack to more than one "
                                                    "scan may write; this one is left packed for now."));
}

UnpackBudget::UnpackBudget(std::int64_t bytes)
    : m_left(bytes)
{
}

void UnpackBudget::spend(std::int64_t bytes)
{
    if (bytes > m_left)
        throw Failure::overBudget();
    m_left -= bytes;
}

bool isArchive(const fs::path& file)
{
    const std::string extension = lowerExtension(file);
    if (extension == "zip")
        return true;
    if (extension != "gz")
        return false;
    const std::string inner = lowerExtension(file.stem());
    return FileScanner::isSupportedExtension(inner) && !isNeverUnpackedFromGzip(inner);
}

std::optional<QString> unreadablePacking(const fs::path& file)
{
    if (lowerExtension(file) != "gz")
        return std::nullopt;
    const std::string inner = lowerExtension(file.stem());
    if (isNeverUnpackedFromGzip(inner))
        return QStringLiteral("A compressed BAM or BAI file is not read; unpack it first.");
    if (inner == "zip" || inner == "gz")
        return QStringLiteral("An archive packed once more is not unpacked; unpack it first.");
    return std::nullopt;
}

QString cacheKey(const fs::path& archive)
{
    const fs::path path = standardised(archive);
    std::int64_t size = 0;
    double modified = 0.0;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        size = std::int64_t(info.st_size);
        modified = double(info.st_mtim.tv_sec) + double(info.st_mtim.tv_nsec) / 1e9;
    }
    const std::string text = path.string() + "|" + std::to_string(size) + "|" + secondsText(modified);
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256).left(cacheKeyBytes);
    return QString::fromLatin1(digest.toHex());
}

fs::path cacheRoot()
{
    try {
        return requiredCacheRoot();
    } catch (const Error&) {
        return {}; // no caches folder: nothing can be listed, removed or reused
    }
}

fs::path cacheFolder(const fs::path& archive)
{
    const fs::path root = cacheRoot();
    return root.empty() ? fs::path() : root / cacheKey(archive).toStdString();
}

std::vector<fs::path> extract(const fs::path& archive, UnpackBudget* budget)
{
    return extract(archive, Limits{}, budget);
}

std::vector<fs::path> extract(const fs::path& archive, const Limits& limits, UnpackBudget* budget)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(archive, ec);
    if (!ec && size > std::uintmax_t(largestArchiveBytes))
        throw Failure::tooLarge();

    const fs::path root = requiredCacheRoot();
    const fs::path folder = root / cacheKey(archive).toStdString();
    const fs::path marker = folder / completeMarker;
    if (!fs::exists(fs::symlink_status(marker, ec))) {
        if (const std::optional<QString> reason = rememberedFailure(folder / failedMarker))
            throw Failure::unreadable(*reason);
        // Whatever stands there is the rest of an interrupted or failed run and is never reused.
        removeQuietly(folder);
        ensurePrivateFolder(root);
        ensurePrivateFolder(folder);
        try {
            if (lowerExtension(archive) == "zip")
                unzip(archive, folder, limits, budget);
            else
                gunzip(archive, folder / archive.stem(), limits, budget);
        } catch (const Failure& failure) {
            removeQuietly(folder);
            // A refusal of the archive itself holds until it changes; a spent budget only for this scan.
            if (failure.kind() != Failure::Kind::overBudget && ensurePrivateFolderQuietly(folder))
                writeMarker(folder / failedMarker, failure.description().toUtf8().left(longestReasonBytes));
            throw;
        } catch (...) {
            removeQuietly(folder);
            throw;
        }
        writeMarker(marker);
    }
    return supportedFiles(folder);
}

std::optional<QString> nothingReadable(const fs::path& archive)
{
    const fs::path folder = cacheFolder(archive);
    if (folder.empty() || !supportedFiles(folder).empty())
        return std::nullopt;
    std::int64_t packed = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (fs::is_regular_file(it->symlink_status(typeError)) && !typeError && isPacked(it->path())
            && it->path().string().find("/__MACOSX/") == std::string::npos)
            ++packed;
    }
    if (packed == 0)
        return QStringLiteral("Nothing readable inside.");
    return QStringLiteral("Nothing readable inside: it holds %1 archives, which are not unpacked in turn; "
                          "unpack them first.")
        .arg(packed);
}

std::vector<fs::path> supportedFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec)
        return files;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        const fs::path& path = it->path();
        if (path.filename().string().starts_with('.')) {
            it.disable_recursion_pending();
            continue;
        }
        std::error_code typeError;
        const fs::file_status status = it->symlink_status(typeError);
        if (typeError || !fs::is_regular_file(status))
            continue;
        if (path.string().find("/__MACOSX/") != std::string::npos)
            continue;
        if (FileScanner::isSupportedExtension(lowerExtension(path)))
            files.push_back(path);
    }
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.native() < b.native(); });
    return files;
}

void removeStale(const std::set<fs::path>& keep)
{
    const fs::path root = cacheRoot();
    if (root.empty())
        return;
    std::set<fs::path> names;
    for (const fs::path& path : keep) {
        const fs::path normal = standardised(path);
        names.insert(normal.has_filename() ? normal.filename() : normal.parent_path().filename());
    }
    std::error_code ec;
    fs::directory_iterator it(root, ec);
    if (ec)
        return;
    std::vector<fs::path> doomed;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        if (!names.contains(it->path().filename()))
            doomed.push_back(it->path());
    }
    for (const fs::path& path : doomed)
        removeQuietly(path);
}

void removeAll()
{
    const fs::path root = cacheRoot();
    if (!root.empty())
        removeQuietly(root);
}

} // namespace sorvid::ArchiveExtractor
