// Genealogy inputs and the application's own stored files: segment lists and documents of the painter,
// match lists, family trees (GEDCOM, Gramps), people and match notes, the settings, the search index and
// its queries, and the update feed with a bundle's property list.

#include "SorvidSupport/BundleInfo.h"
#include "SorvidSupport/UpdateFeed.h"
#include "Targets.h"
#include "engine/comparison/MatchListComparison.h"
#include "engine/genealogy/GedcomStore.h"
#include "engine/genealogy/GedcomTree.h"
#include "engine/genealogy/GrampsXMLReader.h"
#include "engine/genealogy/PersonProfile.h"
#include "engine/painter/PainterStore.h"
#include "engine/painter/SegmentImport.h"
#include "engine/privacy/SearchIndexStore.h"
#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/settings/Settings.h"
#include "platform/tasks/Cancellation.h"
#include "state/bigy/MatchNotesStore.h"
#include "state/genealogy/PersonProfileStore.h"

#include <QUuid>

namespace fs = std::filesystem;

namespace sorvid::robustness {

namespace {

QByteArray readAll(const fs::path& file)
{
    return readWholeFile(file).value_or(QByteArray());
}

QByteArray segmentListSeed()
{
    QByteArray text = "Name,Match name,Chromosome,Start Location,End Location,Centimorgans,Matching SNPs\n";
    for (int i = 0; i < 30; ++i)
        text += "Jane Doe,Cousin " + QByteArray::number(i % 4) + ','
              + (i % 10 == 9 ? QByteArray("X") : QByteArray::number(1 + i % 22)) + ','
              + QByteArray::number(1'000'000 + i * 250'000) + ",\"" + QByteArray::number(3 + i) + ",500,000\","
              + QByteArray::number(7 + i) + ".25," + QByteArray::number(1'200 + i) + '\n';
    return text;
}

ChromosomeMapDocument documentSeed()
{
    ChromosomeMapDocument document;
    const QUuid father = QUuid::fromString(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    document.ancestors.push_back({father, QStringLiteral("Grandfather Jan"), ParentalSide::paternal, 3});
    document.ancestors.push_back({QUuid::fromString(QStringLiteral("{21111111-2222-3333-4444-555555555555}")),
                                  QStringLiteral("Oma"), ParentalSide::maternal, 14});
    for (int i = 0; i < 12; ++i) {
        PaintedSegment segment;
        segment.id = QUuid::fromString(QStringLiteral("{%1-2222-3333-4444-555555555555}").arg(31111111 + i));
        segment.matchName = QStringLiteral("Cousin %1").arg(i);
        segment.chromosome = 1 + i * 2;
        segment.start = 1'000'000 + i;
        segment.end = 9'000'000 + i * 1'000;
        segment.centiMorgans = 8.5 + i;
        if (i % 3 != 0)
            segment.snps = 1'000 + i;
        segment.source = QStringLiteral("list.csv");
        if (i % 2 == 0)
            segment.ancestorID = father;
        segment.side = i % 4 == 0 ? ParentalSide::paternal : ParentalSide::unknown;
        document.segments.push_back(segment);
    }
    return document;
}

const char* const gedcomSeed = R"(0 HEAD
1 CHAR UTF-8
0 @I1@ INDI
1 NAME Jan /Smit/
1 SEX M
1 BIRT
2 DATE 12 MAR 1890
1 FAMS @F1@
0 @I2@ INDI
1 NAME Anna /de Vries/
1 SEX F
1 BIRT
2 DATE ABT 1893
1 DEAT
2 DATE 1960
1 FAMS @F1@
0 @I3@ INDI
1 NAME Piet /Smit/
1 SEX M
1 FAMC @F1@
1 FAMS @F2@
0 @I4@ INDI
1 NAME Marie /Smit/
1 SEX F
1 FAMC @F1@
0 @I5@ INDI
1 NAME Kees /Smit/
1 SEX M
1 FAMC @F2@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I3@
1 CHIL @I4@
0 @F2@ FAM
1 HUSB @I3@
1 CHIL @I5@
0 TRLR
)";

QByteArray grampsSeed()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<database xmlns=\"http://gramps-project.org/xml/1.7.1/\">\n"
           "<events><event handle=\"E1\"><type>Birth</type><dateval val=\"1890-05-01\"/></event>"
           "<event handle=\"E2\"><type>Death</type><dateval val=\"1950\"/></event></events>\n<people>\n"
           "<person handle=\"I1\"><gender>M</gender><name type=\"Birth Name\"><first>Jan</first><surname>Smit"
           "</surname></name><eventref hlink=\"E1\" role=\"Primary\"/><eventref hlink=\"E2\"/><parentin "
           "hlink=\"F1\"/></person>\n<person handle=\"I2\"><gender>F</gender><name><first>Anna</first></name>"
           "<parentin hlink=\"F1\"/></person>\n<person handle=\"I3\"><gender>M</gender><name><first>Piet</first>"
           "<surname>Smit</surname></name><childof hlink=\"F1\"/></person>\n</people>\n<families><family "
           "handle=\"F1\"><father hlink=\"I1\"/><mother hlink=\"I2\"/><childref hlink=\"I3\"/></family>"
           "</families>\n</database>\n";
}

void walkTree(const GedcomTree& tree)
{
    const QStringList ids = tree.individuals.keys();
    for (const QString& id : ids) {
        (void)tree.parents(id);
        (void)tree.children(id);
        (void)tree.lineCarriers(id, true);
        (void)tree.lineCarriers(id, false);
        (void)tree.individuals[id].label();
    }
    for (qsizetype i = 0; i + 1 < ids.size() && i < 8; ++i)
        (void)tree.relationship(ids[i], ids.back());
}

QByteArray peopleSeed()
{
    PersonProfilesFile::Profiles profiles;
    profiles[QStringLiteral("jan")] = {QStringLiteral("Jan Smit"),    PersonSex::male,
                                       QStringLiteral("grandfather"), QStringLiteral("1890"),
                                       QStringLiteral("notes"),       QStringLiteral("@I1@")};
    profiles[QStringLiteral("anna")] = {
        QStringLiteral("Anna"), PersonSex::female, {}, QStringLiteral("ca. 1893"), {}, {}};
    return PersonProfilesFile::encode(profiles);
}

QByteArray settingsSeed()
{
    return "[General]\nsorvid_language=de\nsorvid_theme=dark\nwindow%20frame=@Rect(10 20 800 600)\n"
           "sorvid_data_folder=/home/user/DNA\nsorvid_recent=a, b, c\nsorvid_scale=1.25\nsorvid_flag=true\n"
           "[painter]\nlast=jane\ncolumns=@ByteArray(\\0\\x1\\x2)\n";
}

// A small index of two files, written by the store and closed, so that its bytes are the whole database.
QByteArray searchIndexSeed()
{
    const fs::path file = fs::temp_directory_path() / "robustness-index-seed.sqlite";
    {
        SearchIndexStore store(file);
        for (int f = 0; f < 2; ++f) {
            SearchEntryBatch batch;
            for (int i = 0; i < 40; ++i)
                batch.add("rs" + std::to_string(100 + i), i < 30 ? std::to_string(1 + i % 22) : "chrY", 10'000 + i * 77,
                          f == 0 ? "AG" : "GG");
            store.replace({fs::path("/data/person" + std::to_string(f) + "/raw.txt"), 1000 + f, 1'600'000'000 + f,
                           QStringLiteral("person%1").arg(f), QStringLiteral("raw.txt")},
                          batch);
        }
    }
    QByteArray bytes = readAll(file);
    for (const char* suffix : {"", "-wal", "-shm"})
        removeFileIfExists(file.string() + suffix);
    return bytes;
}

void removeWithJournal(const fs::path& file)
{
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        fs::remove(file.string() + suffix, ec);
}

fs::path storedFolder()
{
    const fs::path folder = fs::temp_directory_path() / "robustness-stored";
    fs::create_directories(folder);
    return folder;
}

} // namespace

std::vector<Target> genealogyTargets()
{
    std::vector<Target> targets;
    targets.push_back(
        {.name = "segment-list", .fileName = "segments.csv", .seed = segmentListSeed, .run = [](const fs::path& file) {
             ChromosomeMapDocument document = documentSeed();
             (void)ChromosomePainter::merge(ChromosomePainter::importSegments(file), document);
             (void)ChromosomePainter::encode(document);
         }});
    targets.push_back(
        {.name = "segment-list-tab",
         .fileName = "segments.tsv",
         .seed =
             [] {
                 QByteArray text = segmentListSeed();
                 text.replace(",\"", "\t");
                 text.replace("\",", "\t");
                 text.replace(',', '\t');
                 return text;
             },
         .run = [](const fs::path& file) { (void)ChromosomePainter::importSegments(file, QStringLiteral("Cousin")); }});
    // A painter document as the store keeps it: a damaged one is refused and stays on disk as it was.
    targets.push_back({.name = "painter-document",
                       .fileName = "jane_doe.json",
                       .seed = [] { return ChromosomePainter::encode(documentSeed()); },
                       .storedAt = [] { return ChromosomePainter::url(QStringLiteral("Jane Doe")); },
                       .run =
                           [](const fs::path&) {
                               if (const auto document = ChromosomePainter::load(QStringLiteral("Jane Doe")))
                                   (void)ChromosomePainter::encode(*document);
                           }});
    targets.push_back(
        {.name = "match-list",
         .fileName = "matches.csv",
         .seed =
             [] {
                 return QByteArray("Full_Name,Match_Date,Y37_Genetic_Distance,Y111_Genetic_Distance,"
                                   "Haplogroup,Paternal_Ancestor\n\"Smit, Jan\",2020-01-01,1,3,R-M269,"
                                   "Jan Smit b. 1850\nPiet Jansen,2021-02-02,2,,R-L21,\nKees,,0,1,"
                                   "I-M253,\"\"\"Oom\"\" Kees\"\n");
             },
         .run = [](const fs::path& file) { (void)ComparisonEngine::compareMatches(file, file, noProgress); }});
    targets.push_back({.name = "gedcom",
                       .fileName = "family.ged",
                       .seed = [] { return QByteArray(gedcomSeed); },
                       .installed = [] { return GedcomStore::fileURL(); },
                       .run =
                           [](const fs::path& file) {
                               walkTree(GedcomTree::load(file));
                               (void)GedcomStore::importFile(file);
                           }});
    for (const bool compressed : {false, true})
        targets.push_back({.name = compressed ? "gramps-gzip" : "gramps",
                           .fileName = "family.gramps",
                           .shape = compressed ? Shape::binary : Shape::text,
                           .wrap = compressed ? std::function<QByteArray(const QByteArray&)>(gzipOf) : nullptr,
                           .seed = grampsSeed,
                           .installed = [] { return GedcomStore::fileURL(); },
                           .run =
                               [](const fs::path& file) {
                                   const QByteArray bytes = readAll(file);
                                   if (GrampsXMLReader::isGramps(bytes))
                                       walkTree(GrampsXMLReader::parse(bytes));
                                   (void)GedcomStore::importFile(file);
                               }});
    targets.push_back({.name = "family-tree-stored",
                       .fileName = "family-tree.ged",
                       .seed = [] { return QByteArray(gedcomSeed); },
                       .storedAt = [] { return GedcomStore::fileURL(); },
                       .run =
                           [](const fs::path&) {
                               if (const auto tree = GedcomStore::loadStored())
                                   walkTree(*tree);
                           }});
    // The people and notes files: a store that finds its file damaged keeps edits in memory and never
    // saves over it, so the edit below must leave a damaged file as it was.
    targets.push_back({.name = "people-stored",
                       .fileName = "people.json",
                       .seed = peopleSeed,
                       .storedAt = [] { return storedFolder() / "people.json"; },
                       .run =
                           [](const fs::path& file) {
                               PersonProfileStore store(file);
                               (void)store.profile(QStringLiteral("jan"));
                               if (store.isFileDamaged())
                                   store.setProfile(QStringLiteral("kees"), {QStringLiteral("Kees")});
                           }});
    targets.push_back({.name = "match-notes-stored",
                       .fileName = "match-notes.json",
                       .seed =
                           [] {
                               return MatchNotesFile::encode(
                                   {.notes = {{QStringLiteral("B1|Smit"), QStringLiteral("cousin line")},
                                              {QStringLiteral("B1|R\\|L21"), QStringLiteral("ask")}},
                                    .earlier = {{QStringLiteral("B1|R|L21"), QStringLiteral("older")}}});
                           },
                       .storedAt = [] { return storedFolder() / "match-notes.json"; },
                       .run =
                           [](const fs::path& file) {
                               MatchNotesStore store(file);
                               (void)store.note(QStringLiteral("B1|Smit"));
                               store.adoptEarlierNotes(QStringLiteral("B1"), {QStringLiteral("R|L21")},
                                                       {QStringLiteral("B1"), QStringLiteral("B1|R")});
                               if (store.isFileDamaged())
                                   store.setNote(QStringLiteral("new"), QStringLiteral("B2"));
                           }});
    targets.push_back({.name = "settings-stored",
                       .fileName = "settings.ini",
                       .seed = settingsSeed,
                       .storedAt = [] { return storedFolder() / "settings.ini"; },
                       .run =
                           [](const fs::path& file) {
                               {
                                   Settings settings(file);
                                   for (const QString& key : settings.keys())
                                       (void)settings.value(key).toString();
                                   (void)settings.text(QStringLiteral("sorvid_language"));
                                   (void)settings.flag(QStringLiteral("sorvid_flag"));
                               }
                               // A file too large to be settings is moved whole to the first free kept name,
                               // the last one there: put back, it must be byte for byte the input.
                               if (fs::exists(file))
                                   return;
                               for (int copy = 20; copy >= 1; --copy) {
                                   fs::path kept = file;
                                   kept += copy == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(copy);
                                   if (fs::exists(kept)) {
                                       fs::rename(kept, file);
                                       return;
                                   }
                               }
                           }});
    // The index is a cache: a damaged one may be deleted and started anew, but never crash its reader.
    targets.push_back(
        {.name = "search-index-stored",
         .fileName = "search-index.sqlite",
         .shape = Shape::binary,
         .seed = searchIndexSeed,
         .storedAt = [] { return storedFolder() / "search-index.sqlite"; },
         .rebuildable = true,
         .run =
             [](const fs::path& file) {
                 removeWithJournal(file);
                 {
                     SearchIndexStore store(file);
                     (void)store.stats();
                     (void)store.stamps();
                     for (const char* text : {"rs101", "rs", "1:10077", "Y:12000"})
                         if (const auto query = SearchQuery::parse(QString::fromLatin1(text)))
                             (void)store.search(*query);
                     SearchEntryBatch batch;
                     batch.add("rs9", "2", 5, "CT");
                     store.replace({fs::path("/data/x/y.txt"), 1, 2, QStringLiteral("x"), QStringLiteral("y")}, batch);
                 }
                 removeWithJournal(file);
             }});
    targets.push_back({.name = "search-query",
                       .fileName = "queries.txt",
                       .seed = [] { return QByteArray("rs4988235\nchr1:12345\nX:155000000\ni5000123\nMT:16519\n"); },
                       .run =
                           [](const fs::path& file) {
                               for (const QByteArray& line : readAll(file).split('\n'))
                                   (void)SearchQuery::parse(QString::fromUtf8(line));
                           }});
    targets.push_back({.name = "update-feed",
                       .fileName = "feed.json",
                       .seed =
                           [] {
                               return UpdateFeed::encode({QStringLiteral("1.2.0"), QStringLiteral("120"), 123'456'789,
                                                          QString(64, QLatin1Char('a')),
                                                          QStringLiteral("https://example.org/app-1.2.0.dmg"),
                                                          QStringLiteral("Fixes."), QStringLiteral("2024-05-01")});
                           },
                       .run =
                           [](const fs::path& file) {
                               try {
                                   (void)UpdateFeed::parse(readAll(file));
                               } catch (const UpdateFeed::Failure&) {
                               }
                           }});
    targets.push_back({.name = "bundle-plist",
                       .fileName = "Info.plist",
                       .seed =
                           [] {
                               return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                                                 "<dict><key>CFBundleIdentifier</key><string>org.example.app</string>"
                                                 "<key>CFBundleShortVersionString</key><string>1.2.0</string>"
                                                 "<key>LSUIElement</key><true/><key>List</key><array><string>a"
                                                 "</string></array></dict></plist>\n");
                           },
                       .run = [](const fs::path& file) { (void)BundleInfo::parse(readAll(file)); }});
    return targets;
}

} // namespace sorvid::robustness
