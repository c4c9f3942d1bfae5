#include "engine/comparison/GenotypeLoader.h"
#include "engine/genealogy/PersonCoverage.h"
#include "engine/genealogy/PersonProfile.h"
#include "engine/genealogy/TreeCheck.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;
using namespace sorvid::test;

namespace {

DNAFileSummary summary(const QString& owner, const std::string& name, DNAFileKind kind)
{
    DNAFileSummary file;
    file.url = std::filesystem::path("/data") / owner.toStdString() / name;
    file.id = file.url;
    file.name = QString::fromStdString(name);
    file.owner = owner;
    file.kind = kind;
    return file;
}

} // namespace

TEST(PersonProfilesFile, KeepsEveryFieldAndLeavesEmptyProfilesOut)
{
    PersonProfilesFile::Profiles profiles;
    profiles[QStringLiteral("anna")] = {QStringLiteral("Anna Weber"),
                                        PersonSex::female,
                                        QStringLiteral("Mutter"),
                                        QStringLiteral("1956"),
                                        QStringLiteral("Zeile 1\nZeile 2 & \"mehr\""),
                                        QStringLiteral("@I3@")};
    profiles[QStringLiteral("leer")] = {};
    const PersonProfilesFile::Profiles read = PersonProfilesFile::decode(PersonProfilesFile::encode(profiles));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.at(QStringLiteral("anna")), profiles.at(QStringLiteral("anna")));
}

TEST(PersonProfilesFile, RefusesDamagedContent)
{
    for (const char* bytes : {"", "{", "[]", R"({"anna": "Anna"})", R"({"anna": {"birthYear": 1956}})",
                              R"({"anna": {"displayName": null}})"})
        EXPECT_NE(failureOf([&] { PersonProfilesFile::decode(bytes); }), QStringLiteral("(nothing)")) << bytes;
    // An unknown sex is no damage; it reads as unknown.
    const auto read = PersonProfilesFile::decode(R"({"anna": {"sex": "other", "notes": "x"}})");
    EXPECT_EQ(read.at(QStringLiteral("anna")).sex, PersonSex::unknown);
}

TEST(PersonCoverage, SuggestsWhatTheFilesAndTheSexLeaveOpen)
{
    const std::vector<DNAFileSummary> files{
        summary(QStringLiteral("anna"), "anna_23andme.txt", DNAFileKind::autosomal),
        summary(QStringLiteral("karl"), "karl_Y-STR.csv", DNAFileKind::yDNA),
        summary(QStringLiteral("karl"), "karl_mtDNA.fasta", DNAFileKind::mitochondrial),
        summary(QStringLiteral("jonas"), "jonas.vcf", DNAFileKind::yDNA),
        summary(QStringLiteral("jonas"), "jonas_chip.csv", DNAFileKind::autosomal),
        summary(QString(), "loose.txt", DNAFileKind::autosomal),
    };
    struct Case {
        const char* owner;
        PersonSex sex;
        QStringList keys;
    };
    const auto k = [](const char* name) { return QStringLiteral("person.suggest.") + QLatin1String(name); };
    const Case cases[] = {
        {"anna", PersonSex::female, {k("yFemale"), k("mt"), k("parents")}},
        {"anna", PersonSex::male, {k("yMale"), k("mt"), k("parents")}},
        {"anna", PersonSex::unknown, {k("yUnknown"), k("mt"), k("parents")}},
        {"karl", PersonSex::male, {k("autosomal"), k("bigY"), k("maternalY"), k("parents")}},
        {"jonas", PersonSex::male, {k("mt"), k("maternalY"), k("parents")}},
        {"nobody", PersonSex::unknown, {k("autosomal"), k("yUnknown"), k("mt"), k("parents")}},
        // A file at the top of the data folder belongs to nobody, also not to an empty owner.
        {"", PersonSex::unknown, {k("autosomal"), k("yUnknown"), k("mt"), k("parents")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PersonCoverage(QString::fromLatin1(c.owner), files).suggestions(c.sex), c.keys)
            << c.owner << int(c.sex);

    const PersonCoverage karl(QStringLiteral("karl"), files);
    EXPECT_TRUE(karl.coversY(PersonCoverage::fathersFather, PersonSex::male));
    EXPECT_FALSE(karl.coversY(PersonCoverage::mothersFather, PersonSex::male));
    EXPECT_TRUE(karl.coversMt(PersonCoverage::mothersMother));
    EXPECT_FALSE(karl.coversMt(PersonCoverage::father));
    EXPECT_FALSE(karl.coversAutosomal(PersonCoverage::self));
}

namespace {

GedcomTree threeGenerations()
{
    // G1+G2 have F and U; F+M have A and B; U+W have C.
    return GedcomTree::parse(QStringLiteral(R"(0 @G1@ INDI
1 SEX M
1 FAMS @F1@
0 @G2@ INDI
1 SEX F
1 FAMS @F1@
0 @F@ INDI
1 FAMC @F1@
1 FAMS @F2@
0 @U@ INDI
1 FAMC @F1@
1 FAMS @F3@
0 @M@ INDI
1 FAMS @F2@
0 @W@ INDI
1 FAMS @F3@
0 @A@ INDI
1 FAMC @F2@
0 @B@ INDI
1 FAMC @F2@
0 @C@ INDI
1 FAMC @F3@
0 @Z@ INDI
0 @F1@ FAM
1 HUSB @G1@
1 WIFE @G2@
1 CHIL @F@
1 CHIL @U@
0 @F2@ FAM
1 HUSB @F@
1 WIFE @M@
1 CHIL @A@
1 CHIL @B@
0 @F3@ FAM
1 HUSB @U@
1 WIFE @W@
1 CHIL @C@
)"));
}

/// A kit of AG calls on chromosome 1, every 2 kb from 1 Mb: two such kits share one allele throughout.
AutosomalComparer::Genotypes kit(int markers)
{
    AutosomalComparer::GenotypesBuilder builder(false, false);
    for (int i = 0; i < markers; ++i)
        builder.addCall(1, 1'000'000 + std::int64_t(i) * 2'000, "AG", {});
    return builder.finish();
}

} // namespace

TEST(TreeCheck, PairsEveryLinkedCoupleOnceInListOrderAndSkipsTheUnrelated)
{
    const GedcomTree tree = threeGenerations();
    const std::vector<TreeCheck::LinkedPerson> people{{QStringLiteral("jonas"), QStringLiteral("@A@")},
                                                      {QStringLiteral("nobody"), QString()},
                                                      {QStringLiteral("lena"), QStringLiteral("@B@")},
                                                      {QStringLiteral("mia"), QStringLiteral("@C@")},
                                                      {QStringLiteral("zoe"), QStringLiteral("@Z@")}};
    const auto linked = TreeCheck::linkedPeople(people);
    ASSERT_EQ(linked.size(), 4u);
    const std::vector<TreeCheck::Row> rows = TreeCheck::pairs(tree, linked);
    QStringList identities;
    for (const auto& row : rows)
        identities << row.identity();
    EXPECT_EQ(identities,
              (QStringList{QStringLiteral("jonas|lena"), QStringLiteral("jonas|mia"), QStringLiteral("lena|mia")}));
    EXPECT_EQ(rows[0].expected,
              ExpectedSharing::range(*tree.relationship(QStringLiteral("@A@"), QStringLiteral("@B@"))));
}

TEST(TreeCheck, RatesTheBoundsAsFitting)
{
    const ExpectedSharing::Range range{850, 400, 1300};
    EXPECT_EQ(TreeCheck::rate(400, range), TreeCheck::Verdict::fits);
    EXPECT_EQ(TreeCheck::rate(1300, range), TreeCheck::Verdict::fits);
    EXPECT_EQ(TreeCheck::rate(399.9, range), TreeCheck::Verdict::low);
    EXPECT_EQ(TreeCheck::rate(1300.1, range), TreeCheck::Verdict::high);
    EXPECT_EQ(TreeCheck::verdictKey(TreeCheck::Verdict::low), QStringLiteral("tree.verdict.low"));
}

TEST(TreeCheck, ReadsEachKitOnceAndMeasuresNothingFromTooFewMarkers)
{
    const GedcomTree tree = threeGenerations();
    const std::vector<TreeCheck::LinkedPerson> linked{{QStringLiteral("jonas"), QStringLiteral("@A@")},
                                                      {QStringLiteral("lena"), QStringLiteral("@B@")},
                                                      {QStringLiteral("mia"), QStringLiteral("@C@")},
                                                      {QStringLiteral("tiny"), QStringLiteral("@F@")},
                                                      {QStringLiteral("ymia"), QStringLiteral("@U@")}};
    const std::vector<DNAFileSummary> files{
        summary(QStringLiteral("jonas"), "jonas_genome.vcf", DNAFileKind::autosomal),
        summary(QStringLiteral("jonas"), "jonas_chip.txt", DNAFileKind::autosomal),
        summary(QStringLiteral("jonas"), "jonas_second.txt", DNAFileKind::autosomal),
        summary(QStringLiteral("lena"), "lena_genome.vcf", DNAFileKind::autosomal),
        summary(QStringLiteral("lena"), "lena_chip.txt", DNAFileKind::autosomal),
        summary(QStringLiteral("mia"), "mia_chip.txt", DNAFileKind::autosomal),
        summary(QStringLiteral("tiny"), "tiny_chip.txt", DNAFileKind::autosomal),
        summary(QStringLiteral("ymia"), "ymia-ystr.csv", DNAFileKind::yDNA),
    };
    std::vector<TreeCheck::Row> rows = TreeCheck::pairs(tree, linked);
    ASSERT_EQ(rows.size(), 10u);

    std::map<std::string, int> reads;
    const TreeCheck::Loader load = [&](const DNAFileSummary& file, bool) {
        ++reads[file.name.toStdString()];
        if (file.owner == QLatin1String("tiny"))
            return kit(300);
        return kit(12'000);
    };
    TreeCheck::measure(rows, files, load, {}, {});

    // The first chip file of each, before any genome VCF.
    EXPECT_EQ(reads, (std::map<std::string, int>{
                         {"jonas_chip.txt", 1}, {"lena_chip.txt", 1}, {"mia_chip.txt", 1}, {"tiny_chip.txt", 1}}));
    for (const TreeCheck::Row& row : rows) {
        const bool unmeasurable = row.a == QLatin1String("tiny") || row.b == QLatin1String("tiny")
                               || row.a == QLatin1String("ymia") || row.b == QLatin1String("ymia");
        EXPECT_EQ(row.measured.has_value(), !unmeasurable) << row.identity().toStdString();
    }
    const std::vector<DNAFileSummary> onlyGenome{summary(QStringLiteral("solo"), "solo.vcf", DNAFileKind::autosomal)};
    EXPECT_EQ(TreeCheck::autosomalFile(QStringLiteral("solo"), onlyGenome)->name, QStringLiteral("solo.vcf"));
    // jonas and lena share one allele at every marker: one segment over the whole run of markers.
    ASSERT_TRUE(rows[0].measured);
    EXPECT_GT(*rows[0].measured, 20.0);
}

TEST(TreeCheck, AnUnreadableKitLeavesOnlyItsRowsUnmeasured)
{
    const GedcomTree tree = threeGenerations();
    const std::vector<TreeCheck::LinkedPerson> linked{{QStringLiteral("jonas"), QStringLiteral("@A@")},
                                                      {QStringLiteral("lena"), QStringLiteral("@B@")},
                                                      {QStringLiteral("mia"), QStringLiteral("@C@")}};
    const std::vector<DNAFileSummary> files{
        summary(QStringLiteral("jonas"), "jonas.txt", DNAFileKind::autosomal),
        summary(QStringLiteral("lena"), "lena.txt", DNAFileKind::autosomal),
        summary(QStringLiteral("mia"), "mia.txt", DNAFileKind::autosomal),
    };
    std::vector<TreeCheck::Row> rows = TreeCheck::pairs(tree, linked);
    const TreeCheck::Loader load = [](const DNAFileSummary& file, bool) {
        if (file.owner == QLatin1String("mia"))
            throw Error(QStringLiteral("unreadable"));
        return kit(12'000);
    };
    TreeCheck::measure(rows, files, load, {}, {});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].measured);
    EXPECT_FALSE(rows[1].measured);
    EXPECT_FALSE(rows[2].measured);
}
