// Deleting personal data on the invented sample family: every store is filled the way the application
// fills it (the search index by the keeper, the family tree by an import, profiles, notes, a chromosome
// map, the unpacked kit, the remembered folder, the birth year and a window named after a file); after
// the deletion no person's name and no marker of their files is left in any file of the application's
// data, cache and config folders, and not one byte of the data folder changed. Then a store that cannot
// delete its file is reported by its group.

#include "engine/content/Localization.h"
#include "engine/painter/PainterStore.h"
#include "engine/privacy/PrivacyData.h"
#include "engine/privacy/SearchIndexStore.h"
#include "platform/folders/AppFolders.h"
#include "platform/settings/Settings.h"
#include "platform/text/Format.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/bigy/MatchNotesStore.h"
#include "state/genealogy/GedcomModel.h"
#include "state/genealogy/PersonProfileStore.h"
#include "state/privacy/PrivacyCenterModel.h"
#include "state/privacy/SearchIndexKeeper.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <gtest/gtest.h>

#include <set>

using namespace sorvid;
namespace fs = std::filesystem;

namespace {

struct Family {
    QStringList names; ///< given names and surnames
    QStringList markers; ///< marker names read from the chip files
    fs::path firstBam;
};

Family readFamily(const fs::path& folder)
{
    Family family;
    const QJsonObject truth = QJsonDocument::fromJson(test::readFile(folder / "truth.json")).object();
    std::set<QString> names;
    for (const QJsonValue& person : truth[u"people"].toArray()) {
        names.insert(person[u"name"].toString());
        names.insert(person[u"surname"].toString());
        for (const QJsonValue& file : person[u"files"].toArray()) {
            const QString type = file[u"type"].toString();
            const fs::path path = folder / file[u"path"].toString().toStdString();
            if (type == u"bam" && family.firstBam.empty())
                family.firstBam = path;
            if (type != u"chip" || !file[u"member"].toString().isEmpty() || family.markers.size() >= 40)
                continue;
            const QList<QByteArray> lines = test::readFile(path).split('\n');
            for (const QByteArray& line : lines) {
                if (!line.startsWith("rs") || family.markers.size() >= 40)
                    continue;
                const QByteArray marker = line.left(line.indexOf(line.contains('\t') ? '\t' : ','));
                if (marker.size() > 4)
                    family.markers.append(QString::fromLatin1(marker));
            }
        }
    }
    names.erase(QString());
    family.names = QStringList(names.begin(), names.end());
    return family;
}

/// Every file below the folders that holds one of the texts, with the text it holds.
std::vector<std::string> filesHolding(const std::vector<fs::path>& folders, const QStringList& texts)
{
    std::vector<std::string> found;
    for (const fs::path& folder : folders) {
        std::error_code error;
        if (!fs::is_directory(folder, error))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file())
                continue;
            const QByteArray bytes = test::readFile(entry.path());
            for (const QString& text : texts)
                if (bytes.contains(text.toUtf8()))
                    found.push_back(entry.path().string() + " holds " + text.toStdString());
        }
    }
    return found;
}

bool personalGroupsEmpty(const PrivacyCenterModel& model)
{
    for (const PrivacyData::Usage& usage : model.usage())
        if (PrivacyData::isPersonal(usage.group) && !usage.files.empty())
            return false;
    return true;
}

} // namespace

TEST(PrivacyCenter, DeletingPersonalDataLeavesNoNameNorGenotypeAndTheDataFolderUnchanged)
{
    test::TempDir dir;
    const fs::path folder = dir / "family";
    const test::ToolResult written = test::writeSampleFamily(folder, 1, "small");
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    const Family family = readFamily(folder);
    ASSERT_GE(family.names.size(), 4);
    ASSERT_GE(family.markers.size(), 20);
    ASSERT_FALSE(family.firstBam.empty());
    const auto before = test::checksums(folder);

    Settings& settings = Settings::shared();
    DNAFileAnalyzer analyzer(settings);
    SearchIndexKeeper keeper(analyzer, SearchIndexStore::shared());
    analyzer.load(folder);
    ASSERT_TRUE(test::waitUntil([&] { return !analyzer.isLoading(); }));
    ASSERT_TRUE(test::waitUntil([&] { return !keeper.isIndexing() && keeper.stats() && keeper.stats()->files > 0; },
                                std::chrono::seconds(120)));

    const QString owner = family.names.front();
    PersonProfileStore::shared().setProfile(
        owner, PersonProfile{.displayName = owner + QStringLiteral(" Senior"), .notes = QStringLiteral("Grandmother")});
    MatchNotesStore::shared().setNote(QStringLiteral("Shares a segment with ") + family.names.back(),
                                      QStringLiteral("match-1"));
    ChromosomeMapDocument map;
    map.ancestors.push_back(PaintedAncestor{QUuid::createUuid(), family.names.at(1)});
    ChromosomePainter::save(map, owner);
    GedcomModel::shared().importFile(folder / "family-tree.ged");
    ASSERT_TRUE(test::waitUntil([] { return !GedcomModel::shared().busy() && GedcomModel::shared().tree(); }));
    settings.setValue(QStringLiteral("sorvid_bigy_birthYear"), QStringLiteral("1931"));
    settings.setValue(QStringLiteral("SorvidWindow.pileup.") + toQString(family.firstBam) + QStringLiteral("#chrY#100"),
                      QByteArray("frame"));
    ASSERT_TRUE(settings.sync());

    const std::vector<fs::path> appFolders{supportFolderLocation(), cachesFolderLocation(), configFolder()};
    QStringList personal = family.names;
    personal += family.markers;
    // The check can fail: before the deletion the names and markers are there.
    ASSERT_FALSE(filesHolding({supportFolderLocation()}, family.markers).empty());
    ASSERT_FALSE(filesHolding({configFolder()}, family.names).empty());

    PrivacyCenterModel::Stores stores = PrivacyCenterModel::applicationStores();
    stores.keeper = &keeper;
    PrivacyCenterModel model(stores, PrivacyData::applicationFolders());
    for (PrivacyData::Group group : PrivacyData::personalGroups) {
        const auto usage = std::find_if(model.usage().begin(), model.usage().end(),
                                        [&](const PrivacyData::Usage& u) { return u.group == group; });
        ASSERT_NE(usage, model.usage().end());
        EXPECT_FALSE(usage->files.empty()) << PrivacyData::titleKey(group);
        EXPECT_GT(usage->bytes, 0) << PrivacyData::titleKey(group);
    }
    EXPECT_TRUE(model.hasPersonalData());

    model.deletePersonal();
    ASSERT_TRUE(test::waitUntil([&] { return personalGroupsEmpty(model); })) << [&] {
        std::string left;
        for (const PrivacyData::Usage& usage : model.usage())
            for (const fs::path& file : usage.files)
                if (PrivacyData::isPersonal(usage.group))
                    left += file.string() + " ";
        return left;
    }();
    EXPECT_TRUE(model.failures().empty()) << model.failures().front().toStdString();
    EXPECT_FALSE(model.hasPersonalData());
    EXPECT_EQ(filesHolding(appFolders, personal), std::vector<std::string>{});

    // The stores follow: nothing of the deleted data lives on in memory to be written back.
    EXPECT_TRUE(PersonProfileStore::shared().profiles().empty());
    EXPECT_TRUE(MatchNotesStore::shared().notes().empty());
    EXPECT_EQ(GedcomModel::shared().tree(), nullptr);
    EXPECT_FALSE(settings.contains(QStringLiteral("sorvid_data_folder_bookmark")));
    EXPECT_EQ(test::checksums(folder), before);
    keeper.stopWork();
}

TEST(PrivacyCenter, AStoreThatCannotDeleteIsReportedByItsGroup)
{
    test::TempDir dir;
    const fs::path support = dir / "support";
    // A folder where the profiles file should be: it cannot be deleted as a file.
    test::writeFile(support / "people.json" / "inside", "{}");
    test::writeFile(support / "match-notes.json", "{}");
    MatchNotesStore notes(support / "match-notes.json");
    PersonProfileStore profiles(support / "people.json");
    PrivacyCenterModel::Stores stores;
    stores.notes = &notes;
    stores.profiles = &profiles;
    PrivacyCenterModel model(stores, PrivacyData::Folders{support, dir / "extracted"});

    model.deletePersonal();
    ASSERT_EQ(model.failures().size(), 1u);
    // The store's reason sits inside a sentence of the chosen language.
    const QString lead = formatText(t("privacy.data.notDeletedBecause"), {QString()}).section(QLatin1Char('('), 0, 0);
    EXPECT_TRUE(model.failures().front().startsWith(t("privacy.data.profiles") + QStringLiteral(": ") + lead))
        << model.failures().front().toStdString();
    EXPECT_FALSE(fs::exists(support / "match-notes.json"));
    EXPECT_TRUE(model.hasPersonalData());

    // The report stays on screen while the language changes, and follows it.
    const AppLanguage before = Localization::shared().language();
    Localization::shared().setLanguage(AppLanguage::nl);
    const QString dutchLead =
        formatText(Localization::t("privacy.data.notDeletedBecause", AppLanguage::nl), {QString()})
            .section(QLatin1Char('('), 0, 0);
    EXPECT_TRUE(model.failures().front().startsWith(
        labelled(Localization::t("privacy.data.profiles", AppLanguage::nl), dutchLead, AppLanguage::nl)))
        << model.failures().front().toStdString();
    Localization::shared().setLanguage(before);
}
