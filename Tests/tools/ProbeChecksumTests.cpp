#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <fstream>
#include <random>

using namespace sorvid;

namespace {

QString sha256sumOf(const std::filesystem::path& file)
{
    const test::ToolResult result = test::runTool(QStringLiteral("sha256sum"), {QString::fromStdString(file.string())});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    return QString::fromLatin1(result.out.left(64));
}

} // namespace

// Sizes around the 4 MiB chunk: empty, smaller than a chunk, exactly one, and several with a tail.
TEST(ProbeChecksum, AgreesWithSha256sum)
{
    test::TempDir dir;
    const QString probe = QString::fromStdString((test::toolsDir() / "sorvid-probe").string());
    std::mt19937 random(5);
    for (const std::size_t size : {std::size_t(0), std::size_t(3), std::size_t(4) << 20, (std::size_t(9) << 20) + 17}) {
        const auto file = dir / ("data_" + std::to_string(size));
        {
            std::ofstream out(file, std::ios::binary);
            for (std::size_t i = 0; i < size; ++i)
                out.put(char(random()));
        }
        const test::ToolResult result =
            test::runTool(probe, {QStringLiteral("checksum"), QString::fromStdString(file.string())});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QString ours = QJsonDocument::fromJson(result.out).object()[QStringLiteral("sha256")].toString();
        EXPECT_EQ(ours, sha256sumOf(file)) << size;
    }
    const test::ToolResult missing =
        test::runTool(probe, {QStringLiteral("checksum"), QString::fromStdString((dir / "none").string())});
    EXPECT_EQ(missing.exitCode, 1);
}
