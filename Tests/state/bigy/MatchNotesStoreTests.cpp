#include "state/bigy/MatchNotesStore.h"
#include "state/bigy/MatchRows.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
using namespace sorvid;
using namespace sorvid::test;

TEST(MatchNotesStore, SavesOnlyOnEditsAndKeepsTextsExactly)
{
    const TempDir dir;
    const auto path = dir / "match-notes.json";
    {
        MatchNotesStore store(path);
        EXPECT_TRUE(store.notes().empty());
        EXPECT_FALSE(store.error());
        store.setNote(QStringLiteral("   \n"), QStringLiteral("k|nobody"));
        EXPECT_FALSE(std::filesystem::exists(path)); // nothing changed, nothing written

        const QString key = QStringLiteral("B1|Jörg \"the\" \\ Smith\n");
        const QString text = QStringLiteral("  cousin?\nask Ånne  ");
        store.setNote(text, key);
        store.setNote(QStringLiteral("other"), QStringLiteral("B1|Other"));
        EXPECT_EQ(store.note(key), text);

        MatchNotesStore reloaded(path);
        EXPECT_EQ(reloaded.notes(), store.notes());

        store.setNote(QStringLiteral(" \t"), QStringLiteral("B1|Other"));
        store.setNote(QString(), key);
        EXPECT_EQ(readFile(path), QByteArray("{\"format\":2,\"notes\":{}}"));
    }
    MatchNotesStore store(path);
    store.removeAll();
    EXPECT_FALSE(std::filesystem::exists(path));
    store.removeAll(); // without a file: nothing to report
    EXPECT_FALSE(store.error());
}

TEST(MatchNotesStore, NeitherReadsNorWritesAFilePastItsBound)
{
    const TempDir dir;
    const auto path = dir / "match-notes.json";
    constexpr std::int64_t largest = 64;
    {
        // An edit that would pass the bound stays in memory and is said; the file stays as it was.
        MatchNotesStore store(path, largest);
        store.setNote(QStringLiteral("short"), QStringLiteral("k|A"));
        const QByteArray saved = readFile(path);
        store.setNote(QString(largest, u'x'), QStringLiteral("k|B"));
        ASSERT_TRUE(store.error());
        EXPECT_TRUE(store.error()->startsWith(QStringLiteral("Cannot save match-notes.json")))
            << store.error()->toStdString();
        EXPECT_EQ(readFile(path), saved);
        EXPECT_EQ(store.note(QStringLiteral("k|B")), QString(largest, u'x'));
    }
    // A file past the bound is refused before it is read, and never saved over.
    const std::string large = "{\"k|A\":\"" + std::string(largest, 'x') + "\"}";
    writeFile(path, large);
    MatchNotesStore store(path, largest);
    EXPECT_TRUE(store.isFileDamaged());
    EXPECT_TRUE(store.notes().empty());
    store.setNote(QStringLiteral("new"), QStringLiteral("k|C"));
    EXPECT_EQ(readFile(path), QByteArray::fromStdString(large));
}

TEST(MatchNotesStore, ADamagedFileIsReportedAndNeverSavedOver)
{
    for (const char* damaged : {"[\"a\"]", "{\"k\": 3}", "{not json"}) {
        const TempDir dir;
        const auto path = dir / "match-notes.json";
        writeFile(path, damaged);
        MatchNotesStore store(path);
        EXPECT_TRUE(store.isFileDamaged()) << damaged;
        EXPECT_TRUE(store.error()) << damaged;
        store.setNote(QStringLiteral("new"), QStringLiteral("k|A"));
        EXPECT_EQ(store.note(QStringLiteral("k|A")), QStringLiteral("new"));
        EXPECT_EQ(readFile(path), QByteArray(damaged)) << damaged;
        EXPECT_TRUE(store.error());

        // Deleting all notes is the user's own choice: the damaged file goes and saving works again.
        store.removeAll();
        store.setNote(QStringLiteral("again"), QStringLiteral("k|A"));
        EXPECT_FALSE(store.error());
        EXPECT_EQ(MatchNotesStore(path).note(QStringLiteral("k|A")), QStringLiteral("again"));
    }
}

TEST(MatchNotesStore, AFailedSaveIsReported)
{
    // A folder where the file should be: no rename can replace it, whoever runs the test.
    const TempDir dir;
    MatchNotesStore store(dir / "match-notes.json");
    std::filesystem::create_directories(dir / "match-notes.json" / "inside");
    EXPECT_FALSE(store.isFileDamaged());
    store.setNote(QStringLiteral("text"), QStringLiteral("k|A"));
    EXPECT_TRUE(store.error());
    EXPECT_EQ(store.note(QStringLiteral("k|A")), QStringLiteral("text"));
}

// Notes on the same match in the lists of two people whose names differ only in case or punctuation stay
// apart, also after a reload.
TEST(MatchNotesStore, TheNotesOfNamesThatDifferOnlyInCaseOrPunctuationStayApart)
{
    const TempDir dir;
    const auto rows = MatchRows::rows({QStringLiteral("Full_Name")}, {{QStringLiteral("Smith")}});
    const char* owners[] = {"Jan-Peter", "Jan Peter", "Jan.Peter", "Anna", "anna"};
    {
        MatchNotesStore store(dir / "match-notes.json");
        for (const char* owner : owners) {
            DNAFileSummary file;
            file.owner = QString::fromLatin1(owner);
            store.setNote(QStringLiteral("note of ") + file.owner, MatchRows::noteKey(file, rows[0]));
        }
    }
    const MatchNotesStore reloaded(dir / "match-notes.json");
    EXPECT_EQ(reloaded.notes().size(), std::size(owners));
    for (const char* owner : owners) {
        DNAFileSummary file;
        file.owner = QString::fromLatin1(owner);
        EXPECT_EQ(reloaded.note(MatchRows::noteKey(file, rows[0])), QStringLiteral("note of ") + file.owner) << owner;
    }
}

// A "|" or "\" in a kit or a match name never lets two pairs share a note.
TEST(MatchNotesStore, NamesHoldingTheSeparatorKeepNotesOfTheirOwn)
{
    const TempDir dir;
    const std::pair<const char*, const char*> pairs[] = {
        {"A|B", "C"}, {"A", "B|C"}, {"A\\", "|C"}, {"A\\|", "C"}, {"A", "\\|C"}, {"A|", "C"}, {"A", "|C"},
    };
    const auto keyOf = [](const char* kit, const char* match) {
        DNAFileSummary file;
        file.provenance.kitNumber = QString::fromLatin1(kit);
        return MatchRows::noteKey(file,
                                  MatchRows::rows({QStringLiteral("Full_Name")}, {{QString::fromLatin1(match)}})[0]);
    };
    {
        MatchNotesStore store(dir / "match-notes.json");
        for (const auto& [kit, match] : pairs)
            store.setNote(QString::fromLatin1(kit) + QLatin1Char('/') + QString::fromLatin1(match), keyOf(kit, match));
    }
    const MatchNotesStore reloaded(dir / "match-notes.json");
    EXPECT_EQ(reloaded.notes().size(), std::size(pairs));
    for (const auto& [kit, match] : pairs)
        EXPECT_EQ(reloaded.note(keyOf(kit, match)),
                  QString::fromLatin1(kit) + QLatin1Char('/') + QString::fromLatin1(match))
            << kit << " " << match;
}

// An earlier version's key with one "|" names one pair and reads at once; one with more is moved when its
// list claims it alone, and is reported and kept as it was when another list of the folder can claim it.
TEST(MatchNotesStore, EarlierNotesMoveToTheirOwnKeyOrAreReportedWhenTwoListsCanClaimThem)
{
    const TempDir dir;
    const auto path = dir / "match-notes.json";
    writeFile(path, "{\"P\\\\1|Smith\": \"one\", \"A|B|C\": \"two\", \"X|Y|Z\": \"three\"}");
    const QStringList kits{QStringLiteral("A"), QStringLiteral("P\\1"), QStringLiteral("X"), QStringLiteral("X|Y")};
    {
        MatchNotesStore store(path);
        EXPECT_EQ(store.note(MatchNotesFile::key(QStringLiteral("P\\1"), QStringLiteral("Smith"))),
                  QStringLiteral("one"));
        EXPECT_TRUE(store.note(MatchNotesFile::key(QStringLiteral("A"), QStringLiteral("B|C"))).isEmpty());

        store.adoptEarlierNotes(QStringLiteral("A"), {QStringLiteral("Other"), QStringLiteral("B|C")}, kits);
        EXPECT_EQ(store.note(MatchNotesFile::key(QStringLiteral("A"), QStringLiteral("B|C"))), QStringLiteral("two"));
        EXPECT_FALSE(store.error());

        store.adoptEarlierNotes(QStringLiteral("X"), {QStringLiteral("Y|Z")}, kits);
        ASSERT_TRUE(store.error());
        EXPECT_TRUE(store.error()->contains(QStringLiteral("X|Y|Z"))) << store.error()->toStdString();
        EXPECT_TRUE(store.note(MatchNotesFile::key(QStringLiteral("X"), QStringLiteral("Y|Z"))).isEmpty());
        EXPECT_TRUE(store.note(MatchNotesFile::key(QStringLiteral("X|Y"), QStringLiteral("Z"))).isEmpty());
        store.setNote(QStringLiteral("new"), MatchNotesFile::key(QStringLiteral("X|Y"), QStringLiteral("Z")));
    }
    // Saved in today's form with the unclaimed note beside, untouched; without the other list it moves.
    MatchNotesStore reloaded(path);
    EXPECT_EQ(reloaded.notes().size(), 3u);
    EXPECT_EQ(reloaded.note(MatchNotesFile::key(QStringLiteral("X|Y"), QStringLiteral("Z"))), QStringLiteral("new"));
    EXPECT_EQ(reloaded.note(MatchNotesFile::key(QStringLiteral("P\\1"), QStringLiteral("Smith"))),
              QStringLiteral("one"));
    reloaded.adoptEarlierNotes(QStringLiteral("X"), {QStringLiteral("Y|Z")}, {QStringLiteral("X")});
    EXPECT_FALSE(reloaded.error());
    EXPECT_EQ(reloaded.note(MatchNotesFile::key(QStringLiteral("X"), QStringLiteral("Y|Z"))), QStringLiteral("three"));
    EXPECT_EQ(MatchNotesStore(path).notes().size(), 4u);
}
