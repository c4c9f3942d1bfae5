#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "state/update/FakeUpdateBackend.h"
#include "state/update/UpdateController.h"
#include "support/TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

class UpdateControllerTest : public ::testing::Test {
protected:
    void SetUp() override { Localization::shared().setLanguage(AppLanguage::en); }

    bool settled()
    {
        return test::waitUntil([&] { return !controller.isChecking() && !controller.isPreparing(); });
    }

    test::FakeUpdateBackend backend;
    int quits = 0;
    UpdateController controller{backend, [this] { ++quits; }};
};

} // namespace

TEST_F(UpdateControllerTest, ChecksTellUpToDateAvailableAndFailedApart)
{
    controller.check(false);
    EXPECT_TRUE(controller.isChecking());
    EXPECT_TRUE(controller.showSheet());
    EXPECT_EQ(controller.message(), t("update.checking"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(controller.message(), formatText(t("update.current"), {QStringLiteral("1.0.0")}));
    EXPECT_FALSE(controller.failed());
    EXPECT_FALSE(controller.available());
    EXPECT_TRUE(controller.lastChecked());

    backend.checkError = QStringLiteral("The server sent nothing for 30 seconds.");
    controller.check(false);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(controller.failed());
    EXPECT_EQ(controller.message(), t("update.failed") + QStringLiteral(": The server sent nothing for 30 seconds."));

    // A new check no longer shows as failed while it runs.
    backend.checkError.reset();
    backend.offered = test::FakeUpdateBackend::release(QStringLiteral("2.0.0"));
    backend.holdCheck = true;
    controller.check(false);
    EXPECT_FALSE(controller.failed());
    EXPECT_EQ(controller.message(), t("update.checking"));
    controller.check(false); // ignored while one runs
    backend.holdCheck = false;
    ASSERT_TRUE(settled());
    EXPECT_EQ(backend.checks, 3);
    ASSERT_TRUE(controller.available());
    EXPECT_EQ(controller.available()->version, QStringLiteral("2.0.0"));
    EXPECT_FALSE(controller.message());
    EXPECT_FALSE(controller.failed());
}

TEST_F(UpdateControllerTest, WithoutFeedOrKeyNothingIsAskedAndOnlyTheUserHearsOfIt)
{
    backend.isConfigured = false;
    controller.handleLaunch();
    EXPECT_FALSE(controller.isChecking());
    EXPECT_FALSE(controller.showSheet());
    EXPECT_FALSE(controller.message());

    controller.check(false);
    EXPECT_FALSE(controller.isChecking());
    EXPECT_TRUE(controller.showSheet());
    EXPECT_EQ(controller.message(), t("update.notConfigured"));
    EXPECT_FALSE(controller.failed());
    EXPECT_FALSE(controller.lastChecked());
    EXPECT_EQ(backend.checks, 0);
}

TEST_F(UpdateControllerTest, TheLaunchShowsTheInstallStatusOnceAndTheSilentCheckKeepsAFailure)
{
    backend.status =
        InstallStatus{false, QStringLiteral("Sorvid Nucleora update failed: disk full"), QStringLiteral("2.0.0")};
    backend.offered = test::FakeUpdateBackend::release(QStringLiteral("2.0.0"));
    controller.handleLaunch();
    EXPECT_TRUE(controller.showSheet());
    EXPECT_TRUE(controller.failed());
    EXPECT_TRUE(controller.isChecking());
    ASSERT_TRUE(settled());
    // The release is offered again, and the reason the last attempt failed still stands above it.
    EXPECT_TRUE(controller.available());
    // The updater's English lead gives way to the application's own sentence around its reason.
    EXPECT_EQ(controller.message(), formatText(t("update.installFailed"), {QStringLiteral("disk full")}));
    EXPECT_TRUE(controller.failed());

    controller.handleLaunch();
    EXPECT_EQ(backend.checks, 1);
}

TEST_F(UpdateControllerTest, AFailedInstallReadsInTheWindowsLanguageThroughout)
{
    Localization::shared().setLanguage(AppLanguage::de);
    backend.status = InstallStatus{false,
                                   QStringLiteral("Sorvid Nucleora update failed: The update application is invalid: "
                                                  "The code signature is not a Developer ID signature from the "
                                                  "expected team: The code is signed by another team."),
                                   QStringLiteral("2.0.0")};
    controller.handleLaunch();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(controller.failed());
    EXPECT_EQ(controller.message(),
              QStringLiteral("Das Update von Sorvid Nucleora ist fehlgeschlagen: Das Programm im Update ist ungültig: "
                             "Die Codesignatur ist keine Developer-ID-Signatur des erwarteten Teams: Der Code ist von "
                             "einem anderen Team signiert."));

    // The message on screen follows a change of language, the reason inside it too.
    Localization::shared().setLanguage(AppLanguage::fr);
    const QString reason = QStringLiteral("The update application is invalid: The code signature is not a Developer "
                                          "ID signature from the expected team: The code is signed by another team.");
    EXPECT_EQ(controller.message(), formatText(Localization::t("update.installFailed", AppLanguage::fr),
                                               {localizedFailure(reason, AppLanguage::fr)}));
    EXPECT_NE(controller.message()->left(12), QStringLiteral("Das Update v"));
    Localization::shared().setLanguage(AppLanguage::en);
}

TEST_F(UpdateControllerTest, AFailedCheckFollowsAChangeOfLanguageWithItsFigures)
{
    backend.checkError = QStringLiteral("The download ended after 1549 of 200000 bytes.");
    controller.check(false);
    ASSERT_TRUE(settled());
    EXPECT_EQ(controller.message(),
              t("update.failed") + QStringLiteral(": The download ended after 1,549 of 200,000 bytes."));
    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(controller.message(), labelled(Localization::t("update.failed", AppLanguage::de),
                                             QStringLiteral("Der Download endete nach 1.549 von 200.000 Bytes.")));
    Localization::shared().setLanguage(AppLanguage::en);
}

TEST_F(UpdateControllerTest, ASilentCheckLeavesWhatTheWindowShowsUnlessItFindsAnUpdate)
{
    backend.status =
        InstallStatus{true, QStringLiteral("Sorvid Nucleora was updated successfully."), QStringLiteral("1.0.0")};
    controller.handleLaunch();
    ASSERT_TRUE(settled());
    EXPECT_EQ(controller.message(), formatText(t("update.installed"), {QStringLiteral("1.0.0")}));
    EXPECT_FALSE(controller.failed());

    backend.checkError = QStringLiteral("offline");
    controller.check(true);
    ASSERT_TRUE(settled());
    EXPECT_EQ(controller.message(), formatText(t("update.installed"), {QStringLiteral("1.0.0")}));
    EXPECT_FALSE(controller.failed());

    // With the window closed, the same silent failure is published, without asking for the window.
    controller.setShowSheet(false);
    controller.check(true);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(controller.failed());
    EXPECT_FALSE(controller.showSheet());

    backend.checkError.reset();
    backend.offered = test::FakeUpdateBackend::release(QStringLiteral("1.1.0"));
    controller.check(true);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(controller.showSheet());
    EXPECT_FALSE(controller.message());
    EXPECT_FALSE(controller.failed());
}

TEST_F(UpdateControllerTest, AnInstallGoesThroughItsStagesHandsOverAndQuits)
{
    backend.offered = test::FakeUpdateBackend::release(QStringLiteral("2.0.0"));
    controller.check(false);
    ASSERT_TRUE(settled());
    QStringList messages;
    QObject::connect(&controller, &UpdateController::changed, [&] {
        if (controller.message() && (messages.isEmpty() || messages.back() != *controller.message()))
            messages << *controller.message();
    });
    controller.install();
    EXPECT_TRUE(controller.isPreparing());
    controller.install(); // one attempt at a time
    ASSERT_TRUE(test::waitUntil([&] { return quits == 1; }));
    EXPECT_EQ(backend.prepares, 1);
    EXPECT_EQ(backend.starts, 1);
    EXPECT_EQ(messages, (QStringList{t("update.stage.downloading"), t("update.stage.verifying"),
                                     t("update.stage.preparingInstaller"), t("update.stage.startingInstaller"),
                                     t("update.stage.restarting")}));
    EXPECT_FALSE(controller.isPreparing());
    EXPECT_FALSE(controller.showSheet());

    // "Later" in the moment before the quit leaves the updater its files.
    controller.cancel();
    EXPECT_EQ(backend.cleanUps, 0);
    EXPECT_TRUE(controller.available());
}

TEST_F(UpdateControllerTest, AFailedOrCancelledPreparationCleansUpAndKeepsWhatItShould)
{
    backend.offered = test::FakeUpdateBackend::release(QStringLiteral("2.0.0"));
    controller.check(false);
    ASSERT_TRUE(settled());

    backend.startError = QStringLiteral("Installer exited before it was ready.");
    controller.setShowSheet(false);
    controller.install();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(controller.failed());
    EXPECT_EQ(controller.message(), QStringLiteral("Installer exited before it was ready."));
    EXPECT_TRUE(controller.available());
    EXPECT_TRUE(controller.showSheet());
    EXPECT_EQ(backend.cleanUps, 1);
    EXPECT_EQ(quits, 0);

    backend.startError.reset();
    backend.holdPrepare = true;
    controller.install();
    EXPECT_FALSE(controller.failed());
    ASSERT_TRUE(test::waitUntil([&] { return controller.message() == t("update.stage.verifying"); }));
    controller.cancel();
    EXPECT_FALSE(controller.isPreparing());
    EXPECT_FALSE(controller.available());
    EXPECT_EQ(controller.message(), t("cancelled"));
    EXPECT_EQ(backend.cleanUps, 2);
    // The stopped job's last stage and its end are dropped.
    QCoreApplication::processEvents();
    test::waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(controller.message(), t("cancelled"));
    EXPECT_EQ(backend.starts, 1);
    EXPECT_EQ(quits, 0);
}
