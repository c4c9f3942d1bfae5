#pragma once
// UserDocument: the file behind a store of something the user writes (notes, profiles), for a store on
// the main thread. A missing file reads as empty. A file that exists but cannot be read or decoded, or is
// larger than the document's kind is ever written, is reported and marked damaged: it is then never saved
// over, and edits stay in memory, until remove() deletes it. A save that would pass that size writes
// nothing. Every failure lands in error(), which a later success clears.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace sorvid {

class UserDocument {
public:
    /// largestBytes: the most the file is read and written as, checked before it is read.
    UserDocument(std::filesystem::path path, std::int64_t largestBytes);

    /// The file of this name in the support folder (where the folder cannot be created, where it would be;
    /// the first save then reports why).
    static std::filesystem::path inSupportFolder(const std::string& name);

    /// Reads the file and hands its bytes to decode, which throws Error on content it cannot use. A
    /// missing file calls nothing; a failure to read or decode marks the document damaged.
    void load(const std::function<void(const QByteArray& bytes)>& decode);
    /// Writes the bytes atomically; over a damaged file it writes nothing and keeps damagedMessage as the
    /// error instead. Bytes past the largest are not written; the error says why.
    void save(const QByteArray& bytes, const QString& damagedMessage);
    /// Deletes the file, a damaged one too, so that the next save writes afresh.
    void remove();

    const std::filesystem::path& path() const { return m_path; }
    const std::optional<QString>& error() const { return m_error; }
    bool isDamaged() const { return m_damaged; }

private:
    std::filesystem::path m_path;
    std::int64_t m_largestBytes;
    std::optional<QString> m_error;
    bool m_damaged = false;
};

} // namespace sorvid
