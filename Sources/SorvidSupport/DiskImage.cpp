#include "SorvidSupport/DiskImage.h"

#include "SorvidSupport/SafePaths.h"

#include <QUuid>

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <vector>

namespace sorvid::DiskImage {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t blockSize = 1 << 20;

struct ReadDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryDeleter {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

QString text(const char* message, const char* fallback)
{
    return QString::fromUtf8(message ? message : fallback);
}

QString entryName(archive_entry* entry)
{
    const char* name = archive_entry_pathname_utf8(entry);
    if (!name)
        name = archive_entry_pathname(entry);
    return QString::fromUtf8(name ? name : "");
}

/// The entry's path with a leading "./" and trailing "/" taken off.
std::string plain(std::string path)
{
    if (path.starts_with("./"))
        path.erase(0, 2);
    while (path.ends_with('/'))
        path.pop_back();
    return path;
}

/// Removes the folder it guards unless released.
struct Cleanup {
    fs::path folder;
    bool armed = true;
    ~Cleanup()
    {
        if (armed) {
            std::error_code ignored;
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
            fs::remove_all(folder, ignored);
        }
    }
};

void extract(archive* reader, const fs::path& destination)
{
    std::unique_ptr<archive, WriteDeleter> writer(archive_write_disk_new());
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_NODOTDOT
                                                     | ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_NO_OVERWRITE);
    archive_entry* entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(reader, &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status < ARCHIVE_WARN)
            throw Failure(QStringLiteral("The disk image cannot be read: ")
                          + text(archive_error_string(reader), "unknown error"));
        const QString name = entryName(entry);
        const std::string path = plain(name.toStdString());
        if (path.empty() || path == ".")
            continue; // the root of the volume
        if (!SafePaths::isPlainRelative(name.toStdString()))
            throw Failure(QStringLiteral("The disk image holds an unsafe path: ") + name);
        const mode_t type = archive_entry_filetype(entry);
        if (const char* hardlink = archive_entry_hardlink(entry)) {
            if (!SafePaths::isPlainRelative(hardlink))
                throw Failure(QStringLiteral("The disk image holds an unsafe path: ") + QString::fromUtf8(hardlink));
            archive_entry_set_hardlink(entry, (destination / plain(hardlink)).c_str());
        } else if (type == AE_IFLNK) {
            const char* target = archive_entry_symlink(entry);
            if (!target || !SafePaths::linkStaysInside(path, target))
                throw Failure(QStringLiteral("The disk image holds a link that leads out of it: ") + name);
        } else if (type != AE_IFREG && type != AE_IFDIR) {
            throw Failure(QStringLiteral("The disk image holds an entry that is no file, folder or link: ") + name);
        }
        const mode_t perm = archive_entry_perm(entry);
        archive_entry_set_perm(entry, type == AE_IFDIR || (perm & S_IXUSR) ? 0755 : 0644);
        archive_entry_set_pathname(entry, (destination / path).c_str());
        if (archive_write_header(writer.get(), entry) < ARCHIVE_WARN)
            throw Failure(QStringLiteral("The disk image cannot be unpacked: ")
                          + text(archive_error_string(writer.get()), "unknown error"));
        if (archive_entry_size(entry) > 0) {
            const void* block = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            for (;;) {
                const int got = archive_read_data_block(reader, &block, &size, &offset);
                if (got == ARCHIVE_EOF)
                    break;
                if (got < ARCHIVE_WARN)
                    throw Failure(QStringLiteral("The disk image cannot be read: ")
                                  + text(archive_error_string(reader), "unknown error"));
                if (archive_write_data_block(writer.get(), block, size, offset) < ARCHIVE_WARN)
                    throw Failure(QStringLiteral("The disk image cannot be unpacked: ")
                                  + text(archive_error_string(writer.get()), "unknown error"));
            }
        }
        if (archive_write_finish_entry(writer.get()) < ARCHIVE_WARN)
            throw Failure(QStringLiteral("The disk image cannot be unpacked: ")
                          + text(archive_error_string(writer.get()), "unknown error"));
    }
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        throw Failure(QStringLiteral("The disk image cannot be unpacked: ")
                      + text(archive_error_string(writer.get()), "unknown error"));
}

void addEntry(archive* writer, const fs::path& folder, const fs::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        throw Failure(QStringLiteral("Cannot read ") + QString::fromStdString(path.string()));
    std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
    archive_entry_copy_stat(entry.get(), &info);
    archive_entry_set_uid(entry.get(), 0);
    archive_entry_set_gid(entry.get(), 0);
    archive_entry_set_pathname_utf8(entry.get(), path.lexically_relative(folder).generic_string().c_str());
    std::string target;
    if (S_ISLNK(info.st_mode)) {
        target = fs::read_symlink(path).string();
        archive_entry_set_symlink_utf8(entry.get(), target.c_str());
    }
    if (archive_write_header(writer, entry.get()) != ARCHIVE_OK)
        throw Failure(QStringLiteral("The disk image cannot be written: ")
                      + text(archive_error_string(writer), "unknown error"));
    if (S_ISREG(info.st_mode)) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw Failure(QStringLiteral("Cannot read ") + QString::fromStdString(path.string()));
        std::vector<char> buffer(blockSize);
        ssize_t got = 0;
        while ((got = ::read(fd, buffer.data(), buffer.size())) > 0)
            if (archive_write_data(writer, buffer.data(), std::size_t(got)) < 0) {
                ::close(fd);
                throw Failure(QStringLiteral("The disk image cannot be written: ")
                              + text(archive_error_string(writer), "unknown error"));
            }
        ::close(fd);
        if (got < 0)
            throw Failure(QStringLiteral("Cannot read ") + QString::fromStdString(path.string()));
    }
}

} // namespace

Failure::Failure(const QString& description)
    : std::runtime_error(description.toStdString())
    , m_description(description)
{
}

fs::path unpack(const fs::path& image, const fs::path& parent)
{
    std::unique_ptr<archive, ReadDeleter> reader(archive_read_new());
    archive_read_support_format_iso9660(reader.get());
    if (archive_read_open_filename(reader.get(), image.c_str(), blockSize) != ARCHIVE_OK)
        throw Failure(QStringLiteral("The disk image cannot be opened: ")
                      + text(archive_error_string(reader.get()), "unknown error"));

    const fs::path destination =
        parent / (".sorvid-image-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
    std::error_code error;
    fs::create_directories(parent, error);
    if (::mkdir(destination.c_str(), 0700) != 0)
        throw Failure(QStringLiteral("The folder for the disk image cannot be made: ")
                      + QString::fromStdString(std::error_code(errno, std::generic_category()).message()));
    Cleanup cleanup{destination};
    extract(reader.get(), destination);
    // A link may be harmless on its own and lead out through another one; look at what each resolves to.
    for (auto it = fs::recursive_directory_iterator(destination); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_symlink() && !SafePaths::resolvesInside(destination, it->path()))
            throw Failure(QStringLiteral("The disk image holds a link that leads out of it: ")
                          + QString::fromStdString(it->path().lexically_relative(destination).generic_string()));
    cleanup.armed = false;
    return destination;
}

void create(const fs::path& folder, const fs::path& image, const QString& volume)
{
    std::unique_ptr<archive, WriteDeleter> writer(archive_write_new());
    if (archive_write_set_format_iso9660(writer.get()) != ARCHIVE_OK
        || archive_write_set_format_option(writer.get(), "iso9660", "volume-id", volume.toUtf8().constData())
               != ARCHIVE_OK
        || archive_write_open_filename(writer.get(), image.c_str()) != ARCHIVE_OK)
        throw Failure(QStringLiteral("The disk image cannot be written: ")
                      + text(archive_error_string(writer.get()), "unknown error"));
    std::vector<fs::path> paths;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it)
        paths.push_back(it->path());
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths)
        addEntry(writer.get(), folder, path);
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        throw Failure(QStringLiteral("The disk image cannot be written: ")
                      + text(archive_error_string(writer.get()), "unknown error"));
}

} // namespace sorvid::DiskImage
