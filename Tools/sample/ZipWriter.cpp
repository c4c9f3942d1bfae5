#include "ZipWriter.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <stdexcept>

namespace sorvid::sample {

namespace {

// 2023-11-02 09:15:30 UTC
constexpr time_t entryTime = 1698916530;

struct ArchiveFree {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryFree {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

[[noreturn]] void fail(archive* a, const std::filesystem::path& path)
{
    const char* message = archive_error_string(a);
    throw std::runtime_error("cannot write " + path.string() + ": " + (message ? message : "unknown error"));
}

} // namespace

void writeZip(const std::filesystem::path& path, const std::string& entryName, std::string_view content)
{
    std::unique_ptr<archive, ArchiveFree> zip(archive_write_new());
    if (!zip || archive_write_set_format_zip(zip.get()) != ARCHIVE_OK
        || archive_write_zip_set_compression_deflate(zip.get()) != ARCHIVE_OK
        || archive_write_open_filename(zip.get(), path.c_str()) != ARCHIVE_OK)
        fail(zip.get(), path);

    std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
    archive_entry_set_pathname(entry.get(), entryName.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_size(entry.get(), la_int64_t(content.size()));
    archive_entry_set_mtime(entry.get(), entryTime, 0);
    if (archive_write_header(zip.get(), entry.get()) != ARCHIVE_OK)
        fail(zip.get(), path);

    std::size_t done = 0;
    while (done < content.size()) {
        const la_ssize_t written = archive_write_data(zip.get(), content.data() + done, content.size() - done);
        if (written <= 0)
            fail(zip.get(), path);
        done += std::size_t(written);
    }
    if (archive_write_close(zip.get()) != ARCHIVE_OK)
        fail(zip.get(), path);
}

} // namespace sorvid::sample
