#include "engine/update/UpdateVersion.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

namespace sorvid {

namespace {

/// The parts of a version, or none when it is not dot-separated whole numbers.
std::optional<std::vector<std::uint64_t>> parts(const QString& version)
{
    const QByteArray text = version.trimmed().toLatin1();
    if (text.isEmpty() || version.trimmed() != QString::fromLatin1(text))
        return std::nullopt;
    std::vector<std::uint64_t> result;
    for (const QByteArray& part : text.split('.')) {
        std::uint64_t value = 0;
        const char* end = part.constData() + part.size();
        const auto [stop, error] = std::from_chars(part.constData(), end, value);
        if (part.isEmpty() || error != std::errc() || stop != end)
            return std::nullopt;
        result.push_back(value);
    }
    while (result.size() > 1 && result.back() == 0)
        result.pop_back();
    return result;
}

} // namespace

int compareVersions(const QString& a, const QString& b)
{
    const auto pa = parts(a);
    const auto pb = parts(b);
    if (pa && pb) {
        if (*pa == *pb)
            return 0;
        return std::lexicographical_compare(pa->begin(), pa->end(), pb->begin(), pb->end()) ? -1 : 1;
    }
    if (pa != std::nullopt)
        return -1;
    if (pb != std::nullopt)
        return 1;
    return a.compare(b);
}

bool offersUpdate(const UpdateInfo& release, const QString& currentVersion, const QString& currentBuild)
{
    const auto releaseParts = parts(release.version);
    if (!releaseParts)
        return false;
    const int versions = compareVersions(release.version, currentVersion);
    if (versions != 0)
        return versions > 0 && parts(currentVersion).has_value();
    if (!release.build)
        return false;
    return parts(*release.build) && parts(currentBuild) && compareVersions(*release.build, currentBuild) > 0;
}

} // namespace sorvid
