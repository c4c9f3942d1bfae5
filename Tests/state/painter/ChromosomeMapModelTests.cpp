#include "engine/content/Localization.h"
#include "engine/painter/PainterStore.h"
#include "state/painter/ChromosomeMapModel.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace sorvid;
using namespace sorvid::test;

namespace {

class PainterFolder {
public:
    PainterFolder() { ChromosomePainter::setFolderOverride(m_dir / "maps"); }
    ~PainterFolder() { ChromosomePainter::setFolderOverride(std::nullopt); }
    std::filesystem::path path() const { return m_dir / "maps"; }

private:
    TempDir m_dir;
};

PaintedAncestor ancestor(const char* name)
{
    return {QUuid::createUuid(), QString::fromUtf8(name), ParentalSide::paternal, 0};
}

/// Waits for the document that the model reads in the background.
bool loaded(const ChromosomeMapModel& model)
{
    return waitUntil([&] { return !model.isLoading(); });
}

/// Waits for the outcome of every save the model has started.
bool saved(const ChromosomeMapModel& model)
{
    return waitUntil([&] { return !model.isSaving(); });
}

/// Chooses owner and waits for its document.
void open(ChromosomeMapModel& model, const char* owner)
{
    model.setOwner(QString::fromUtf8(owner));
    ASSERT_TRUE(loaded(model));
}

} // namespace

TEST(ChromosomeMapModel, LoadsOnlyWhenTheOwnerChanges)
{
    const PainterFolder folder;
    ChromosomeMapDocument jane;
    jane.ancestors.push_back(ancestor("Grandpa"));
    ChromosomePainter::save(jane, QStringLiteral("Jane"));

    ChromosomeMapModel model;
    EXPECT_FALSE(model.canEdit());
    open(model, "Jane");
    EXPECT_EQ(model.doc(), jane);
    // Written behind the model's back without an announcement: setting the same owner does not reload.
    writeFile(ChromosomePainter::url(QStringLiteral("Jane")), R"({"ancestors": [], "segments": []})");
    model.setOwner(QStringLiteral("Jane"));
    EXPECT_FALSE(model.isLoading());
    EXPECT_EQ(model.doc(), jane);
    open(model, "Peter");
    EXPECT_TRUE(model.doc().isEmpty());
    EXPECT_FALSE(model.error());
    open(model, "Jane");
    EXPECT_TRUE(model.doc().isEmpty()); // read again from disk
}

TEST(ChromosomeMapModel, RefusesEditsUntilTheDocumentIsThereAndDropsAStaleLoad)
{
    const PainterFolder folder;
    ChromosomeMapDocument jane;
    jane.ancestors.push_back(ancestor("Grandpa"));
    ChromosomePainter::save(jane, QStringLiteral("Jane"));
    const QByteArray janeFile = readFile(ChromosomePainter::url(QStringLiteral("Jane")));
    const std::string damaged = "{\"ancestors\": [";
    writeFile(ChromosomePainter::url(QStringLiteral("Peter")), damaged);

    ChromosomeMapModel model;
    model.setOwner(QStringLiteral("Jane"));
    EXPECT_TRUE(model.isLoading());
    EXPECT_FALSE(model.canEdit());
    EXPECT_TRUE(model.doc().isEmpty());
    EXPECT_FALSE(model.edit([](ChromosomeMapDocument& doc) { doc.ancestors.push_back(ancestor("X")); }));
    ASSERT_TRUE(loaded(model));
    EXPECT_EQ(model.doc(), jane);
    EXPECT_EQ(readFile(ChromosomePainter::url(QStringLiteral("Jane"))), janeFile);

    // Peter's damaged map is left for Anna before it arrives: neither its error nor anything of it shows.
    model.setOwner(QStringLiteral("Peter"));
    model.setOwner(QStringLiteral("Anna"));
    ASSERT_TRUE(loaded(model));
    EXPECT_FALSE(waitUntil([&] { return model.error().has_value(); }, std::chrono::milliseconds(200)));
    EXPECT_TRUE(model.canEdit());

    // A transfer saved while Jane's document is still being read: the newer file is what arrives.
    model.setOwner(QStringLiteral("Jane"));
    jane.ancestors.push_back(ancestor("Grandma"));
    ChromosomePainter::save(jane, QStringLiteral("Jane"));
    ASSERT_TRUE(loaded(model));
    EXPECT_EQ(model.doc(), jane);
}

TEST(ChromosomeMapModel, ADamagedDocumentIsReportedAndNeverSavedOver)
{
    const PainterFolder folder;
    const std::string damaged = R"({"ancestors": [], "segments": [{"side": "both"}]})";
    writeFile(ChromosomePainter::url(QStringLiteral("Jane")), damaged);
    ChromosomeMapModel model;
    open(model, "Jane");
    ASSERT_TRUE(model.error());
    EXPECT_TRUE(model.error()->contains(QStringLiteral("Jane")));
    EXPECT_TRUE(model.isDocumentDamaged());
    EXPECT_FALSE(model.canEdit());
    EXPECT_FALSE(model.edit([](ChromosomeMapDocument& doc) { doc.ancestors.push_back(ancestor("X")); }));
    EXPECT_EQ(readFile(ChromosomePainter::url(QStringLiteral("Jane"))), QByteArray::fromStdString(damaged));

    // The report follows a change of language while it is shown.
    const AppLanguage before = Localization::shared().language();
    for (AppLanguage language : {AppLanguage::de, AppLanguage::fr}) {
        Localization::shared().setLanguage(language);
        const QString lead = Localization::t("painter.error.damaged", language).section(QStringLiteral("%@"), 0, 0);
        EXPECT_TRUE(model.error()->startsWith(lead + QStringLiteral("Jane"))) << model.error()->toStdString();
    }
    Localization::shared().setLanguage(before);

    open(model, "Peter");
    EXPECT_FALSE(model.error());
}

TEST(ChromosomeMapModel, AFailedSaveStaysReportedUntilASaveSucceeds)
{
    const PainterFolder folder;
    ChromosomeMapModel model;
    open(model, "Jane");
    ASSERT_TRUE(model.edit([](ChromosomeMapDocument& doc) { doc.ancestors.push_back(ancestor("First")); }));
    ASSERT_TRUE(saved(model));

    // A folder where the file should be: no rename can replace it, whoever runs the test.
    const auto file = ChromosomePainter::url(QStringLiteral("Jane"));
    std::filesystem::remove(file);
    writeFile(file / "blocker", "x");
    ASSERT_TRUE(model.edit([](ChromosomeMapDocument& doc) { doc.ancestors.push_back(ancestor("Second")); }));
    EXPECT_TRUE(model.isSaving());
    ASSERT_TRUE(saved(model));
    ASSERT_TRUE(model.error());
    // A later edit that also fails keeps the error; no edit clears it by itself.
    ASSERT_TRUE(model.edit([](ChromosomeMapDocument& doc) { doc.ancestors.push_back(ancestor("Third")); }));
    EXPECT_TRUE(model.error());
    ASSERT_TRUE(saved(model));
    EXPECT_TRUE(model.hasUnsavedChanges());
    std::filesystem::remove_all(file);
    ASSERT_TRUE(model.edit([](ChromosomeMapDocument& doc) { doc.ancestors.push_back(ancestor("Fourth")); }));
    ASSERT_TRUE(saved(model));
    EXPECT_FALSE(model.error());
    EXPECT_EQ(ChromosomePainter::load(QStringLiteral("Jane"))->ancestors.size(), 4u); // nothing was lost
}

TEST(ChromosomeMapModel, EditsInARowAreSavedInTheirOrderAndAWriterAfterThemIsNotUndone)
{
    const PainterFolder folder;
    ChromosomeMapModel model;
    open(model, "Jane");
    // Each edit's save is asked for before the one before has ended; the file ends as the last edit left it.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(model.edit([](ChromosomeMapDocument& doc) { doc.ancestors.push_back(ancestor("A")); }));
    // A synchronous writer (the phasing transfer) reads after those saves, and they never come after it.
    auto stored = *ChromosomePainter::load(QStringLiteral("Jane"));
    EXPECT_EQ(stored.ancestors.size(), 20u);
    stored.segments.push_back(PaintedSegment{.id = QUuid::createUuid(), .chromosome = 2, .start = 1, .end = 9});
    ChromosomePainter::save(stored, QStringLiteral("Jane"));
    ASSERT_TRUE(saved(model));
    ASSERT_TRUE(loaded(model));
    EXPECT_EQ(model.doc(), stored);
    EXPECT_EQ(*ChromosomePainter::load(QStringLiteral("Jane")), stored);
    EXPECT_FALSE(model.error());

    // A save whose outcome arrives after the model has gone reaches nobody.
    auto gone = std::make_unique<ChromosomeMapModel>();
    gone->setOwner(QStringLiteral("Peter"));
    ASSERT_TRUE(loaded(*gone));
    ASSERT_TRUE(gone->edit([](ChromosomeMapDocument& doc) { doc.ancestors.push_back(ancestor("B")); }));
    gone.reset();
    ChromosomePainter::waitForBackgroundSaves();
    QCoreApplication::processEvents();
    EXPECT_EQ(ChromosomePainter::load(QStringLiteral("Peter"))->ancestors.size(), 1u);
}

TEST(ChromosomeMapModel, FollowsTransfersAndRemovalsOfTheShownDocument)
{
    const PainterFolder folder;
    ChromosomeMapModel model;
    open(model, "Jane");
    ASSERT_TRUE(model.edit([](ChromosomeMapDocument& doc) { doc.ancestors.push_back(ancestor("Grandpa")); }));

    // Another window appends to Jane's document; the model must show it and keep it on its next edit.
    auto stored = *ChromosomePainter::load(QStringLiteral("Jane"));
    PaintedSegment phased;
    phased.id = QUuid::createUuid();
    phased.matchName = QStringLiteral("Cousin");
    phased.chromosome = 2;
    phased.start = 100;
    phased.end = 200;
    phased.source = QString::fromUtf8(ChromosomePainter::phasingSource);
    stored.segments.push_back(phased);
    ChromosomePainter::save(stored, QStringLiteral("Jane"));
    ASSERT_TRUE(loaded(model));
    EXPECT_EQ(model.doc().segments.size(), 1u);
    ASSERT_TRUE(model.edit([](ChromosomeMapDocument& doc) { doc.ancestors.push_back(ancestor("Grandma")); }));
    EXPECT_EQ(ChromosomePainter::load(QStringLiteral("Jane"))->segments.size(), 1u);

    // Someone else's document does not disturb this one.
    ChromosomePainter::save(ChromosomeMapDocument{}, QStringLiteral("Peter"));
    EXPECT_FALSE(model.isLoading());
    EXPECT_EQ(model.doc().ancestors.size(), 2u);

    ChromosomePainter::removeAll();
    ASSERT_TRUE(loaded(model));
    EXPECT_TRUE(model.doc().isEmpty());
    ASSERT_TRUE(model.edit([](ChromosomeMapDocument& doc) { doc.ancestors.push_back(ancestor("New")); }));
    EXPECT_EQ(ChromosomePainter::load(QStringLiteral("Jane"))->ancestors.size(), 1u);
}

TEST(ChromosomeMapModel, ThePreparationRunsBesideTheReadAndArrivesOnlyWithItsOwnDocument)
{
    const PainterFolder folder;
    ChromosomeMapDocument jane;
    for (int i = 1; i <= 2; ++i) {
        PaintedSegment s;
        s.id = QUuid::createUuid();
        s.chromosome = i;
        s.start = 100;
        s.end = 200;
        jane.segments.push_back(s);
    }
    ChromosomePainter::save(jane, QStringLiteral("Jane"));
    ChromosomePainter::save(ChromosomeMapDocument{}, QStringLiteral("Peter"));
    writeFile(ChromosomePainter::url(QStringLiteral("Anna")), "{");

    ChromosomeMapModel model;
    std::atomic<bool> onMainThread = false;
    model.setPreparation([&](const ChromosomeMapDocument& document) {
        onMainThread = onMainThread || QThread::currentThread() == QCoreApplication::instance()->thread();
        return ChromosomePainter::layout(document, {}, {}, nullptr);
    });
    model.setOwner(QStringLiteral("Peter"));
    open(model, "Jane"); // Peter's read is dropped, and with it what was prepared of it
    auto prepared = model.takePrepared();
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->rows.size(), 2u);
    EXPECT_EQ(prepared->lanes[ChromosomePainter::mapLane(2, ParentalSide::unknown)].size(), 1u);
    EXPECT_FALSE(onMainThread);
    EXPECT_FALSE(model.takePrepared()); // taken once

    // An edit changes the document: what was prepared of the read no longer fits it.
    open(model, "Peter");
    ASSERT_TRUE(model.edit([](ChromosomeMapDocument& doc) { doc.ancestors.push_back(ancestor("X")); }));
    EXPECT_FALSE(model.takePrepared());
    open(model, "Anna");
    EXPECT_TRUE(model.isDocumentDamaged());
    EXPECT_FALSE(model.takePrepared());
}

// A map of an earlier version that two people of the data folder share opens for neither: each is told
// which file it is, cannot edit, and the file stays as it was.
TEST(ChromosomeMapModel, AMapTwoPeopleShareIsReportedAndNeverSavedOver)
{
    const PainterFolder folder;
    ChromosomeMapDocument shared;
    shared.ancestors.push_back(ancestor("Opa"));
    const QByteArray bytes = ChromosomePainter::encode(shared);
    writeFile(folder.path() / "anna.json", bytes.toStdString());
    ChromosomePainter::setKnownOwners({QStringLiteral("Anna"), QStringLiteral("anna")});
    ChromosomeMapModel model;
    for (const char* owner : {"Anna", "anna"}) {
        open(model, owner);
        ASSERT_TRUE(model.error());
        EXPECT_TRUE(model.error()->contains(QStringLiteral("anna.json"))) << model.error()->toStdString();
        EXPECT_FALSE(model.canEdit());
        EXPECT_FALSE(model.edit([](ChromosomeMapDocument& document) { document.ancestors.clear(); }));
        EXPECT_TRUE(model.doc().isEmpty());
    }
    EXPECT_EQ(readFile(folder.path() / "anna.json"), bytes);
    ChromosomePainter::setKnownOwners({});
}
