#include "views/shell/AppVersion.h"

#include "engine/update/RunningBundle.h"

namespace sorvid {

QString currentVersion()
{
    return runningAppIdentity().version;
}

QString currentBuild()
{
    return runningAppIdentity().build;
}

QString versionAndBuild()
{
    const AppIdentity info = runningAppIdentity();
    return info.version + QStringLiteral(" (") + info.build + QLatin1Char(')');
}

} // namespace sorvid
