#include "state/analyzer/DataFolderChoice.h"

#include "platform/folders/AppFolders.h"
#include "platform/settings/Settings.h"

#include <QCoreApplication>

#include <cstdlib>
#include <system_error>

namespace sorvid {

namespace fs = std::filesystem;

std::optional<fs::path> DataFolderMemory::restore(const Settings& settings)
{
    const QString stored = settings.text(settingsKey);
    if (stored.isEmpty())
        return std::nullopt;
    const fs::path folder = toPath(stored);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(folder, ec)))
        return std::nullopt;
    return folder;
}

void DataFolderMemory::remember(Settings& settings, const fs::path& folder)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(folder, ec);
    settings.setValue(settingsKey, toQString(ec ? folder : absolute.lexically_normal()));
}

std::vector<fs::path> dataFolderCandidates(const DataFolderSources& sources,
                                           const std::function<bool(const fs::path&)>& exists)
{
    std::vector<fs::path> candidates;
    if (sources.environment && !sources.environment->isEmpty())
        candidates.push_back(toPath(*sources.environment));
    if (sources.remembered)
        candidates.push_back(*sources.remembered);

    std::vector<fs::path> dataFolders;
    // A program inside "X.app/Contents/bin" belongs to the bundle "X.app".
    std::optional<fs::path> bundle;
    for (fs::path dir = sources.applicationDir; !dir.empty() && dir != dir.parent_path(); dir = dir.parent_path())
        if (dir.extension() == ".app") {
            bundle = dir;
            break;
        }
    if (bundle) {
        dataFolders.push_back(*bundle / "Contents" / "Resources" / "data");
        dataFolders.push_back(bundle->parent_path() / "data");
    } else if (!sources.applicationDir.empty()) {
        dataFolders.push_back(sources.applicationDir / "data");
    }
    if (!sources.sourceDir.empty())
        dataFolders.push_back(sources.sourceDir / "data");
    if (!sources.currentDir.empty())
        dataFolders.push_back(sources.currentDir / "data");
    for (const fs::path& folder : dataFolders)
        if (exists(folder))
            candidates.push_back(folder);
    return candidates;
}

DataFolderSources currentDataFolderSources(const Settings& settings)
{
    DataFolderSources sources;
    if (const char* value = std::getenv("SORVID_DATA_DIRECTORY"))
        sources.environment = QString::fromUtf8(value);
    sources.remembered = DataFolderMemory::restore(settings);
    if (QCoreApplication::instance())
        sources.applicationDir = toPath(QCoreApplication::applicationDirPath());
#ifdef SORVID_SOURCE_DIR
    sources.sourceDir = fs::path(SORVID_SOURCE_DIR);
#endif
    std::error_code ec;
    sources.currentDir = fs::current_path(ec);
    return sources;
}

} // namespace sorvid
