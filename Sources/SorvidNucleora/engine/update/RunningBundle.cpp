#include "engine/update/RunningBundle.h"

#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace sorvid {

namespace fs = std::filesystem;

namespace {

/// Far more than any Info.plist holds.
constexpr std::int64_t longestPlist = 1 << 20;

fs::path infoPlist(const fs::path& bundle)
{
    return bundle / "Contents" / "Info.plist";
}

} // namespace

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
    if (!fs::is_regular_file(infoPlist(bundle), error))
        return std::nullopt;
    return bundle;
}

BundleInfo readBundleInfo(const fs::path& bundle)
{
    BundleInfo info;
    std::optional<QByteArray> bytes;
    try {
        bytes = readWholeFile(infoPlist(bundle), longestPlist);
    } catch (const std::exception&) {
        return info;
    }
    if (!bytes)
        return info;
    // The top-level dict: <key>name</key> followed by its value element.
    QXmlStreamReader xml(*bytes);
    QString key;
    int depth = 0;
    BundleInfo read;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const auto name = xml.name();
            if (depth == 3 && name == QLatin1String("key")) {
                key = xml.readElementText();
                --depth;
                continue;
            }
            if (depth == 3 && name == QLatin1String("string") && !key.isEmpty()) {
                const QString value = xml.readElementText().trimmed();
                --depth;
                if (key == QLatin1String("CFBundleIdentifier"))
                    read.identifier = value;
                else if (key == QLatin1String("CFBundleShortVersionString"))
                    read.version = value;
                else if (key == QLatin1String("CFBundleVersion"))
                    read.build = value;
                key.clear();
                continue;
            }
            key.clear();
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return xml.hasError() ? info : read;
}

BundleInfo runningBundleInfo()
{
    BundleInfo info;
    if (const auto bundle = runningBundle())
        info = readBundleInfo(*bundle);
    else
        info.version = QStringLiteral(SORVID_VERSION);
    if (info.version.isEmpty())
        info.version = QStringLiteral("0.0.0");
    if (info.build.isEmpty())
        info.build = QStringLiteral("0");
    if (info.identifier.isEmpty())
        info.identifier = QStringLiteral(SORVID_BUNDLE_ID);
    return info;
}

} // namespace sorvid
