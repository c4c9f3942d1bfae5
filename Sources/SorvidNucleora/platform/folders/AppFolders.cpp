#include "platform/folders/AppFolders.h"

#include "SorvidSupport/AppLocations.h"
#include "platform/tasks/Error.h"

#include <cstdlib>
#include <system_error>

namespace sorvid {

namespace fs = std::filesystem;

namespace {

fs::path created(fs::path folder)
{
    ensurePrivateFolder(folder);
    return folder;
}

} // namespace

fs::path supportFolderLocation()
{
    return AppLocations::support();
}

fs::path supportFolder()
{
    return created(AppLocations::support());
}

fs::path cachesFolderLocation()
{
    return AppLocations::caches();
}

fs::path cachesFolder()
{
    return created(AppLocations::caches());
}

fs::path configFolder()
{
    return created(AppLocations::config());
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
