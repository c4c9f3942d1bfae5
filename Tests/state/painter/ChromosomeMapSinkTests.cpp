// The phasing transfer into a person's chromosome map: a missing map is created, segments are appended
// after those already there with the chosen side, and a damaged map is reported and left as it was.

#include "engine/content/Localization.h"
#include "engine/painter/PainterStore.h"
#include "platform/tasks/Error.h"
#include "platform/text/Format.h"
#include "state/painter/ChromosomeMapSink.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace sorvid;

namespace {

IBDSegment segment(int chromosome, std::int64_t start, std::int64_t end)
{
    IBDSegment s;
    s.id = QUuid::createUuid();
    s.chromosome = chromosome;
    s.start = start;
    s.end = end;
    s.snps = 400;
    s.centiMorgan = 20;
    return s;
}

PhasingResult result()
{
    PhasingResult r;
    r.child.file.owner = QStringLiteral("Kid");
    r.child.file.name = QStringLiteral("kid.csv");
    SideComparison side;
    side.match.file.owner = QStringLiteral("Cousin");
    side.testedSide = {segment(3, 100, 9'000'000)};
    side.otherSide = {segment(8, 500, 20'000'000)};
    r.sides = {side};
    return r;
}

class MapFolder : public ::testing::Test {
protected:
    void SetUp() override { ChromosomePainter::setFolderOverride(dir.path() / "maps"); }
    void TearDown() override { ChromosomePainter::setFolderOverride(std::nullopt); }
    test::TempDir dir;
};

} // namespace

TEST_F(MapFolder, TransfersCreateTheMapAndAppendWithTheChosenSide)
{
    ChromosomeMapSink sink;
    sink.append(QStringLiteral("Kid"), result(), TestedParent::maternal);
    auto document = ChromosomePainter::load(QStringLiteral("Kid"));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->segments.size(), 2u);
    EXPECT_TRUE(document->ancestors.empty());
    EXPECT_EQ(document->segments[0].side, ParentalSide::maternal);
    EXPECT_EQ(document->segments[0].chromosome, 3);
    EXPECT_EQ(document->segments[1].side, ParentalSide::paternal);
    EXPECT_EQ(document->segments[0].matchName, QStringLiteral("Cousin"));
    EXPECT_EQ(document->segments[0].source, QString::fromUtf8(ChromosomePainter::phasingSource));

    // A second transfer appends again: every segment twice, each with its own id.
    sink.append(QStringLiteral("Kid"), result(), TestedParent::paternal);
    document = ChromosomePainter::load(QStringLiteral("Kid"));
    ASSERT_EQ(document->segments.size(), 4u);
    EXPECT_EQ(document->segments[2].side, ParentalSide::paternal);
    EXPECT_NE(document->segments[0].id, document->segments[2].id);
}

TEST_F(MapFolder, ADamagedMapIsReportedAndNeverSavedOver)
{
    const auto path = ChromosomePainter::url(QStringLiteral("Kid"));
    std::filesystem::create_directories(path.parent_path());
    const std::string damaged = "{\"ancestors\": [ {\"name\": ";
    std::ofstream(path, std::ios::binary) << damaged;

    ChromosomeMapSink sink;
    EXPECT_THROW(sink.append(QStringLiteral("Kid"), result(), TestedParent::paternal), Error);
    std::ifstream in(path, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, damaged);

    // The window's line then names the failure instead of a success.
    const QString line = transferToChromosomeMap(result(), TestedParent::paternal, &sink).text();
    EXPECT_NE(line, formatText(t("phase.savedToPainter"), {QStringLiteral("Kid")}));
    EXPECT_FALSE(line.isEmpty());
}
