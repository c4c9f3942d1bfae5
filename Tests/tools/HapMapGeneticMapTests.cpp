// The HapMap genetic maps of GRCh37 at their real size, as the Debian package shapeit4-example ships
// them (one gzip text per chromosome, columns pos, chr and cM), rewritten in the layout of the published
// PLINK archive, imported through the store and looked up through sorvid-probe. The answers are held
// against an interpolation of the source points written here. Skipped when the package is not installed.

#include "engine/foundation/ZlibInflate.h"
#include "platform/folders/AppFolders.h"
#include "support/TestSupport.h"
#include "support/TestZip.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>

using namespace sorvid;
namespace fs = std::filesystem;

namespace {

const fs::path mapsFolder = "/usr/share/doc/shapeit4/examples/maps";

struct SourceMap {
    std::vector<std::int64_t> positions;
    /// As the cache file keeps them: binary32.
    std::vector<double> cM;
};

template <typename T>
T number(std::string_view text)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::runtime_error("not a number: " + std::string(text));
    return value;
}

/// Reads one source text into its points (a later line at an equal or lower position is left out, as
/// the PLINK reader does) and appends the same lines to plink in the columns chr, id, cM, bp.
SourceMap readSource(const QByteArray& text, QByteArray& plink)
{
    SourceMap map;
    std::string_view rest(text.constData(), std::size_t(text.size()));
    bool header = true;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (std::exchange(header, false) || line.empty())
            continue;
        const std::size_t first = line.find('\t');
        const std::size_t second = line.find('\t', first + 1);
        const std::string_view pos = line.substr(0, first);
        const std::string_view chr = line.substr(first + 1, second - first - 1);
        const std::string_view cM = line.substr(second + 1);
        plink.append(chr.data(), qsizetype(chr.size()))
            .append("\t.\t")
            .append(cM.data(), qsizetype(cM.size()))
            .append('\t')
            .append(pos.data(), qsizetype(pos.size()))
            .append('\n');
        const auto position = number<std::int64_t>(pos);
        if (!map.positions.empty() && position <= map.positions.back())
            continue;
        map.positions.push_back(position);
        map.cM.push_back(double(float(number<double>(cM))));
    }
    return map;
}

/// Linear between the bracketing points, the end values beyond the ends.
double interpolate(const SourceMap& map, std::int64_t position)
{
    const auto& p = map.positions;
    if (position <= p.front())
        return map.cM.front();
    if (position >= p.back())
        return map.cM.back();
    const std::size_t high = std::size_t(std::upper_bound(p.begin(), p.end(), position) - p.begin());
    const std::size_t low = high - 1;
    return map.cM[low] + double(position - p[low]) / double(p[high] - p[low]) * (map.cM[high] - map.cM[low]);
}

/// Below and at both ends, beyond the end, and at and between points spread along the chromosome.
std::vector<std::int64_t> queries(const SourceMap& map)
{
    const auto& p = map.positions;
    std::vector<std::int64_t> result{1, std::max<std::int64_t>(p.front() - 1, 1), p.front(), p.back(),
                                     p.back() + 100000};
    constexpr std::size_t spread = 12;
    for (std::size_t k = 1; k <= spread; ++k) {
        const std::size_t i = k * (p.size() - 1) / (spread + 1);
        result.push_back(p[i]);
        result.push_back((p[i] + p[i + 1]) / 2);
    }
    return result;
}

} // namespace

TEST(HapMapGeneticMaps, ImportAtFullSizeAndInterpolateAsTheSourceSays)
{
    // GRCh37 only: the GRCh38 maps take the same way through the other store, at twice the time.
    const fs::path archive = mapsFolder / "genetic_maps.b37.tar.gz";
    if (!fs::exists(archive)) {
        if (test::inContinuousIntegration())
            FAIL() << "the package shapeit4-example is not installed, though the integration script installs it";
        GTEST_SKIP() << "the package shapeit4-example is not installed";
    }
    SORVID_REQUIRE_TOOL("tar");
    const QString probe = QString::fromStdString((test::toolsDir() / "sorvid-probe").string());
    test::TempDir dir;
    const auto unpacked =
        test::runTool(QStringLiteral("tar"), {QStringLiteral("-xzf"), QString::fromStdString(archive.string()),
                                              QStringLiteral("-C"), QString::fromStdString(dir.path().string())});
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err.toStdString();

    // The pseudo-autosomal maps of X come after the map of X proper, so that taking one of them for X
    // would show.
    std::vector<std::string> names;
    for (int c = 1; c <= 22; ++c)
        names.push_back("chr" + std::to_string(c));
    for (const char* x : {"chrX", "chrX_par1", "chrX_par2"})
        names.push_back(x);
    std::vector<test::ZipFixtureEntry> entries;
    std::map<int, SourceMap> sources;
    std::size_t points = 0;
    for (const std::string& name : names) {
        const QByteArray text = ZlibInflate::inflate(test::readFile(dir / (name + ".b37.gmap.gz")), true);
        QByteArray plink;
        SourceMap source = readSource(text, plink);
        entries.push_back({"plink.GRCh37.map/plink." + name + ".GRCh37.map", plink, false});
        if (name.find("par") != std::string::npos)
            continue;
        const int chromosome = name == "chrX" ? 23 : std::stoi(name.substr(3));
        points += source.positions.size();
        sources.emplace(chromosome, std::move(source));
    }
    const fs::path zip = dir / "maps.zip";
    test::writeBytes(zip, test::makeZip(entries));
    entries.clear();

    const auto installed = test::runTool(
        probe, {QStringLiteral("install"), QStringLiteral("map37"), QString::fromStdString(zip.string())});
    ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
    // Every point of the 23 maps is in the cache file, and nothing else.
    EXPECT_GT(points, 3'000'000u);
    EXPECT_EQ(fs::file_size(supportFolder() / "geneticmap-GRCh37.bin"), 6 + 23 * 4 + 8 * points);

    for (const auto& [chromosome, source] : sources) {
        const std::vector<std::int64_t> positions = queries(source);
        QStringList arguments{QStringLiteral("centimorgan"), QStringLiteral("grch37"),
                              chromosome == 23 ? QStringLiteral("X") : QString::number(chromosome)};
        for (std::int64_t position : positions)
            arguments << QString::number(position);
        const auto answered = test::runTool(probe, arguments);
        ASSERT_EQ(answered.exitCode, 0) << answered.err.toStdString();
        const QJsonArray values = QJsonDocument::fromJson(answered.out).array();
        ASSERT_EQ(std::size_t(values.size()), positions.size()) << chromosome;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            ASSERT_TRUE(values[qsizetype(i)].isDouble()) << chromosome << ":" << positions[i];
            EXPECT_NEAR(values[qsizetype(i)].toDouble(), interpolate(source, positions[i]), 1e-9)
                << chromosome << ":" << positions[i];
        }
    }
}
