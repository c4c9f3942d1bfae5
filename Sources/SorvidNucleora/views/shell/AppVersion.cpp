#include "views/shell/AppVersion.h"

#include "engine/update/RunningBundle.h"

namespace sorvid {

QString currentVersion()
{
    return runningBundleInfo().version;
}

QString currentBuild()
{
    return runningBundleInfo().build;
}

QString versionAndBuild()
{
    const BundleInfo info = runningBundleInfo();
    return info.version + QStringLiteral(" (") + info.build + QLatin1Char(')');
}

} // namespace sorvid
