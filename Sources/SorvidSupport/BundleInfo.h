#pragma once
// What an application bundle (Name.app/Contents/{Info.plist, bin, Helpers, PlugIns, Resources}) declares in
// Contents/Info.plist, an XML property list whose top level is a dictionary. Only text values are read;
// other values are skipped.

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <map>
#include <optional>

namespace sorvid::BundleInfo {

/// Largest Info.plist read: far more than any holds (some kilobytes).
constexpr qint64 largestPlistBytes = 1 << 20;

/// The text values of the top-level dictionary, or none when the bytes are no XML property list with a
/// dictionary at its top.
std::optional<std::map<QString, QString>> parse(const QByteArray& plist);

/// The bundle's Contents/Info.plist.
std::filesystem::path plistFile(const std::filesystem::path& bundle);

} // namespace sorvid::BundleInfo
