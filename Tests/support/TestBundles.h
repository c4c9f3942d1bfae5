#pragma once
// The Info.plist of a test's application bundle: identifier, version, build, and bin/sorvid-nucleora as
// its program.

#include <QByteArray>
#include <QString>

namespace sorvid::test {

inline QByteArray bundlePlist(const QString& identifier, const QString& version, const QString& build)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                          "  <key>CFBundleIdentifier</key><string>%1</string>\n"
                          "  <key>CFBundleShortVersionString</key><string>%2</string>\n"
                          "  <key>CFBundleVersion</key><string>%3</string>\n"
                          "  <key>CFBundleExecutable</key><string>bin/sorvid-nucleora</string>\n"
                          "</dict>\n</plist>\n")
        .arg(identifier, version, build)
        .toUtf8();
}

} // namespace sorvid::test
