#include "SorvidSupport/AppLocations.h"

#include <cstdlib>

namespace sorvid::AppLocations {

namespace fs = std::filesystem;

namespace {

fs::path below(const char* variable, const char* fallbackBelowHome)
{
    const char* value = std::getenv(variable);
    if (value && *value == '/')
        return fs::path(value) / SORVID_BUNDLE_ID;
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / fallbackBelowHome / SORVID_BUNDLE_ID;
}

} // namespace

fs::path support()
{
    return below("XDG_DATA_HOME", ".local/share");
}

fs::path caches()
{
    return below("XDG_CACHE_HOME", ".cache");
}

fs::path config()
{
    return below("XDG_CONFIG_HOME", ".config");
}

fs::path supportUpdates()
{
    return support() / "Updates";
}

fs::path cachesUpdates()
{
    return caches() / "Updates";
}

} // namespace sorvid::AppLocations
