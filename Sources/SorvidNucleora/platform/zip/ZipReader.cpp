#include "platform/zip/ZipReader.h"

#include "platform/tasks/Error.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

namespace sorvid {

namespace {

/// Block size handed to the library for reading the archive file.
constexpr std::size_t archiveBlockBytes = 1 << 20;

ZipEntry::Type entryType(archive_entry* entry)
{
    if (archive_entry_hardlink(entry))
        return ZipEntry::Type::hardlink;
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG: return ZipEntry::Type::file;
    case AE_IFDIR: return ZipEntry::Type::folder;
    case AE_IFLNK: return ZipEntry::Type::symlink;
    default: return ZipEntry::Type::other;
    }
}

/// The library turns entry names into the current locale's character set and gives up on names it cannot
/// express there, as in the C locale with any non-ASCII name. While it works, this thread's character
/// type is UTF-8, so names reach us whole whatever locale the process has.
class Utf8Names {
public:
    Utf8Names()
    {
        static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
        if (utf8)
            m_previous = uselocale(utf8);
    }
    ~Utf8Names()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

private:
    locale_t m_previous = locale_t(nullptr);
};

} // namespace

ZipReader::ZipReader(const std::filesystem::path& archive)
    : m_archive(archive_read_new())
{
    const Utf8Names names;
    if (!m_archive)
        throw Error(QStringLiteral("Cannot read the ZIP archive."));
    archive_read_support_format_zip(m_archive);
    if (archive_read_open_filename(m_archive, archive.c_str(), archiveBlockBytes) != ARCHIVE_OK) {
        const QString message = QString::fromUtf8(archive_error_string(m_archive));
        archive_read_free(m_archive);
        m_archive = nullptr;
        throw Error(message.isEmpty() ? QStringLiteral("Cannot open the ZIP archive.") : message);
    }
}

ZipReader::~ZipReader()
{
    if (m_archive)
        archive_read_free(m_archive);
}

void ZipReader::fail(const char* fallback) const
{
    const char* message = archive_error_string(m_archive);
    throw Error(QString::fromUtf8(message && *message ? message : fallback));
}

std::optional<ZipEntry> ZipReader::nextEntry()
{
    const Utf8Names names;
    archive_entry* entry = nullptr;
    const int status = archive_read_next_header(m_archive, &entry);
    if (status == ARCHIVE_EOF)
        return std::nullopt;
    // A warning here is about converting the name to the current locale; the UTF-8 form is still there.
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
        fail("The ZIP archive is damaged.");

    ZipEntry result;
    const char* name = archive_entry_pathname_utf8(entry);
    if (!name)
        name = archive_entry_pathname(entry);
    if (!name)
        throw Error(QStringLiteral("The ZIP archive holds an entry without a name."));
    result.name = name;
    result.type = entryType(entry);
    if (archive_entry_size_is_set(entry))
        result.announcedSize = archive_entry_size(entry);
    if (archive_entry_mtime_is_set(entry))
        result.modifiedAt = archive_entry_mtime(entry);
    return result;
}

std::size_t ZipReader::read(char* buffer, std::size_t capacity)
{
    const Utf8Names names;
    const la_ssize_t got = archive_read_data(m_archive, buffer, capacity);
    // The library reports a wrong checksum or size only as a warning; for us it is damage.
    if (got < 0)
        fail("The ZIP archive is damaged.");
    return std::size_t(got);
}

} // namespace sorvid
