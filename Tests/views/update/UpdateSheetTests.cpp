#include "engine/content/Localization.h"
#include "platform/settings/Settings.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/update/FakeUpdateBackend.h"
#include "state/update/UpdateController.h"
#include "support/TestSupport.h"
#include "views/kit/AppWindows.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"
#include "views/shell/SettingsView.h"
#include "views/shell/ShellWindows.h"
#include "views/update/UpdateSheet.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

/// The update window of a controller on a fake backend, opened through the shell's launcher.
class UpdateSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Localization::shared().setLanguage(AppLanguage::en);
        kit::Windows::install(&windows);
    }
    void TearDown() override
    {
        for (const QString& id : kit::AppWindows::openIds())
            kit::AppWindows::close(id);
        QApplication::processEvents();
        kit::Windows::install(nullptr);
        Localization::shared().setLanguage(AppLanguage::en);
    }

    UpdateSheet* open()
    {
        windows.updates();
        QWidget* window = kit::AppWindows::window(QStringLiteral("updates"));
        return window ? window->findChild<UpdateSheet*>() : nullptr;
    }

    bool settled()
    {
        return test::waitUntil([&] { return !controller.isChecking() && !controller.isPreparing(); });
    }

    static bool shown(QWidget* widget) { return widget->isVisibleTo(widget->window()); }

    test::FakeUpdateBackend backend;
    int quits = 0;
    UpdateController controller{backend, [this] { ++quits; }};
    test::TempDir home;
    Settings settings{home / "settings.ini"};
    DNAFileAnalyzer analyzer{settings};
    ShellWindows windows{analyzer, controller};
};

} // namespace

TEST_F(UpdateSheetTest, WithoutAnUpdateItShowsTheCheckItsResultAndTheFeed)
{
    UpdateSheet* sheet = open();
    ASSERT_TRUE(sheet);
    // Nothing known yet.
    EXPECT_FALSE(shown(sheet->statusLabel()));
    EXPECT_TRUE(shown(sheet->hint()));
    EXPECT_EQ(sheet->feedAddress()->text(), QStringLiteral("https://feed.test/appcast.json"));
    EXPECT_TRUE(sheet->feedAddress()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(sheet->checkAgainButton()->isEnabled());
    EXPECT_FALSE(shown(sheet->spinner()));
    EXPECT_FALSE(shown(sheet->availableGroup()));
    EXPECT_FALSE(shown(sheet->laterButton()));

    backend.holdCheck = true;
    QTest::mouseClick(sheet->checkAgainButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->statusLabel()->text(), t("update.checking"));
    EXPECT_FALSE(shown(sheet->hint()));
    EXPECT_FALSE(sheet->checkAgainButton()->isEnabled());
    EXPECT_TRUE(shown(sheet->spinner()));
    backend.holdCheck = false;
    ASSERT_TRUE(settled());
    EXPECT_EQ(sheet->statusLabel()->text(), QStringLiteral("Sorvid Nucleora is up to date (version 1.0.0)."));
    EXPECT_FALSE(shown(sheet->spinner()));

    // A long failure wraps in orange beside the warning sign.
    backend.checkError =
        QString(40, QLatin1Char('x')).repeated(8).replace(QStringLiteral("xxxx"), QStringLiteral("xxx "));
    QTest::mouseClick(sheet->checkAgainButton(), Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_FALSE(shown(sheet->statusLabel()));
    ASSERT_TRUE(shown(sheet->failureRow()));
    auto* failure = kit::rowLabel(sheet->failureRow());
    EXPECT_TRUE(failure->text().startsWith(t("update.failed") + QStringLiteral(": xxx")));
    EXPECT_TRUE(failure->wordWrap());

    // Return is "OK" here, and closing withdraws the controller's request.
    EXPECT_TRUE(controller.showSheet());
    QWidget* window = sheet->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([] { return !kit::AppWindows::window(QStringLiteral("updates")); }));
    EXPECT_FALSE(controller.showSheet());
}

TEST_F(UpdateSheetTest, AnAvailableUpdateIsOfferedPreparedAndCancelled)
{
    backend.offered = test::FakeUpdateBackend::release(QStringLiteral("2.0.0"));
    controller.check(false);
    ASSERT_TRUE(settled());
    UpdateSheet* sheet = open();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(shown(sheet->availableGroup()));
    EXPECT_FALSE(shown(sheet->currentGroup()));
    EXPECT_EQ(sheet->headline()->text(), QStringLiteral("Version 2.0.0 is available"));
    EXPECT_FALSE(shown(sheet->releaseNotes()));
    EXPECT_FALSE(shown(sheet->okButton()));
    EXPECT_EQ(sheet->laterButton()->text(), t("later"));
    EXPECT_TRUE(sheet->installButton()->isEnabled());

    // No button answers Return while an update is offered.
    QWidget* window = sheet->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(kit::AppWindows::window(QStringLiteral("updates")));
    EXPECT_EQ(backend.prepares, 0);

    backend.holdPrepare = true;
    QTest::mouseClick(sheet->installButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return controller.message() == t("update.stage.verifying"); }));
    EXPECT_EQ(sheet->statusLabel()->text(), t("update.stage.verifying"));
    EXPECT_EQ(sheet->laterButton()->text(), t("cancel"));
    EXPECT_FALSE(sheet->installButton()->isEnabled());
    EXPECT_TRUE(shown(sheet->spinner()));

    QTest::mouseClick(sheet->laterButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([] { return !kit::AppWindows::window(QStringLiteral("updates")); }));
    EXPECT_FALSE(controller.isPreparing());
    EXPECT_FALSE(controller.available());
    EXPECT_FALSE(controller.showSheet());
    EXPECT_EQ(backend.cleanUps, 1);
    EXPECT_EQ(quits, 0);
}

TEST_F(UpdateSheetTest, ClosingTheWindowEndsAPreparationAndNothingElse)
{
    backend.offered = test::FakeUpdateBackend::release(QStringLiteral("2.0.0"), QStringLiteral("Faster matching."));
    controller.check(false);
    ASSERT_TRUE(settled());
    UpdateSheet* sheet = open();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->releaseNotes()->text(), QStringLiteral("Faster matching."));
    EXPECT_TRUE(sheet->releaseNotes()->textInteractionFlags() & Qt::TextSelectableByMouse);
    kit::AppWindows::close(QStringLiteral("updates"));
    QApplication::processEvents();
    EXPECT_TRUE(controller.available());
    EXPECT_EQ(backend.cleanUps, 0);

    backend.holdPrepare = true;
    controller.install();
    ASSERT_TRUE(open());
    kit::AppWindows::close(QStringLiteral("updates"));
    QApplication::processEvents();
    EXPECT_FALSE(controller.isPreparing());
    EXPECT_EQ(controller.message(), t("cancelled"));
    EXPECT_EQ(backend.cleanUps, 1);
}

TEST_F(UpdateSheetTest, ALanguageSwitchRendersTheKeysAndTheFinishedMessageAgain)
{
    backend.offered = test::FakeUpdateBackend::release(QStringLiteral("2.0.0"));
    backend.startError = QStringLiteral("Installer exited before it was ready.");
    controller.check(false);
    ASSERT_TRUE(settled());
    controller.install();
    ASSERT_TRUE(settled());
    UpdateSheet* sheet = open();
    ASSERT_TRUE(sheet);
    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(sheet->headline()->text(), QStringLiteral("Version 2.0.0 ist verfügbar"));
    EXPECT_EQ(sheet->installButton()->text(), QStringLiteral("Laden und installieren"));
    EXPECT_EQ(kit::rowLabel(sheet->failureRow())->text(),
              QStringLiteral("Das Installationsprogramm wurde beendet, bevor es bereit war."));
}

TEST_F(UpdateSheetTest, ABuildWithoutAFeedSaysSoInSettingsAndTheWindowAndOffersNoCheck)
{
    backend.isConfigured = false;
    windows.settings(analyzer);
    QWidget* settingsWindow = kit::AppWindows::window(QStringLiteral("settings"));
    ASSERT_NE(settingsWindow, nullptr);
    auto* settingsView = settingsWindow->findChild<SettingsView*>();
    ASSERT_NE(settingsView, nullptr);
    auto* explain = settingsView->findChild<QLabel*>(QStringLiteral("settingsUpdatesExplain"));
    ASSERT_NE(explain, nullptr);
    EXPECT_EQ(explain->text(), t("update.notConfigured"));
    EXPECT_FALSE(shown(settingsView->checkUpdatesButton()));

    // The menu's check opens the window, which says the same and offers only OK.
    controller.check(false);
    UpdateSheet* sheet = open();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->statusLabel()->text(), t("update.notConfigured"));
    EXPECT_FALSE(shown(sheet->checkAgainButton()));
    EXPECT_FALSE(shown(sheet->feedAddress()));

    // With a feed, settings offer the check and explain when it runs.
    kit::AppWindows::close(QStringLiteral("settings"));
    QApplication::processEvents();
    backend.isConfigured = true;
    windows.settings(analyzer);
    settingsView = kit::AppWindows::window(QStringLiteral("settings"))->findChild<SettingsView*>();
    EXPECT_TRUE(shown(settingsView->checkUpdatesButton()));
    EXPECT_EQ(settingsView->findChild<QLabel*>(QStringLiteral("settingsUpdatesExplain"))->text(),
              t("settings.updates.explain"));
}

TEST_F(UpdateSheetTest, TabStopsOnlyAtWhatShowsTheFocusAndTheNotesScrollFromTheKeyboard)
{
    QString notes;
    for (int line = 1; line <= 80; ++line)
        notes += QStringLiteral("Line %1 of the notes\n").arg(line);
    backend.offered = test::FakeUpdateBackend::release(QStringLiteral("2.0.0"), notes);
    controller.check(false);
    ASSERT_TRUE(settled());
    UpdateSheet* sheet = open();
    ASSERT_TRUE(sheet);
    QWidget* window = sheet->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Round the window: the notes, whose caret shows where the keys go, and the two buttons; the scroll area
    // around them shows nothing and is no stop of its own.
    QSet<QWidget*> stops;
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(qobject_cast<QScrollArea*>(focused), nullptr) << i;
        stops.insert(focused);
    }
    EXPECT_TRUE(stops.contains(sheet->releaseNotes()));
    EXPECT_TRUE(stops.contains(sheet->laterButton()));
    EXPECT_TRUE(stops.contains(sheet->installButton()));
    // From the notes the page keys move them.
    auto* bar = sheet->findChild<QScrollArea*>()->verticalScrollBar();
    sheet->releaseNotes()->setFocus(Qt::TabFocusReason);
    bar->setValue(0);
    QTest::keyClick(sheet->releaseNotes(), Qt::Key_PageDown);
    EXPECT_GT(bar->value(), 0);
    // Escape still closes the window from there.
    QTest::keyClick(sheet->releaseNotes(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(kit::AppWindows::window(QStringLiteral("updates")), nullptr);
}
