#include "engine/update/UpdateVersion.h"

#include <gtest/gtest.h>

using namespace sorvid;

TEST(UpdateVersion, ComparesPartByPartAsNumbers)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    for (const Case& c : std::initializer_list<Case>{{"1.10.0", "1.9.9", 1},
                                                     {"1.4", "1.4.0", 0},
                                                     {"2", "10", -1},
                                                     {"1.0.1", "1.0", 1},
                                                     {"1.0.0-beta", "1.0.0", 1}, // malformed after every release
                                                     {"", "0.0.1", 1}}) {
        const int result = compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(UpdateVersion, OffersOnlyAHigherVersionOrAHigherBuildOfTheSame)
{
    struct Case {
        const char* version;
        std::optional<const char*> build;
        bool offered;
    };
    for (const Case& c : std::initializer_list<Case>{{"1.4.1", std::nullopt, true},
                                                     {"1.4.0", "58", true},
                                                     {"1.4", "58", true},
                                                     {"1.4.0", "57", false},
                                                     {"1.4.0", "9", false},
                                                     {"1.4.0", std::nullopt, false},
                                                     {"1.3.9", "99", false},
                                                     {"1.5.0-rc1", std::nullopt, false},
                                                     {"1.4.0", "58a", false}}) {
        UpdateInfo release;
        release.version = QString::fromLatin1(c.version);
        if (c.build)
            release.build = QString::fromLatin1(*c.build);
        EXPECT_EQ(offersUpdate(release, QStringLiteral("1.4.0"), QStringLiteral("57")), c.offered)
            << c.version << " build " << c.build.value_or("none");
    }
}
