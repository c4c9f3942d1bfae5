#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <cstdlib>
#include <stdexcept>

namespace sorvid::test {

namespace fs = std::filesystem;

TempDir::TempDir()
{
    const char* base = std::getenv("SORVID_TEST_HOME");
    m_path =
        fs::path(base ? base : "/tmp") / ("t-" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString());
    fs::create_directories(m_path);
}

TempDir::~TempDir()
{
    std::error_code ec;
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

void writeBytes(const fs::path& path, const QByteArray& bytes)
{
    fs::create_directories(path.parent_path());
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file " + path.string());
}

void writeFile(const fs::path& path, std::string_view text)
{
    writeBytes(path, QByteArray(text.data(), qsizetype(text.size())));
}

QByteArray readFile(const fs::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read test file " + path.string());
    return file.readAll();
}

std::map<std::string, QByteArray> checksums(const fs::path& folder)
{
    std::map<std::string, QByteArray> sums;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        sums[entry.path().string()] = entry.is_regular_file()
                                        ? QCryptographicHash::hash(readFile(entry.path()), QCryptographicHash::Sha256)
                                        : QByteArray("folder");
    return sums;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

bool haveTool(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool inContinuousIntegration()
{
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

ToolResult runTool(const QString& program, const QStringList& arguments, std::chrono::milliseconds timeout)
{
    QProcess process;
    process.start(program, arguments);
    ToolResult result;
    if (!process.waitForStarted(10000))
        return result;
    process.closeWriteChannel();
    if (!process.waitForFinished(int(timeout.count()))) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

std::optional<fs::path> publishedData()
{
    const char* named = std::getenv("SORVID_PUBLISHED_DATA");
    fs::path folder = named && *named ? fs::path(named) : fs::path(SORVID_PUBLISHED_DATA_DEFAULT);
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return folder;
    return std::nullopt;
}

std::optional<fs::path> exampleTrees()
{
    const fs::path folder = fs::path(SORVID_SOURCE_DIR) / "build" / "examples" / "trees";
    std::error_code ec;
    if (fs::exists(folder / "sample.ged", ec) && fs::exists(folder / "example.gramps", ec))
        return folder;
    return std::nullopt;
}

fs::path toolsDir()
{
    return fs::path(SORVID_TEST_TOOLS_DIR);
}

ToolResult writeSampleFamily(const fs::path& folder, int seed, const char* size)
{
    QStringList arguments{QStringLiteral("--seed"), QString::number(seed)};
    if (size)
        arguments << QStringLiteral("--size") << QString::fromLatin1(size);
    arguments << QStringLiteral("--out") << QString::fromStdString(folder.string());
    return runTool(QString::fromStdString((toolsDir() / "sorvid-sample").string()), arguments);
}

} // namespace sorvid::test
