#pragma once
// Helpers shared by the tests: temporary folders, small files, outside tools as judges, and waiting for
// the main thread to deliver results.

#include "platform/tasks/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>

/// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace sorvid::test {

/// A fresh folder below the test run's private home, removed at the end of the scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

/// Writes bytes to path, creating its folders.
void writeBytes(const std::filesystem::path& path, const QByteArray& bytes);
void writeFile(const std::filesystem::path& path, std::string_view text);
QByteArray readFile(const std::filesystem::path& path);

/// A snapshot of everything below folder, to show that it was left as it was: the SHA-256 of every file
/// and "folder" for every folder, by path.
std::map<std::string, QByteArray> checksums(const std::filesystem::path& folder);

/// Processes main-thread events until condition holds or timeout passes; returns condition().
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(20));

/// Whether an outside program is on PATH; tests that need one skip when it is not.
bool haveTool(const QString& program);
/// True when the environment variable CI is "true", as the integration script runs.
bool inContinuousIntegration();

struct ToolResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
/// Runs an outside program to completion (the judges of the tests: samtools, bedtools, bcftools...).
ToolResult runTool(const QString& program, const QStringList& arguments,
                   std::chrono::milliseconds timeout = std::chrono::minutes(5));

/// The folder of published reference data, when it is at hand.
std::optional<std::filesystem::path> publishedData();

/// The folder of the example trees that ./check unpacks (sample.ged, example.gramps), when they are there.
std::optional<std::filesystem::path> exampleTrees();

/// The folder that holds the project's built tools (sorvid-sample, sorvid-probe).
std::filesystem::path toolsDir();

/// Writes the made-up family of seed into folder with sorvid-sample: at the size given ("small", "real"),
/// or at the tool's own size where there is none.
ToolResult writeSampleFamily(const std::filesystem::path& folder, int seed, const char* size = nullptr);

/// The description of the Error that f throws, or "(nothing)" when it throws none.
template <typename F>
QString failureOf(F&& f)
{
    try {
        f();
    } catch (const Error& error) {
        return error.description();
    }
    return QStringLiteral("(nothing)");
}

} // namespace sorvid::test

// A test that compares with an outside program skips where the program is missing, except in continuous
// integration, whose script installs every such program: there a missing one is a failure, not a pass.
#define SORVID_REQUIRE_TOOL(program)                                                                                   \
    do {                                                                                                               \
        if (!::sorvid::test::haveTool(QStringLiteral(program))) {                                                      \
            if (::sorvid::test::inContinuousIntegration())                                                             \
                FAIL() << program << " is not installed, though the integration script installs it";                   \
            GTEST_SKIP() << program << " is not installed";                                                            \
        }                                                                                                              \
    } while (false)
