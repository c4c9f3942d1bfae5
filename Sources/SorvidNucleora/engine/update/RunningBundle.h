#pragma once
// The application bundle this process runs from ("Sorvid Nucleora.app", whose Contents/bin holds the
// executable) and what its Info.plist says of it. A program outside a bundle (a test, a tool) has none,
// and then the build's own version stands in.

#include <QString>

#include <filesystem>
#include <optional>

namespace sorvid {

struct AppIdentity {
    QString identifier; ///< CFBundleIdentifier
    QString version; ///< CFBundleShortVersionString
    QString build; ///< CFBundleVersion
};

/// The bundle of the running executable; none when it does not lie in Contents/bin of a folder with a
/// Contents/Info.plist.
std::optional<std::filesystem::path> runningBundle();

/// What Info.plist in bundle names; a key that is missing or not text stays empty, and so does all of it
/// for an unreadable or damaged file.
AppIdentity readAppIdentity(const std::filesystem::path& bundle);

/// The running bundle's identity, with "0.0.0", "0" and the build's identifier for what it does not say;
/// outside a bundle the version the build recorded.
AppIdentity runningAppIdentity();

} // namespace sorvid
