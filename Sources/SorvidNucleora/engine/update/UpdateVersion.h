#pragma once
// Which release is newer. A version is dot-separated whole numbers ("1.4.0"); missing parts count as 0,
// so "1.4" equals "1.4.0". A build is written the same way (usually one number). Text that is not of that form compares
// after every well-formed version, by its characters, so that a malformed feed never looks newer by accident.

#include "SorvidSupport/UpdateFeed.h"

#include <QString>

namespace sorvid {

/// Negative when a is older than b, 0 when they are the same release, positive when a is newer.
int compareVersions(const QString& a, const QString& b);

/// Only a higher version, or a higher build of the same version, is offered. A release without a build
/// offers no build of the running version.
bool offersUpdate(const UpdateInfo& release, const QString& currentVersion, const QString& currentBuild);

} // namespace sorvid
