#include "engine/content/Localization.h"
#include "engine/foundation/ZlibInflate.h"
#include "engine/genealogy/ExpectedSharing.h"
#include "engine/genealogy/GedcomStore.h"
#include "engine/genealogy/GedcomTree.h"
#include "engine/genealogy/GrampsXMLReader.h"
#include "engine/genealogy/TreeLink.h"
#include "platform/files/AtomicFile.h"
#include "platform/text/Format.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

using namespace sorvid;
using namespace sorvid::test;

namespace {

// Three generations: grandparents G1+G2 with sons F (married to M) and U; F and M have A and B; U with
// W has C; H is B's half-brother through M and another father X.
const char* familyGedcom = R"(0 HEAD
1 CHAR UTF-8
0 @G1@ INDI
1 NAME Karl /Weber/
1 SEX M
1 BIRT
2 DATE 1890
1 FAMS @F1@
0 @G2@ INDI
1 NAME Anna /Weber/
1 SEX F
1 FAMS @F1@
0 @F@ INDI
1 NAME Peter /Weber/
1 SEX M
1 FAMC @F1@
1 FAMS @F2@
0 @U@ INDI
1 NAME Lukas /Weber/
1 SEX M
1 FAMC @F1@
1 FAMS @F3@
0 @M@ INDI
1 NAME Sabine /Roth/
1 SEX F
1 FAMS @F2@
1 FAMS @F4@
0 @W@ INDI
1 NAME Eva /Klein/
1 SEX F
1 FAMS @F3@
0 @X@ INDI
1 NAME Max /Berg/
1 SEX M
1 FAMS @F4@
0 @A@ INDI
1 NAME Jonas /Weber/
1 SEX M
1 FAMC @F2@
0 @B@ INDI
1 NAME Lea /Weber/
1 SEX F
1 FAMC @F2@
0 @C@ INDI
1 NAME Noah /Weber/
1 SEX M
1 FAMC @F3@
0 @H@ INDI
1 NAME Tim /Berg/
1 SEX M
1 FAMC @F4@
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
0 @F4@ FAM
1 HUSB @X@
1 WIFE @M@
1 CHIL @H@
0 TRLR
)";

// The same family as Gramps XML, with handles equal to the GEDCOM identifiers.
QByteArray familyGramps()
{
    const GedcomTree tree = GedcomTree::parse(QString::fromUtf8(familyGedcom));
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<database "
                     "xmlns=\"http://gramps-project.org/xml/1.7.1/\">\n<people>\n";
    QStringList ids = tree.individuals.keys();
    ids.sort();
    for (const QString& id : ids) {
        const auto& person = tree.individuals[id];
        const auto parts = person.name.split(QLatin1Char(' '));
        xml += "<person handle=\"" + id.toUtf8() + "\"><gender>" + (person.sex == PersonSex::male ? "M" : "F")
             + "</gender><name type=\"Birth Name\"><first>" + parts.front().toUtf8() + "</first><surname>"
             + parts.back().toUtf8() + "</surname></name>";
        if (person.birthYear) {
            xml += "<eventref hlink=\"E" + id.toUtf8() + "\" role=\"Primary\"/>";
        }
        for (const QString& family : person.childOf) {
            xml += "<childof hlink=\"" + family.toUtf8() + "\"/>";
        }
        for (const QString& family : person.spouseIn) {
            xml += "<parentin hlink=\"" + family.toUtf8() + "\"/>";
        }
        xml += "</person>\n";
    }
    xml += "</people>\n<families>\n";
    QStringList familyIds = tree.families.keys();
    familyIds.sort();
    for (const QString& id : familyIds) {
        const auto& family = tree.families[id];
        xml += "<family handle=\"" + id.toUtf8() + "\"><father hlink=\"" + family.husband->toUtf8()
             + "\"/><mother hlink=\"" + family.wife->toUtf8() + "\"/>";
        for (const QString& child : family.children) {
            xml += "<childref hlink=\"" + child.toUtf8() + "\"/>";
        }
        xml += "</family>\n";
    }
    xml += "</families>\n<events><event handle=\"E@G1@\"><type>Birth</type><dateval val=\"1890-05-01\"/></event>"
           "</events>\n</database>\n";
    return xml;
}

QByteArray gzipped(const QByteArray& data)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(out.size() - int(stream.avail_out));
    deflateEnd(&stream);
    return out;
}

GedcomTree parsed(const char* text)
{
    return GedcomTree::parse(QString::fromUtf8(text));
}

} // namespace

TEST(GedcomTree, TheSearchListsNamesInTheLanguagesOrder)
{
    const GedcomTree tree = parsed("0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Zander/\n0 @I2@ INDI\n1 NAME Anna /Öhlers/\n"
                                   "0 @I3@ INDI\n1 NAME Anna /Ärmel/\n0 @I4@ INDI\n1 NAME Anna /kit 10/\n"
                                   "0 @I5@ INDI\n1 NAME Anna /kit 9/\n0 @I6@ INDI\n1 NAME Anna /Zander/\n0 TRLR\n");
    const AppLanguage before = Localization::shared().language();
    Localization::shared().setLanguage(AppLanguage::de);
    QStringList order;
    for (const GedcomTree::Individual& individual : TreeLink::search(tree, QStringLiteral("anna")))
        order << individual.name + QLatin1Char(' ') + individual.id;
    Localization::shared().setLanguage(before);
    // Code-point order gave Zander before Ärmel and Öhlers, and "kit 10" before "kit 9".
    EXPECT_EQ(order, (QStringList{QStringLiteral("Anna Ärmel @I3@"), QStringLiteral("Anna kit 9 @I5@"),
                                  QStringLiteral("Anna kit 10 @I4@"), QStringLiteral("Anna Öhlers @I2@"),
                                  QStringLiteral("Anna Zander @I1@"), QStringLiteral("Anna Zander @I6@")}))
        << order.join(u',').toStdString();
}

TEST(GedcomTree, ReadsNamesSexYearsAndLinksTolerantly)
{
    const struct {
        const char* lines;
        QString name;
        PersonSex sex;
        std::optional<int> birth;
    } cases[] = {
        {"1 NAME John /Smith/", QStringLiteral("John Smith"), PersonSex::unknown, {}},
        {"1 NAME /Smith/", QStringLiteral("Smith"), PersonSex::unknown, {}},
        {"1 NAME Jean/Dupont/", QStringLiteral("JeanDupont"), PersonSex::unknown, {}},
        {"1 NAME  John   /Smith/ ", QStringLiteral("John Smith"), PersonSex::unknown, {}},
        {"1 NAME //\n1 NAME Anna /Weber/\n1 NAME Eva /Roth/", QStringLiteral("Anna Weber"), PersonSex::unknown, {}},
        {"1 SEX Male", {}, PersonSex::male, {}},
        {"1 SEX m", {}, PersonSex::unknown, {}},
        {"1 SEX F\n1 SEX", {}, PersonSex::unknown, {}},
        {"1 BIRT\n2 PLAC Bonn\n2 DATE ABT 1850", {}, PersonSex::unknown, 1850},
        {"1 CHR\n2 DATE 1850\n1 BIRT\n3 DATE 1851", {}, PersonSex::unknown, {}},
        {"1 BIRT\n2 DATE 1850\n1 BIRT\n2 DATE unknown", {}, PersonSex::unknown, {}},
        {"X NAME Foo\n1 NAME Bar", QStringLiteral("Bar"), PersonSex::unknown, {}},
        {"   1 NAME Indented /Line/\r\n", QStringLiteral("Indented Line"), PersonSex::unknown, {}},
    };
    for (const auto& c : cases) {
        const GedcomTree tree = GedcomTree::parse(QStringLiteral("0 HEAD\n0 @I1@ INDI\n") + QString::fromUtf8(c.lines)
                                                  + QStringLiteral("\n0 TRLR\n"));
        ASSERT_EQ(tree.individuals.size(), 1) << c.lines;
        const auto& person = tree.individuals[QStringLiteral("@I1@")];
        EXPECT_EQ(person.name, c.name) << c.lines;
        EXPECT_EQ(person.sex, c.sex) << c.lines;
        EXPECT_EQ(person.birthYear, c.birth) << c.lines;
    }

    EXPECT_TRUE(GedcomTree::parse({}).individuals.isEmpty());
    EXPECT_TRUE(parsed("0 HEAD\n1 SOUR X\n0 @N1@ NOTE text\n1 NAME Not /A Person/\n0 TRLR").individuals.isEmpty());
    const GedcomTree twice = parsed("0 @I1@ INDI\n1 NAME First\n0 @I1@ INDI\n1 NAME Second\n");
    EXPECT_EQ(twice.individuals[QStringLiteral("@I1@")].name, QStringLiteral("Second"));
    const GedcomTree spaced = parsed("0 @I1@ INDI\n1 FAMC  @F1@\n0 @F1@ FAM\n1 HUSB @I2@\n");
    EXPECT_EQ(spaced.individuals[QStringLiteral("@I1@")].childOf, QStringList{QStringLiteral(" @F1@")});
    EXPECT_TRUE(spaced.parents(QStringLiteral("@I1@")).isEmpty());

    const GedcomTree::Individual anna{{}, QStringLiteral("Anna Weber"), PersonSex::female, 1850, 1920, {}, {}};
    EXPECT_EQ(anna.label(), QStringLiteral("Anna Weber (1850–1920)"));
    EXPECT_EQ((GedcomTree::Individual{{}, QStringLiteral("Anna"), {}, {}, 1920, {}, {}}).label(),
              QStringLiteral("Anna (–1920)"));
}

TEST(GedcomTree, YearsOfDates)
{
    const std::pair<const char*, std::optional<int>> gedcom[] = {
        {"12 MAR 1850", 1850}, {"BET 1840 AND 1850", 1850}, {"ABT 1850/51", 1850}, {"JUL 185", {}}, {"12345", {}}};
    for (const auto& [value, year] : gedcom) {
        EXPECT_EQ(GedcomTree::year(QString::fromUtf8(value)), year) << value;
    }
    EXPECT_EQ(GrampsXMLReader::year(QStringLiteral("1840 1850")), 1840);
    EXPECT_EQ(GrampsXMLReader::year(QStringLiteral("1850-03-12")), 1850);
    EXPECT_EQ(GrampsXMLReader::year(std::nullopt), std::nullopt);
    // Non-ASCII digits form a run of four but read as no number.
    EXPECT_EQ(GedcomTree::year(QStringLiteral("١٨٥٠")), std::nullopt);
}

TEST(GedcomTree, RelationshipsExpectedSharingAndNames)
{
    Localization::shared().setLanguage(AppLanguage::en);
    const GedcomTree tree = parsed(familyGedcom);
    const struct {
        const char* a;
        const char* b;
        int ga;
        int gb;
        bool half;
        QString key;
        double average;
    } cases[] = {
        {"@F@", "@A@", 0, 1, false, QStringLiteral("0-1"), 3485},
        {"@A@", "@F@", 1, 0, false, QStringLiteral("0-1"), 3485},
        {"@A@", "@B@", 1, 1, false, QStringLiteral("1-1"), 2613},
        {"@B@", "@H@", 1, 1, true, QStringLiteral("1-1h"), 1759},
        {"@A@", "@C@", 2, 2, false, QStringLiteral("2-2"), 866},
        {"@A@", "@U@", 2, 1, false, QStringLiteral("1-2"), 1741},
        {"@A@", "@G1@", 2, 0, false, QStringLiteral("0-2"), 1754},
    };
    for (const auto& c : cases) {
        const auto relationship = tree.relationship(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        ASSERT_TRUE(relationship) << c.a << c.b;
        EXPECT_EQ(relationship->generationsA, c.ga) << c.a << c.b;
        EXPECT_EQ(relationship->generationsB, c.gb) << c.a << c.b;
        EXPECT_EQ(relationship->isHalf, c.half) << c.a << c.b;
        EXPECT_EQ(ExpectedSharing::keyOf(*relationship), c.key);
        EXPECT_EQ(ExpectedSharing::range(*relationship).average, c.average);
    }
    const auto siblings = *tree.relationship(QStringLiteral("@A@"), QStringLiteral("@B@"));
    EXPECT_EQ(siblings.commonAncestors, (QStringList{QStringLiteral("@F@"), QStringLiteral("@M@")}));
    EXPECT_FALSE(tree.relationship(QStringLiteral("@A@"), QStringLiteral("@A@")));
    EXPECT_FALSE(tree.relationship(QStringLiteral("@A@"), QStringLiteral("@W@")));
    EXPECT_FALSE(tree.relationship(QStringLiteral("@A@"), QStringLiteral("@nobody@")));

    // Outside the table the range halves per generation.
    const auto formula = [](int a, int b, bool half) {
        return ExpectedSharing::range(GedcomTree::Relationship{a, b, half, {QStringLiteral("x")}});
    };
    EXPECT_EQ(formula(0, 4, false), (ExpectedSharing::Range{437.5, 0, 1312.5}));
    EXPECT_EQ(formula(1, 4, false).average, 437.5);
    EXPECT_EQ(formula(1, 3, true).average, 437.5);
    EXPECT_NEAR(formula(5, 6, false).average, 6.8359, 1e-3);

    EXPECT_EQ(relationshipName(*tree.relationship(QStringLiteral("@F@"), QStringLiteral("@A@"))),
              t("tree.rel.parentChild"));
    EXPECT_EQ(relationshipName(*tree.relationship(QStringLiteral("@B@"), QStringLiteral("@H@"))),
              t("tree.rel.siblings.half"));
    EXPECT_EQ(relationshipName(GedcomTree::Relationship{0, 4, false, {QStringLiteral("x")}}),
              formatText(t("tree.rel.greatGrandparent"), {2}));
}

// Cousins of one generation carry no "removed" clause, once removed is singular, and a half relationship
// is named as one word where the language writes it so; the degree is the language's ordinal.
TEST(GedcomTree, RelationshipNamesReadAsWritten)
{
    struct Case {
        int a, b;
        bool half;
        const char* en;
        const char* de;
        const char* fr;
    };
    const Case cases[] = {
        {3, 3, false, "2. cousins", "Cousins 2. Grades", "Cousins au 2ᵉ degré"},
        {2, 3, false, "1. cousins, once removed", "Cousins 1. Grades, eine Generation versetzt",
         "Cousins au 1er degré, décalés d’une génération"},
        {2, 4, false, "1. cousins, 2 times removed", "Cousins 1. Grades, 2 Generationen versetzt",
         "Cousins au 1er degré, décalés de 2 générations"},
        {2, 2, true, "Half 1. cousins", "Halbcousins 1. Grades", "Demi-cousins au 1er degré"},
        {1, 1, true, "Half siblings", "Halbgeschwister", "Demi-frères et demi-sœurs"},
        {1, 1, false, "Siblings", "Geschwister", "Frères et sœurs"},
    };
    for (const auto& [language, pick] : {std::pair{AppLanguage::en, &Case::en}, std::pair{AppLanguage::de, &Case::de},
                                         std::pair{AppLanguage::fr, &Case::fr}}) {
        Localization::shared().setLanguage(language);
        for (const Case& c : cases)
            EXPECT_EQ(relationshipName(GedcomTree::Relationship{c.a, c.b, c.half, {QStringLiteral("x")}}),
                      QString::fromUtf8(c.*pick))
                << c.a << "/" << c.b;
    }
    Localization::shared().setLanguage(AppLanguage::en);
}

TEST(GedcomTree, LineCarriersFollowTheYAndTheMitochondrialLine)
{
    const GedcomTree tree = parsed(familyGedcom);
    const auto y = tree.lineCarriers(QStringLiteral("@A@"), true);
    EXPECT_EQ(y.founder, QStringLiteral("@G1@"));
    EXPECT_EQ(y.carriers, (QStringList{QStringLiteral("@G1@"), QStringLiteral("@F@"), QStringLiteral("@U@"),
                                       QStringLiteral("@C@")}));
    // Sabine's line: she has no recorded mother, so she founds it; sons are listed, not followed.
    const auto mt = tree.lineCarriers(QStringLiteral("@B@"), false);
    EXPECT_EQ(mt.founder, QStringLiteral("@M@"));
    EXPECT_EQ(mt.carriers, (QStringList{QStringLiteral("@M@"), QStringLiteral("@A@"), QStringLiteral("@H@")}));
    const auto unknown = tree.lineCarriers(QStringLiteral("@nobody@"), true);
    EXPECT_EQ(unknown.founder, QStringLiteral("@nobody@"));
    EXPECT_TRUE(unknown.carriers.isEmpty());

    // A cycle in a damaged tree still ends.
    const GedcomTree cycle = parsed("0 @I1@ INDI\n1 SEX M\n1 FAMC @F1@\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n"
                                    "1 CHIL @I1@\n");
    EXPECT_EQ(cycle.ancestors(QStringLiteral("@I1@")).size(), 1);
    EXPECT_EQ(cycle.lineCarriers(QStringLiteral("@I1@"), true).founder, QStringLiteral("@I1@"));
}

TEST(GedcomTree, GedcomGrampsAndCompressedGrampsGiveTheSameTree)
{
    const GedcomTree fromGedcom = parsed(familyGedcom);
    const QByteArray xml = familyGramps();
    ASSERT_TRUE(GrampsXMLReader::isGramps(xml));
    ASSERT_TRUE(GrampsXMLReader::isGramps(gzipped(xml)));
    for (const GedcomTree& tree : {GedcomTree::fromBytes(xml), GedcomTree::fromBytes(gzipped(xml))}) {
        EXPECT_EQ(tree.individuals, fromGedcom.individuals);
        EXPECT_EQ(tree.families, fromGedcom.families);
        for (const QString& a : fromGedcom.individuals.keys()) {
            for (const QString& b : fromGedcom.individuals.keys()) {
                const auto expected = fromGedcom.relationship(a, b);
                const auto got = tree.relationship(a, b);
                EXPECT_EQ(got.has_value(), expected.has_value());
                if (got && expected) {
                    EXPECT_EQ(*got, *expected);
                }
            }
        }
    }
    // A Latin-1 GEDCOM file is read as Latin-1.
    EXPECT_EQ(GedcomTree::fromBytes("0 @I1@ INDI\n1 NAME J\xFCrgen /M\xFCller/\n").individuals.begin()->name,
              QStringLiteral("Jürgen Müller"));
}

TEST(GedcomTree, GrampsDetails)
{
    const auto tree = [](const char* body) {
        return GrampsXMLReader::parse(QByteArray("<database xmlns=\"http://gramps-project.org/xml/1.7.1/\">") + body
                                      + "</database>");
    };
    const auto one = tree("<people><person handle=\"p\"><gender>M\n</gender>"
                          "<name><first>Anna</first><surname></surname><surname>Weber</surname><surname>Roth"
                          "</surname></name><name><first>Other</first></name>"
                          "<eventref hlink=\"e0\" role=\"Family\"/><eventref hlink=\"e1\"/>"
                          "<eventref hlink=\"e2\" role=\"Primary\"/><eventref hlink=\"e3\"/></person></people>"
                          "<events><event handle=\"e0\"><type>Birth</type><dateval val=\"1700\"/></event>"
                          "<event handle=\"e2\"><type>Birth</type><daterange start=\"1851\" stop=\"1852\"/>"
                          "<dateval val=\"1900\"/></event>"
                          "<event handle=\"e1\"><type>Birth</type></event>"
                          "<event handle=\"e3\"><type>Death</type><datestr val=\"about 1920\"/></event></events>");
    const auto& person = one.individuals[QStringLiteral("p")];
    EXPECT_EQ(person.name, QStringLiteral("Anna Weber"));
    EXPECT_EQ(person.sex, PersonSex::male);
    EXPECT_EQ(person.birthYear, 1851);
    EXPECT_EQ(person.deathYear, 1920);

    // People without a handle each get an identifier of their own, which no handle of the file takes.
    const auto unnamed = tree("<people><person><gender>male</gender><name><surname>Solo</surname></name>"
                              "</person><person/><person handle=\"1\"/></people>");
    ASSERT_EQ(unnamed.individuals.size(), 3);
    const auto solo = std::find_if(unnamed.individuals.begin(), unnamed.individuals.end(),
                                   [](const auto& individual) { return individual.name == QLatin1String("Solo"); });
    ASSERT_NE(solo, unnamed.individuals.end());
    EXPECT_GT(solo.key().size(), 36);
    EXPECT_EQ(solo->sex, PersonSex::unknown);

    EXPECT_FALSE(failureOf([] {
                     GrampsXMLReader::parse("<database xmlns=\"http://gramps-project.org/xml/\"><people>");
                 }).isEmpty());
    EXPECT_TRUE(failureOf([] {
                    GrampsXMLReader::parse(QByteArray("\x1F\x8B\x08garbage", 11));
                }).contains(QStringLiteral("The .gramps file cannot be decompressed.")));
    // An external entity is never fetched: the document fails or keeps the reference unexpanded.
    TempDir dir;
    writeFile(dir / "secret.txt", "SECRET");
    const QByteArray external = "<?xml version=\"1.0\"?><!DOCTYPE database [<!ENTITY x SYSTEM \"file://"
                              + QByteArray::fromStdString((dir / "secret.txt").string())
                              + "\">]><database xmlns=\"http://gramps-project.org/xml/1.7.1/\"><people><person "
                                "handle=\"p\"><name><first>&x;</first></name></person></people></database>";
    try {
        const auto read = GrampsXMLReader::parse(external);
        for (const auto& individual : read.individuals) {
            EXPECT_FALSE(individual.name.contains(QStringLiteral("SECRET")));
        }
    } catch (const Error&) {
    }
    // The namespace beyond the first 4,096 bytes is not recognised.
    EXPECT_FALSE(GrampsXMLReader::isGramps("<!--" + QByteArray(5000, ' ')
                                           + "--><database "
                                             "xmlns=\"http://gramps-project.org/xml/1.7.1/\"/>"));
}

TEST(GedcomTree, GrampsRefusesOnePieceLongerThanItsBound)
{
    // Each piece the XML reader holds whole until it ends, with what of its kind may hide its end: a
    // quoted ">" in a tag, "<" and ">" in a comment and a CDATA section, a bracketed subset in a declaration.
    const TreeLimits limits{.largestTokenBytes = 64};
    const QByteArray head = "<database xmlns=\"http://gramps-project.org/xml/1.7.1/\"><people>";
    const QByteArray tail = "</people></database>";
    const QByteArray filler(80, 'x');
    const QByteArray pieces[] = {
        "<person handle=\"a\">" + filler + "</person>",
        "<person handle=\">" + filler + "\"/>",
        "<!-- <a> " + filler + " -->",
        "<![CDATA[<" + filler + "]]>",
        "<?note " + filler + "?>",
        "  " + QByteArray(80, ' '),
    };
    for (const QByteArray& piece : pieces) {
        SCOPED_TRACE(piece.toStdString());
        EXPECT_TRUE(failureOf([&] {
                        GrampsXMLReader::parse(head + piece + tail, limits);
                    }).contains(QStringLiteral("text or tag of more than")));
    }
    // The same kinds, each under the bound, and as many of them as one likes.
    const QByteArray shortPieces = "<person handle=\"a>b\"><gender>M</gender></person><!-- <x> --><?n ?>"
                                   "<person handle='c'><![CDATA[<]]></person>";
    const auto tree = GrampsXMLReader::parse(head + shortPieces.repeated(200) + tail, limits);
    EXPECT_EQ(tree.individuals.size(), 2);
    EXPECT_EQ(tree.individuals[QStringLiteral("a>b")].sex, PersonSex::male);
}

TEST(GedcomStore, ImportsStoresTheParsedBytesAndKeepsTheOldTreeOnFailure)
{
    TempDir dir;
    GedcomStore::remove();
    EXPECT_FALSE(GedcomStore::loadStored());

    const QByteArray compressed = gzipped(familyGramps());
    writeBytes(dir / "family.gramps", compressed);
    const GedcomTree imported = GedcomStore::importFile(dir / "family.gramps");
    EXPECT_EQ(imported.individuals.size(), 11);
    EXPECT_EQ(readFile(GedcomStore::fileURL()), compressed);
    EXPECT_EQ(GedcomStore::loadStored()->individuals, imported.individuals);

    writeFile(dir / "empty.ged", "0 HEAD\n0 TRLR\n");
    EXPECT_TRUE(failureOf([&] {
                    GedcomStore::importFile(dir / "empty.ged");
                }).contains(QStringLiteral("No individuals found in this GEDCOM or Gramps file.")));
    EXPECT_FALSE(failureOf([&] { GedcomStore::importFile(dir / "missing.ged"); }).isEmpty());
    EXPECT_EQ(readFile(GedcomStore::fileURL()), compressed);

    GedcomStore::remove();
    GedcomStore::remove();
    EXPECT_FALSE(std::filesystem::exists(GedcomStore::fileURL()));
    writeFile(GedcomStore::fileURL(), "");
    ASSERT_TRUE(GedcomStore::loadStored());
    EXPECT_TRUE(GedcomStore::loadStored()->individuals.isEmpty());
    GedcomStore::remove();
}

TEST(GedcomTree, TheExampleTreesOfTheGenealogyPackageLoad)
{
    const auto folder = exampleTrees();
    if (!folder) {
        if (std::getenv("CI")) {
            FAIL() << "the example trees are missing; ./check unpacks them";
        }
        GTEST_SKIP() << "the example trees are not unpacked";
    }
    const GedcomTree gedcom = GedcomTree::load(*folder / "sample.ged");
    EXPECT_GT(gedcom.individuals.size(), 10);
    EXPECT_GT(gedcom.families.size(), 3);
    const GedcomTree gramps = GedcomTree::load(*folder / "example.gramps");
    EXPECT_GT(gramps.individuals.size(), 2000);
    EXPECT_GT(gramps.families.size(), 700);
    // Every link of a family names a person of the tree, and some people have known years.
    int withYears = 0;
    for (const auto& person : gramps.individuals) {
        withYears += person.birthYear.has_value();
    }
    EXPECT_GT(withYears, 1000);
    for (const auto& family : gramps.families) {
        for (const QString& child : family.children) {
            EXPECT_TRUE(gramps.individuals.contains(child));
        }
    }
}
