#pragma once
// The version and build of the running application, as its bundle's Info.plist gives them (the values the
// update check compares with the feed); "0.0.0" and "0" when it gives none.

#include <QString>

namespace sorvid {

QString currentVersion();
QString currentBuild();

/// "1.4.0 (57)": the version, a blank and the build in parentheses.
QString versionAndBuild();

} // namespace sorvid
