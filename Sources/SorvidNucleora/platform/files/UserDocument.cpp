#include "platform/files/UserDocument.h"

#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

namespace sorvid {

UserDocument::UserDocument(std::filesystem::path path, std::int64_t largestBytes)
    : m_path(std::move(path))
    , m_largestBytes(largestBytes)
{
}

std::filesystem::path UserDocument::inSupportFolder(const std::string& name)
{
    std::filesystem::path folder;
    try {
        folder = supportFolder();
    } catch (const Error&) {
        folder = supportFolderLocation();
    }
    return folder / name;
}

void UserDocument::load(const std::function<void(const QByteArray& bytes)>& decode)
{
    try {
        if (const auto bytes = readWholeFile(m_path, m_largestBytes))
            decode(*bytes);
    } catch (const Error& error) {
        m_damaged = true;
        m_error = error.description();
    }
}

void UserDocument::save(const QByteArray& bytes, const QString& damagedMessage)
{
    if (m_damaged) {
        m_error = damagedMessage;
        return;
    }
    try {
        writeFileAtomically(m_path, bytes, m_largestBytes);
        m_error.reset();
    } catch (const Error& error) {
        m_error = error.description();
    }
}

void UserDocument::remove()
{
    try {
        removeFileIfExists(m_path);
        m_damaged = false;
        m_error.reset();
    } catch (const Error& error) {
        m_error = error.description();
    }
}

} // namespace sorvid
