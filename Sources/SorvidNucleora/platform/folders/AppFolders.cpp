#include "platform/folders/AppFolders.h"

#include "platform/tasks/Error.h"

#include <cstdlib>
#include <system_error>

namespace sorvid {

namespace fs = std::filesystem;

namespace {

fs::path xdgBase(const char* variable, const char* fallbackBelowHome)
{
    const char* value = std::getenv(variable);
    if (value && *value == '/')
        return fs::path(value);
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / fallbackBelowHome;
}

fs::path appFolder(const char* variable, const char* fallbackBelowHome)
{
    fs::path folder = xdgBase(variable, fallbackBelowHome) / SORVID_BUNDLE_ID;
    ensurePrivateFolder(folder);
    return folder;
}

} // namespace

fs::path supportFolderLocation()
{
    return xdgBase("XDG_DATA_HOME", ".local/share") / SORVID_BUNDLE_ID;
}

fs::path supportFolder()
{
    return appFolder("XDG_DATA_HOME", ".local/share");
}

fs::path cachesFolderLocation()
{
    return xdgBase("XDG_CACHE_HOME", ".cache") / SORVID_BUNDLE_ID;
}

fs::path cachesFolder()
{
    return appFolder("XDG_CACHE_HOME", ".cache");
}

fs::path configFolder()
{
    return appFolder("XDG_CONFIG_HOME", ".config");
}

void ensurePrivateFolder(const fs::path& folder)
{
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec)
            throw Error(QStringLiteral("Cannot create folder %1: %2")
                            .arg(toQString(folder), QString::fromStdString(ec.message())));
    }
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec)
        throw Error(QStringLiteral("Cannot protect folder %1: %2")
                        .arg(toQString(folder), QString::fromStdString(ec.message())));
}

fs::path temporaryFolder()
{
    const char* value = std::getenv("TMPDIR");
    return fs::path(value && *value ? value : "/tmp");
}

} // namespace sorvid
