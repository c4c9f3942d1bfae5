#include "state/genealogy/PersonProfileStore.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace sorvid;
using namespace sorvid::test;

TEST(PersonProfileStore, StoresProfilesAndGivesTheFolderNameByDefault)
{
    const TempDir dir;
    const auto path = dir / "people.json";
    PersonProfileStore store(path);
    EXPECT_EQ(store.profile(QStringLiteral("anna")).displayName, QStringLiteral("Anna"));
    EXPECT_EQ(store.profile(QStringLiteral("éva")).displayName, QStringLiteral("Éva"));
    PersonProfile named;
    named.displayName = QStringLiteral("Oma Anna");
    EXPECT_EQ(PersonProfileStore::shownName(QStringLiteral("anna"), named), QStringLiteral("Oma Anna"));
    EXPECT_EQ(PersonProfileStore::shownName(QStringLiteral("anna"), {}), QStringLiteral("Anna"));

    QSignalSpy changed(&store, &PersonProfileStore::changed);
    PersonProfile profile = store.profile(QStringLiteral("anna"));
    store.setProfile(QStringLiteral("anna"), profile); // the default name alone changes nothing
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(changed.count(), 0);

    profile.sex = PersonSex::female;
    profile.gedcomID = QStringLiteral("@I7@");
    store.setProfile(QStringLiteral("anna"), profile);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(store.stored(QStringLiteral("anna")).displayName, QString()); // the default is not stored

    PersonProfileStore reloaded(path);
    EXPECT_EQ(reloaded.profile(QStringLiteral("anna")), profile);

    store.setProfile(QStringLiteral("anna"), {});
    EXPECT_TRUE(store.profiles().empty());
    EXPECT_EQ(PersonProfileStore(path).profiles().size(), 0u);
}

// Owners whose names differ only in case or punctuation are different people, also after a reload.
TEST(PersonProfileStore, NamesThatDifferOnlyInCaseOrPunctuationKeepTheirOwnProfiles)
{
    const TempDir dir;
    const QString owners[] = {QStringLiteral("Jan-Peter"), QStringLiteral("Jan Peter"), QStringLiteral("Jan.Peter"),
                              QStringLiteral("Jan_Peter"), QStringLiteral("Anna"),      QStringLiteral("anna")};
    {
        PersonProfileStore store(dir / "people.json");
        for (const QString& owner : owners) {
            PersonProfile profile;
            profile.relation = QStringLiteral("relation of ") + owner;
            store.setProfile(owner, profile);
        }
    }
    const PersonProfileStore reloaded(dir / "people.json");
    EXPECT_EQ(reloaded.profiles().size(), std::size(owners));
    for (const QString& owner : owners)
        EXPECT_EQ(reloaded.stored(owner).relation, QStringLiteral("relation of ") + owner) << owner.toStdString();
}

TEST(PersonProfileStore, ADamagedFileIsReportedAndNeverSavedOver)
{
    for (const char* damaged : {"{not json", "[1]", R"({"anna": {"sex": 1}})"}) {
        const TempDir dir;
        const auto path = dir / "people.json";
        writeFile(path, damaged);
        PersonProfileStore store(path);
        EXPECT_TRUE(store.isFileDamaged()) << damaged;
        EXPECT_TRUE(store.error()) << damaged;
        PersonProfile profile;
        profile.notes = QStringLiteral("kept in memory");
        store.setProfile(QStringLiteral("anna"), profile);
        EXPECT_EQ(store.profile(QStringLiteral("anna")).notes, QStringLiteral("kept in memory"));
        EXPECT_TRUE(store.error());
        EXPECT_EQ(readFile(path), QByteArray(damaged)) << damaged;
    }
}
