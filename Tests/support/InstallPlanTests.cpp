#include "SorvidSupport/BundleInfo.h"
#include "SorvidSupport/InstallPlan.h"

#include <gtest/gtest.h>

using namespace sorvid;

TEST(InstallPlan, RoundTripsAndRefusesMissingOrWrongMembers)
{
    const InstallPlan plan{QStringLiteral("/c/u.iso"),
                           QStringLiteral("/Apps/Sorvid Nucleora.app"),
                           QStringLiteral("be.tarnix.sorvidnucleora"),
                           QStringLiteral("ABCDE12345"),
                           QStringLiteral("1.1.0"),
                           QStringLiteral("110"),
                           QString(64, u'a'),
                           QStringLiteral("/s/Updates/last-install.json")};
    EXPECT_EQ(InstallPlan::decode(plan.encode()), plan);

    QByteArray numeric = plan.encode();
    numeric.replace("\"110\"", "110");
    for (const QByteArray& bad : {numeric, QByteArray(R"({"dmgPath":"a"})"), QByteArray("[]"), QByteArray("{")})
        EXPECT_THROW(InstallPlan::decode(bad), InstallRecordError) << bad.toStdString();
    try {
        InstallPlan::decode(numeric);
    } catch (const InstallRecordError& error) {
        EXPECT_EQ(error.description(), QStringLiteral("The install plan has no text member \"expectedBuild\"."));
    }
}

TEST(InstallStatus, CompactWithEscapedSlashesAndReadInAnyOrder)
{
    const InstallStatus status{false, QStringLiteral("failed: /Apps/x"), QStringLiteral("1.1.0")};
    const QByteArray bytes = status.encode();
    EXPECT_TRUE(bytes.contains(R"("message":"failed: \/Apps\/x")"));
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_EQ(InstallStatus::decode(bytes), status);
    EXPECT_EQ(InstallStatus::decode(R"({"version":"2","message":"ok","succeeded":true})"),
              (InstallStatus{true, QStringLiteral("ok"), QStringLiteral("2")}));
    EXPECT_FALSE(InstallStatus::decode(R"({"version":"2","message":"ok","succeeded":"yes"})"));
    // The reason is what follows the updater's lead; a message without the lead is all reason.
    EXPECT_EQ((InstallStatus{false, InstallStatus::failureLead() + QStringLiteral("disk full"), {}}).reason(),
              QStringLiteral("disk full"));
    EXPECT_EQ(status.reason(), status.message);
}

TEST(BundleInfo, TextValuesOfTheTopDictionary)
{
    const auto values = BundleInfo::parse(R"(<?xml version="1.0"?><plist version="1.0"><dict>
        <key>CFBundleIdentifier</key><string>be.x</string><key>Flag</key><true/>
        <key>List</key><array><string>no</string></array><key>CFBundleVersion</key><string>7</string></dict></plist>)");
    ASSERT_TRUE(values);
    EXPECT_EQ(*values, (std::map<QString, QString>{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("be.x")},
                                                   {QStringLiteral("CFBundleVersion"), QStringLiteral("7")}}));
    for (const char* bad : {"", "<plist><array/></plist>", "<plist><dict><key>a</key></dict></plist>",
                            "<plist><dict><string>a</string></dict></plist>", "<plist><dict></plist>"})
        EXPECT_FALSE(BundleInfo::parse(bad)) << bad;
}
