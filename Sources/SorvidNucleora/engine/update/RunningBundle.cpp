#include "engine/update/RunningBundle.h"

#include "SorvidSupport/BundleInfo.h"
#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"

#include <QCoreApplication>

namespace sorvid {

namespace fs = std::filesystem;

std::optional<fs::path> runningBundle()
{
    const QString executable = QCoreApplication::applicationFilePath();
    if (executable.isEmpty())
        return std::nullopt;
    const fs::path bin = toPath(executable).parent_path();
    if (bin.filename() != "bin" || bin.parent_path().filename() != "Contents")
        return std::nullopt;
    const fs::path bundle = bin.parent_path().parent_path();
    std::error_code error;
    if (!fs::is_regular_file(BundleInfo::plistFile(bundle), error))
        return std::nullopt;
    return bundle;
}

AppIdentity readAppIdentity(const fs::path& bundle)
{
    std::optional<QByteArray> bytes;
    try {
        bytes = readWholeFile(BundleInfo::plistFile(bundle), BundleInfo::largestPlistBytes);
    } catch (const std::exception&) {
        return {};
    }
    const auto values = bytes ? BundleInfo::parse(*bytes) : std::nullopt;
    if (!values)
        return {};
    const auto value = [&](const char* key) {
        const auto it = values->find(QLatin1String(key));
        return it == values->end() ? QString() : it->second.trimmed();
    };
    return {value("CFBundleIdentifier"), value("CFBundleShortVersionString"), value("CFBundleVersion")};
}

AppIdentity runningAppIdentity()
{
    AppIdentity identity;
    if (const auto bundle = runningBundle())
        identity = readAppIdentity(*bundle);
    else
        identity.version = QStringLiteral(SORVID_VERSION);
    if (identity.version.isEmpty())
        identity.version = QStringLiteral("0.0.0");
    if (identity.build.isEmpty())
        identity.build = QStringLiteral("0");
    if (identity.identifier.isEmpty())
        identity.identifier = QStringLiteral(SORVID_BUNDLE_ID);
    return identity;
}

} // namespace sorvid
