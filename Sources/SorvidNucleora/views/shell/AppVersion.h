#pragma once
// The version and build of the running application, as the build recorded them; "0.0.0" and "0" when
// the build recorded none.

#include <QString>

namespace sorvid {

QString currentVersion();
QString currentBuild();

/// "1.4.0 (57)": the version, a blank and the build in parentheses.
QString versionAndBuild();

} // namespace sorvid
