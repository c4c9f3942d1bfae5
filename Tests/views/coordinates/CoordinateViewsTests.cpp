// The band strip and the chromosome overview: their geometry and fills, the card's availability and
// build, and the rule that a card shows only the picture of its current file.

#include "engine/content/Localization.h"
#include "engine/coordinates/IdeogramData.h"
#include "support/TestSupport.h"
#include "views/coordinates/CytobandStrip.h"
#include "views/coordinates/IdeogramCard.h"
#include "views/coordinates/IdeogramView.h"
#include "views/kit/Disclosure.h"
#include "views/kit/Theme.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

using namespace sorvid;

namespace {

struct Marker {
    std::string chromosome;
    std::int64_t position;
    bool noCall = false;
};

std::shared_ptr<VariantList> variants(const std::vector<Marker>& markers)
{
    auto list = std::make_shared<VariantList>();
    for (const Marker& marker : markers) {
        VariantList::Fields fields;
        fields.name = "rs1";
        fields.chromosome = marker.chromosome;
        fields.position = marker.position;
        fields.genotype = marker.noCall ? "--" : "AG";
        fields.isNoCall = marker.noCall;
        list->append(fields);
    }
    return list;
}

LoadedContentPtr variantContent(std::shared_ptr<const VariantList> list, std::optional<QString> detected = {})
{
    VariantsContent value;
    value.summary.totalRecords = std::int64_t(list->size());
    value.summary.detectedReference = std::move(detected);
    value.records = std::move(list);
    return std::make_shared<const LoadedContent>(LoadedContent{value});
}

LoadedContentPtr bedContent(const std::vector<std::pair<std::int64_t, std::int64_t>>& spans)
{
    BedContent value;
    for (const auto& [start, end] : spans) {
        BEDRegionRecord region;
        region.chromosome = QStringLiteral("chr2");
        region.chromStart = start;
        region.chromEnd = end;
        value.regions.push_back(region);
    }
    value.summary.totalRecords = std::int64_t(value.regions.size());
    return std::make_shared<const LoadedContent>(LoadedContent{value});
}

DNAFileSummary fileNamed(const char* path, std::optional<QString> build = {})
{
    DNAFileSummary file;
    file.url = path;
    file.id = path;
    file.size = 1000;
    file.provenance.referenceBuild = std::move(build);
    return file;
}

CytobandMap::Band band(std::int64_t start, std::int64_t end, const char* name, const char* stain)
{
    return {start, end, QString::fromLatin1(name), QString::fromLatin1(stain)};
}

IdeogramData::Row rowWith(double density, double noCalls)
{
    IdeogramData::Row row;
    row.chromosome = QStringLiteral("1");
    row.density[5] = density;
    row.noCalls[5] = noCalls;
    return row;
}

} // namespace

TEST(CytobandStrip, LaysBandsOutAtItsOwnWidth)
{
    struct Case {
        std::int64_t end;
        bool showNames;
        double width;
        bool named;
    };
    // A strip 300 points wide over 3,000,000 base pairs: 10,000 base pairs a point.
    const Case cases[] = {
        {1'001, true, 1.0, false}, // 0.1 points, raised to the narrowest band
        {600'001, true, 60.0, true},
        {600'001, false, 60.0, false}, // no names asked for
        {300'001, true, 30.0, false}, // too narrow for a name
    };
    for (const Case& c : cases) {
        CytobandStrip strip({band(1, c.end, "p36.33", "gneg")}, 3'000'000, c.showNames);
        strip.resize(300, strip.height());
        const auto items = strip.items();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_DOUBLE_EQ(items[0].width, c.width) << c.end;
        EXPECT_EQ(items[0].showsName, c.named) << c.end << " " << c.showNames;
        EXPECT_EQ(strip.height(), c.showNames ? CytobandStrip::heightWithNames : CytobandStrip::bandHeight);
    }
}

TEST(CytobandStrip, FollowsItsWidthAndNamesBandsInToolTips)
{
    CytobandStrip strip({band(1, 1'000'000, "p36.33", "gneg"), band(1'000'001, 2'000'000, "p11.1", "acen"),
                         band(2'000'001, 3'000'000, "q12", "gpos100")},
                        3'000'000, true);
    strip.resize(600, strip.height());
    EXPECT_EQ(strip.toolTipAt({50, 4}), QStringLiteral("p36.33"));
    EXPECT_EQ(strip.toolTipAt({300, 4}), QStringLiteral("p11.1 · centromere"));
    EXPECT_EQ(strip.toolTipAt({300, 15}), QString()); // below the bands, where the names are
    strip.resize(300, strip.height());
    EXPECT_EQ(strip.toolTipAt({150, 4}), QStringLiteral("p11.1 · centromere"));
    EXPECT_EQ(strip.toolTipAt({50, 4}), QStringLiteral("p36.33"));
}

TEST(CytobandStrip, PaintsTheCentromereRedAndDarkBandsDarker)
{
    for (const auto mode : {kit::Theme::Mode::light, kit::Theme::Mode::dark}) {
        kit::Theme::current().apply(mode);
        CytobandStrip strip({band(1, 1'000'000, "p36.33", "gneg"), band(1'000'001, 2'000'000, "p11.1", "acen"),
                             band(2'000'001, 3'000'000, "q12", "gpos100")},
                            3'000'000, false);
        strip.resize(300, strip.height());
        QImage image(strip.size(), QImage::Format_ARGB32);
        image.fill(kit::Theme::current().controlBackground());
        strip.render(&image);
        const QColor centromere = image.pixelColor(150, 5);
        EXPECT_GT(centromere.red(), centromere.blue() + 40);
        const QColor light = image.pixelColor(50, 5), dark = image.pixelColor(250, 5);
        const QColor text = kit::Theme::current().text();
        // gpos100 stands closer to the text colour than gneg does.
        EXPECT_LT(std::abs(dark.lightness() - text.lightness()), std::abs(light.lightness() - text.lightness()));
    }
    kit::Theme::current().apply(kit::Theme::Mode::light);
}

TEST(IdeogramView, FillsEachBinByItsRule)
{
    struct Case {
        double density, noCalls;
        std::optional<IdeogramBinFill> fill;
    };
    const Case cases[] = {
        {1.0, 0.2, IdeogramBinFill{kit::Tint::blue, 1.0}}, // 1 of 5 no-calls stays blue
        {1.0, 0.25, IdeogramBinFill{kit::Tint::red, 0.55}},
        {0.1, 0.7, IdeogramBinFill{kit::Tint::red, 1.0}},
        {0.5, 0.0, IdeogramBinFill{kit::Tint::blue, 0.575}},
        {0.001, 0.0, IdeogramBinFill{kit::Tint::blue, 0.15085}},
        {0.0, 0.0, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto fill = ideogramBinFill(rowWith(c.density, c.noCalls), 5);
        ASSERT_EQ(fill.has_value(), c.fill.has_value()) << c.density << " " << c.noCalls;
        if (fill) {
            EXPECT_EQ(fill->tint, c.fill->tint) << c.density << " " << c.noCalls;
            EXPECT_NEAR(fill->opacity, c.fill->opacity, 1e-12) << c.density << " " << c.noCalls;
        }
    }
    EXPECT_FALSE(ideogramBinFill(rowWith(1, 0), IdeogramData::binCount));
}

TEST(IdeogramView, LaysBinsOnWholePixelsWithoutSeamsAtAnyWidth)
{
    IdeogramData::Row row;
    for (int i = 0; i < IdeogramData::binCount; ++i)
        row.density[std::size_t(i)] = i % 2 ? 1.0 : 0.5;
    row.noCalls[7] = 0.9; // one red spot among blue bins
    const struct {
        double left, binWidth;
        int firstPixel, pixels;
    } cases[] = {
        {10.3, 2.5, 10, 300}, {0, 1, 0, 120}, {4.6, 0.5, 5, 60}, {0, 0.1, 0, 12}, {8, 0.0001, 8, 1},
    };
    for (const auto& c : cases) {
        const auto runs = ideogramPixelRuns(row, c.left, c.binWidth);
        ASSERT_FALSE(runs.empty()) << c.binWidth;
        EXPECT_EQ(runs.front().x, c.firstPixel) << c.binWidth;
        int next = c.firstPixel, pixels = 0;
        bool red = false;
        for (const auto& run : runs) {
            EXPECT_EQ(run.x, next) << c.binWidth; // neither a gap nor an overlap
            next = run.x + run.width;
            pixels += run.width;
            red = red || run.fill.tint == kit::Tint::red;
        }
        EXPECT_EQ(pixels, c.pixels) << c.binWidth;
        EXPECT_TRUE(red) << c.binWidth; // however narrow the bar, the red spot shows
    }
    EXPECT_TRUE(ideogramPixelRuns(IdeogramData::Row{}, 0, 2).empty()); // nothing to fill
}

TEST(IdeogramView, ScalesBarsToTheLongestRowAndKeepsAStubForTheMitochondrion)
{
    const auto list = variants({{"1", 1000}, {"21", 1000}, {"MT", 100}});
    const IdeogramData data = IdeogramData::make(*list, GenomeBuild::grch37);
    ASSERT_EQ(data.rows.size(), 3u);
    const auto one = ideogramBar(data, data.rows[0], 600);
    EXPECT_DOUBLE_EQ(one.scaled, 600);
    EXPECT_DOUBLE_EQ(one.binWidth, 5);
    const auto twentyOne = ideogramBar(data, data.rows[1], 600);
    EXPECT_NEAR(twentyOne.scaled, 600.0 * 48129895 / 249250621, 1e-9);
    const auto mt = ideogramBar(data, data.rows[2], 600);
    EXPECT_DOUBLE_EQ(mt.background, ideogramMinimumBar);
    EXPECT_NEAR(mt.binWidth, 600.0 * 16569 / 249250621 / 120, 1e-12); // the bins keep the true scale

    IdeogramRows rows(data);
    rows.resize(700, rows.sizeHint().height());
    for (int r = 1; r < 3; ++r) {
        EXPECT_DOUBLE_EQ(rows.barArea(r).left(), rows.barArea(0).left());
        EXPECT_DOUBLE_EQ(rows.barArea(r).width(), rows.barArea(0).width());
        EXPECT_GT(rows.barArea(r).top(), rows.barArea(r - 1).bottom());
    }
    EXPECT_GE(rows.barArea(0).left(), IdeogramRows::nameWidth + IdeogramRows::partSpacing);
    EXPECT_LE(rows.barArea(0).right(), 700 - IdeogramRows::countWidth - IdeogramRows::partSpacing);
}

TEST(IdeogramView, NamesEachRowWithItsCountInTheLanguage)
{
    std::vector<Marker> markers(23'456, Marker{"chr1", 5000});
    markers.push_back({"X", 10});
    const IdeogramData data = IdeogramData::make(*variants(markers), std::nullopt);
    IdeogramRows rows(data);
    rows.resize(600, rows.sizeHint().height());
    const int secondRow = rows.rowHeight() + IdeogramRows::rowSpacing + 2;
    Localization::shared().setLanguage(AppLanguage::en);
    EXPECT_EQ(rows.toolTipAt({300, 2}), QStringLiteral("1: 23,456"));
    EXPECT_EQ(rows.toolTipAt({10, secondRow}), QStringLiteral("X: 1"));
    EXPECT_EQ(rows.toolTipAt({300, rows.rowHeight() + 1}), QString()); // the gap between rows
    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(rows.countText(0), QStringLiteral("23.456"));
    Localization::shared().setLanguage(AppLanguage::en);
}

TEST(IdeogramView, ShowsTheLegendOfItsKindOfData)
{
    Localization::shared().setLanguage(AppLanguage::en);
    const IdeogramView markers(IdeogramData::make(*variants({{"1", 10}}), std::nullopt));
    EXPECT_EQ(markers.legendTexts(), (QStringList{QStringLiteral("Marker density"), QStringLiteral("many no-calls")}));
    const IdeogramView regions(*makeIdeogram(*bedContent({{0, 10}}), std::nullopt));
    EXPECT_EQ(regions.legendTexts(), QStringList{QStringLiteral("covered region")});
    const IdeogramView empty(IdeogramData{});
    EXPECT_EQ(empty.rows()->sizeHint().height(), 0); // no rows: only the legend
}

TEST(IdeogramCard, AppliesToVariantsWithPositionsAndToRegions)
{
    FastaContent fasta;
    const struct {
        const char* what;
        LoadedContentPtr content;
        bool available;
    } cases[] = {
        {"positions all 0", variantContent(variants({{"1", 0}, {"2", 0}})), false},
        {"one position 1", variantContent(variants({{"1", 0}, {"2", 1}})), true},
        {"no regions", bedContent({}), false},
        {"one empty region", bedContent({{5, 5}}), true},
        {"fasta", std::make_shared<const LoadedContent>(LoadedContent{fasta}), false},
        {"bam", std::make_shared<const LoadedContent>(LoadedContent{BamContent{}}), false},
        {"table", std::make_shared<const LoadedContent>(LoadedContent{GenericTableContent{}}), false},
        {"nothing", nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IdeogramCard::isAvailable(c.content), c.available) << c.what;
}

TEST(IdeogramCard, TakesTheBuildFromTheContentBeforeTheProvenance)
{
    const auto list = variants({{"1", 10}});
    const struct {
        std::optional<QString> detected;
        std::optional<QString> provenance;
        std::optional<GenomeBuild> build;
    } cases[] = {
        {QStringLiteral("GRCh38"), QStringLiteral("GRCh37"), GenomeBuild::grch38},
        {std::nullopt, QStringLiteral("hg38"), GenomeBuild::grch38},
        {std::nullopt, QStringLiteral("GRCh37"), GenomeBuild::grch37},
        {std::nullopt, std::nullopt, std::nullopt},
        // Another assembly is no GRCh37 or GRCh38, whatever the provenance guessed.
        {QStringLiteral("NCBI Build 36"), QStringLiteral("GRCh37"), std::nullopt},
        {QStringLiteral("T2T-CHM13v2.0"), QStringLiteral("GRCh38"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IdeogramCard::buildOf(fileNamed("/f.vcf", c.provenance), *variantContent(list, c.detected)), c.build)
            << c.detected.value_or(QStringLiteral("-")).toStdString();
}

TEST(IdeogramCard, ShowsOnlyThePictureOfItsCurrentFile)
{
    // A large first file whose binning is still running (or whose result is late) when the second arrives.
    auto large = std::make_shared<VariantList>();
    VariantList::Fields fields;
    fields.name = "rs1";
    fields.chromosome = "7";
    fields.genotype = "AA";
    for (std::int64_t i = 1; i <= 2'000'000; ++i) {
        fields.position = i * 50;
        large->append(fields);
    }
    const auto first = variantContent(large);
    const auto second = variantContent(variants({{"2", 1000}, {"2", 2000, true}}));

    IdeogramCard card(fileNamed("/a.txt"), first);
    ASSERT_TRUE(test::waitUntil([&] { return card.data().has_value(); }));
    ASSERT_TRUE(card.view());
    card.setFile(fileNamed("/b.txt"), second);
    EXPECT_FALSE(card.data()); // cleared at once: the first file's picture never stays
    EXPECT_FALSE(card.view());
    ASSERT_TRUE(test::waitUntil([&] { return card.data().has_value(); }));

    // Back to the first file and on again at once: its binning is still running when the second starts.
    card.setFile(fileNamed("/a.txt"), first);
    card.setFile(fileNamed("/b.txt"), second);
    EXPECT_FALSE(card.data());
    ASSERT_TRUE(test::waitUntil([&] { return card.data().has_value(); }));
    QTest::qWait(300); // a late result of the first file would arrive in this time
    EXPECT_EQ(*card.data(), *makeIdeogram(*second, std::nullopt));
    ASSERT_TRUE(card.view());
    EXPECT_EQ(card.view()->data().rows.front().chromosome, QStringLiteral("2"));
}

TEST(IdeogramCard, KeepsThePictureForTheSameFileAndFollowsTheLanguage)
{
    Localization::shared().setLanguage(AppLanguage::en);
    const auto content = variantContent(variants({{"1", 1000}}));
    IdeogramCard card(fileNamed("/a.txt"), content);
    card.group()->setExpanded(false); // the build runs while the group is closed
    ASSERT_TRUE(test::waitUntil([&] { return card.data().has_value(); }));
    card.group()->setExpanded(true);
    ASSERT_TRUE(card.view());
    EXPECT_EQ(card.view()->legendTexts().front(), QStringLiteral("Marker density"));

    card.setFile(fileNamed("/a.txt"), content); // the same content again: nothing to do
    EXPECT_FALSE(card.isBuilding());

    const auto reloaded = variantContent(variants({{"1", 1000}, {"3", 5}}));
    card.setFile(fileNamed("/a.txt"), reloaded); // the same file reloaded: the old picture stays meanwhile
    EXPECT_TRUE(card.data().has_value());
    ASSERT_TRUE(test::waitUntil([&] { return !card.isBuilding(); }));
    EXPECT_EQ(card.data()->rows.size(), 2u);

    IdeogramView* view = card.view();
    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(card.view(), view); // redrawn in place, not rebuilt
    EXPECT_FALSE(card.isBuilding());
    EXPECT_EQ(view->legendTexts().front(), t("ideo.legend.density"));
    EXPECT_NE(view->legendTexts().front(), QStringLiteral("Marker density"));
    Localization::shared().setLanguage(AppLanguage::en);
}
