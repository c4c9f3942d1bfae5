#include "engine/content/Localization.h"
#include "engine/painter/PainterStore.h"
#include "platform/files/TemporaryFiles.h"
#include "platform/tasks/TaskPool.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <thread>

using namespace sorvid;
using namespace sorvid::test;

namespace {

// Points the store at a fresh folder for the test's lifetime.
class PainterFolder {
public:
    PainterFolder() { ChromosomePainter::setFolderOverride(m_dir / "maps"); }
    ~PainterFolder() { ChromosomePainter::setFolderOverride(std::nullopt); }
    std::filesystem::path path() const { return m_dir / "maps"; }

private:
    TempDir m_dir;
};

ChromosomeMapDocument sampleDocument()
{
    ChromosomeMapDocument document;
    PaintedAncestor grandpa{QUuid::createUuid(), QStringLiteral("Grandpa \"Joe\" Müller"), ParentalSide::paternal, 3};
    document.ancestors.push_back(grandpa);
    document.ancestors.push_back({QUuid::createUuid(), QStringLiteral("Oma"), ParentalSide::maternal, -7});
    PaintedSegment assigned;
    assigned.id = QUuid::createUuid();
    assigned.matchName = QStringLiteral("Jane Doe");
    assigned.chromosome = 23;
    assigned.start = 1;
    assigned.end = 155'270'560;
    assigned.centiMorgans = 12.345678901234;
    assigned.snps = 1200;
    assigned.source = QStringLiteral("list.csv");
    assigned.ancestorID = grandpa.id;
    assigned.side = ParentalSide::maternal;
    PaintedSegment bare = assigned;
    bare.id = QUuid::createUuid();
    bare.snps.reset();
    bare.ancestorID.reset();
    bare.start = 9'000'000'000'000; // a position past 2^53 would lose digits as a double
    bare.end = 9'000'000'000'001;
    document.segments = {assigned, bare};
    return document;
}

} // namespace

// Names that differ only in case, punctuation or length keep their own files; each file name starts with
// a readable part and stays short, and none leaves the folder.
TEST(PainterStore, EveryOwnerHasAFileOfItsOwn)
{
    const PainterFolder folder;
    const QString owners[] = {
        QStringLiteral("Jan-Peter"), QStringLiteral("Jan Peter"), QStringLiteral("Jan.Peter"),
        QStringLiteral("Jan_Peter"), QStringLiteral("Anna"),      QStringLiteral("anna"),
        QStringLiteral("Anna B."),   QStringLiteral("anna b_"),   QStringLiteral("../etc/x"),
        QStringLiteral(""),          QString(300, u'x'),          QString(300, u'x') + u'y',
    };
    std::set<std::filesystem::path> files;
    for (const QString& owner : owners) {
        const std::filesystem::path file = ChromosomePainter::url(owner);
        EXPECT_EQ(file.parent_path(), folder.path()) << owner.toStdString();
        EXPECT_LT(file.filename().string().size(), 100u) << owner.toStdString();
        files.insert(file);
    }
    EXPECT_EQ(files.size(), std::size(owners));
    EXPECT_TRUE(ChromosomePainter::url(QStringLiteral("Jan-Peter")).filename().string().starts_with("jan_peter-"));
    EXPECT_TRUE(ChromosomePainter::url(QString::fromUtf8("Müller")).filename().u8string().starts_with(u8"müller-"));
    // The composed and decomposed forms of one name are one person, as in the data folder.
    EXPECT_EQ(ChromosomePainter::url(QString::fromUtf8("Mu\u0308ller")),
              ChromosomePainter::url(QString::fromUtf8("Müller")));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path())); // created by the first call

    ChromosomeMapDocument anna;
    anna.ancestors.push_back({QUuid::createUuid(), QStringLiteral("Opa"), ParentalSide::paternal, 1});
    ChromosomePainter::save(anna, QStringLiteral("Anna"));
    ChromosomePainter::save(ChromosomeMapDocument{}, QStringLiteral("anna"));
    ChromosomePainter::save(sampleDocument(), QStringLiteral("Jan Peter"));
    EXPECT_EQ(ChromosomePainter::load(QStringLiteral("Anna")), anna);
    EXPECT_EQ(ChromosomePainter::load(QStringLiteral("anna")), ChromosomeMapDocument{});
    EXPECT_EQ(ChromosomePainter::load(QStringLiteral("Jan-Peter")), std::nullopt);
}

// A map of an earlier version (named without the hash) moves to its owner's file on first use, when no other
// owner of the data folder could have painted it; a file that two owners share is reported, never read
// into either map and never saved over.
TEST(PainterStore, MapsOfEarlierVersionsMoveToTheirOwnerAndASharedOneIsReported)
{
    const PainterFolder folder;
    const ChromosomeMapDocument document = sampleDocument();
    const QByteArray bytes = ChromosomePainter::encode(document);
    writeFile(folder.path() / "jane_doe.json", bytes.toStdString());
    writeFile(folder.path() / "anna.json", bytes.toStdString());
    ChromosomePainter::setKnownOwners({QStringLiteral("Jane Doe"), QStringLiteral("Anna"), QStringLiteral("anna")});

    EXPECT_EQ(ChromosomePainter::load(QStringLiteral("Jane Doe")), document);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "jane_doe.json"));
    EXPECT_EQ(readFile(ChromosomePainter::url(QStringLiteral("Jane Doe"))), bytes);

    for (const char* owner : {"Anna", "anna"}) {
        const QString name = QString::fromLatin1(owner);
        try {
            (void)ChromosomePainter::load(name);
            ADD_FAILURE() << owner << " read a map that may be another's";
        } catch (const Error& error) {
            EXPECT_TRUE(error.description().contains(QStringLiteral("anna.json")));
            EXPECT_TRUE(error.description().contains(QStringLiteral("Anna, anna")));
        }
        EXPECT_THROW(ChromosomePainter::save(ChromosomeMapDocument{}, name), Error);
        // A reader in the background refuses it too.
        EXPECT_THROW((void)ChromosomePainter::loadFile(ChromosomePainter::url(name)), Error);
        EXPECT_FALSE(std::filesystem::exists(ChromosomePainter::url(name)));
    }
    EXPECT_EQ(readFile(folder.path() / "anna.json"), bytes);

    // Once the person moved the file away, both start afresh.
    std::filesystem::remove(folder.path() / "anna.json");
    EXPECT_EQ(ChromosomePainter::load(QStringLiteral("anna")), std::nullopt);
    EXPECT_EQ(ChromosomePainter::loadFile(ChromosomePainter::url(QStringLiteral("Anna"))), std::nullopt);
    ChromosomePainter::setKnownOwners({});
}

TEST(PainterStore, SavesSortedKeysAndReadsBackAnEqualDocument)
{
    const PainterFolder folder;
    const ChromosomeMapDocument document = sampleDocument();
    ChromosomePainter::save(document, QStringLiteral("Jane"));
    const QByteArray bytes = readFile(ChromosomePainter::url(QStringLiteral("Jane")));
    EXPECT_LT(bytes.indexOf("\"ancestors\""), bytes.indexOf("\"segments\""));
    EXPECT_LT(bytes.indexOf("\"ancestorID\""), bytes.indexOf("\"centiMorgans\""));
    EXPECT_LT(bytes.indexOf("\"source\""), bytes.indexOf("\"start\""));
    EXPECT_TRUE(bytes.contains(document.ancestors[0].id.toString(QUuid::WithoutBraces).toUpper().toUtf8()));
    EXPECT_TRUE(bytes.contains("\n")); // pretty-printed
    EXPECT_EQ(bytes.count("\"snps\""), 1); // left out where empty
    EXPECT_EQ(bytes.count("\"ancestorID\""), 1);
    EXPECT_EQ(ChromosomePainter::load(QStringLiteral("Jane")), document);
    EXPECT_EQ(ChromosomePainter::load(QStringLiteral("Nobody")), std::nullopt);
}

// The file is written in the form the JSON writer gives it, so reading it and writing it again with that
// writer gives the same bytes; texts of every kind and numbers of every size come back equal.
TEST(PainterStore, TheFileIsTheJsonWritersOwnFormAndReadsBackEqual)
{
    std::vector<ChromosomeMapDocument> documents(3);
    documents[1] = sampleDocument();
    ChromosomeMapDocument& odd = documents[2];
    odd.ancestors.push_back({QUuid::createUuid(), QString(), ParentalSide::unknown, 0});
    const QString texts[] = {
        QStringLiteral("quote \" and back\\slash / slash"),
        QString::fromUtf8("tab\tline\ncr\rbell\x07\x01\x1f\x7f end"),
        QString::fromUtf8("Élodie Ça · 𝄞 👍🏽 漢字"),
        QString(QChar(0xd800)) + QStringLiteral("lone") + QChar(0xdc00),
        QString(),
    };
    const double lengths[] = {0.1, 1e-7, 12.0, 123456789.125, 1e21, 0, 7.5e-300, 3.4028234663852886e38};
    int i = 0;
    for (const QString& text : texts)
        for (const double cM : lengths) {
            PaintedSegment segment;
            segment.id = QUuid::createUuid();
            segment.matchName = text;
            segment.source = text + QStringLiteral(".csv");
            segment.chromosome = 1 + i % 23;
            segment.start = std::int64_t(i) * 1'000'003;
            segment.end = segment.start + 999;
            segment.centiMorgans = cM;
            if (i % 2)
                segment.snps = i;
            if (i % 3 == 0)
                segment.ancestorID = odd.ancestors[0].id;
            odd.segments.push_back(segment);
            ++i;
        }
    odd.ancestors.push_back({QUuid::createUuid(), texts[2], ParentalSide::maternal, 11});
    for (const ChromosomeMapDocument& document : documents) {
        const QByteArray bytes = ChromosomePainter::encode(document);
        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(bytes, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        EXPECT_EQ(parsed.toJson(QJsonDocument::Indented), bytes);
        EXPECT_EQ(ChromosomePainter::decode(bytes), document);
    }
}

TEST(PainterStore, ReadsNullOptionalsAndRefusesDamagedDocuments)
{
    const QByteArray good = R"({"ancestors": [], "segments": [{"ancestorID": null, "centiMorgans": 7,
        "chromosome": 1, "end": 2000, "id": "0F8FAD5B-D9CB-469F-A165-70867728950E", "matchName": "A",
        "side": "unknown", "snps": null, "source": "x.csv", "start": 1000, "extra": true}]})";
    const auto document = ChromosomePainter::decode(good);
    ASSERT_EQ(document.segments.size(), 1u);
    EXPECT_FALSE(document.segments[0].snps);
    EXPECT_FALSE(document.segments[0].ancestorID);

    const std::pair<QByteArray, QByteArray> damages[] = {
        {"\"side\": \"unknown\"", "\"side\": \"both\""},
        {"\"source\": \"x.csv\",", ""},
        {"\"start\": 1000", "\"start\": 10.5"},
        {"\"start\": 1000", "\"start\": 1e300"},
        {"\"chromosome\": 1", "\"chromosome\": \"1\""},
        {"0F8FAD5B-D9CB-469F-A165-70867728950E", "not-a-uuid"},
        {"\"ancestors\": [],", ""},
        {"{\"ancestors\"", "[{\"ancestors\""},
    };
    for (const auto& [from, to] : damages) {
        QByteArray bytes = good;
        bytes.replace(from, to);
        EXPECT_THROW(ChromosomePainter::decode(bytes), Error) << to.toStdString();
    }
    // The sentence around the technical detail follows the language.
    try {
        ChromosomePainter::decode("{\"ancestors\": [");
        ADD_FAILURE() << "an unfinished map was read";
    } catch (const Error& error) {
        EXPECT_TRUE(error.description().startsWith(t("painter.error.notAMap").section(QLatin1Char('('), 0, 0)))
            << error.description().toStdString();
    }
}

// Values are counted before the parse builds them (two ancestors of five values, segments of eleven and
// nine, three containers around them), so that a map of a million "{}" is refused at its size.
TEST(PainterStore, RefusesAMapOfMoreValuesThanItsBoundBeforeTheParse)
{
    const QByteArray bytes = ChromosomePainter::encode(sampleDocument());
    EXPECT_EQ(ChromosomePainter::decode(bytes, 33), ChromosomePainter::decode(bytes));
    try {
        ChromosomePainter::decode(bytes, 32);
        ADD_FAILURE() << "a map past its bound of values was read";
    } catch (const Error& error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("Mehr als 32 Werte")))
            << error.description().toStdString();
    }
}

TEST(PainterStore, AFailedSaveLeavesTheFileAndAnnouncesNothing)
{
    const PainterFolder folder;
    ChromosomePainter::save(sampleDocument(), QStringLiteral("Jane"));
    const QByteArray before = readFile(ChromosomePainter::url(QStringLiteral("Jane")));
    int announcements = 0;
    QObject::connect(&PainterStoreEvents::shared(), &PainterStoreEvents::documentSaved, [&] { ++announcements; });
    ChromosomeMapDocument broken = sampleDocument();
    broken.segments[0].centiMorgans = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(ChromosomePainter::save(broken, QStringLiteral("Jane")), Error);
    EXPECT_EQ(readFile(ChromosomePainter::url(QStringLiteral("Jane"))), before);
    EXPECT_EQ(announcements, 0);
    ChromosomePainter::save(ChromosomeMapDocument{}, QStringLiteral("Jane"));
    EXPECT_EQ(announcements, 1);
    PainterStoreEvents::shared().disconnect();
}

// Deleting every map also takes what a save killed half-way left beside them, a whole map in a part file;
// the part file of a save still under way is left to it.
TEST(PainterStore, RemoveAllTakesThePartFileOfASaveThatWasCutOff)
{
    const PainterFolder folder;
    ChromosomePainter::save(sampleDocument(), QStringLiteral("Jane"));
    const std::filesystem::path jane = ChromosomePainter::url(QStringLiteral("Jane"));
    const std::filesystem::path cutOff = folder.path() / ("." + jane.filename().string() + ".a1B2c3");
    const std::filesystem::path firstSave = folder.path() / ".peter-0123456789abcdef.json.Zz9Yy8";
    for (const auto& part : {cutOff, firstSave}) {
        writeFile(part, readFile(jane).toStdString());
        std::filesystem::last_write_time(part, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
    }
    std::filesystem::path running;
    const int held = createTemporaryFile(folder.path(), "." + jane.filename().string() + ".", "", running);
    ASSERT_GE(held, 0);
    std::filesystem::last_write_time(running, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));

    ChromosomePainter::removeAll();
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, std::set<std::string>{running.filename().string()});
    ::close(held);
}

// Background reads wait for the saves queued before them. Reads that hold every thread of the pool must
// not wait for a write that finds no thread to run on.
TEST(PainterStore, ReadsThatFillThePoolDoNotWaitForEverOnAQueuedSave)
{
    const PainterFolder folder;
    const std::filesystem::path jane = ChromosomePainter::url(QStringLiteral("Jane"));
    const int threads = std::max(2, QThread::idealThreadCount() - 1); // as many as the pool runs at once
    // Held by the reads too: one that has not ended when the test does touches nothing of the test's.
    struct Reads {
        std::promise<void> open;
        std::shared_future<void> gate = open.get_future().share();
        std::atomic<int> started{0};
        std::atomic<int> sawTheSave{0};
    };
    const auto reads = std::make_shared<Reads>();
    for (int i = 0; i < threads; ++i)
        runInBackground(
            [reads, jane] {
                ++reads->started;
                reads->gate.wait();
                if (const auto document = ChromosomePainter::loadFile(jane);
                    document && document->ancestors.size() == 2)
                    ++reads->sawTheSave;
            },
            {});
    const auto within = [](std::chrono::seconds limit, const auto& done) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return done();
    };
    if (!within(std::chrono::seconds(10), [&] { return reads->started == threads; })) {
        reads->open.set_value();
        GTEST_SKIP() << "the pool is busy with other work";
    }
    const MainThreadPost channel;
    ChromosomePainter::saveInBackground(std::make_shared<const ChromosomeMapDocument>(sampleDocument()), jane, channel,
                                        [](const std::optional<QString>&) {});
    reads->open.set_value();
    EXPECT_TRUE(within(std::chrono::seconds(20), [&] { return reads->sawTheSave == threads; }));
    channel.close();
}
