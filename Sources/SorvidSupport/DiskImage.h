#pragma once
// The disk image of a release: an ISO 9660 file system with Rock Ridge names, modes and links. It is never
// mounted: unpack() reads it in-process into a new private folder (mode 0700), refusing any entry whose
// path is absolute or has ".." in it, any link that leads out of the folder, and anything that is not a
// file, a folder or a link. Files keep only whether they are executable (0755 or 0644); owners and special
// bits are dropped.

#include <QString>

#include <filesystem>
#include <stdexcept>

namespace sorvid::DiskImage {

class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& description);
    const QString& description() const { return m_description; }

private:
    QString m_description;
};

/// Unpacks image into a new folder made below parent and returns that folder. On any failure everything
/// made so far is removed before this throws.
std::filesystem::path unpack(const std::filesystem::path& image, const std::filesystem::path& parent);

/// Writes the contents of folder (the folder itself not included) as an image named volume.
void create(const std::filesystem::path& folder, const std::filesystem::path& image, const QString& volume);

} // namespace sorvid::DiskImage
