#pragma once
// A main window over a data folder of the test's own files, in English with the tour done. The test writes
// its files below data() and calls open() with how many files the window is to list; the windows that the
// main window opens go to the fake of type FakeWindows.

#include "engine/content/Localization.h"
#include "platform/settings/Settings.h"
#include "platform/tasks/TaskPool.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "support/TestSupport.h"
#include "views/kit/Windows.h"
#include "views/shell/MainWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace sorvid::test {

template <typename FakeWindows>
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Localization::shared().setLanguage(AppLanguage::en);
        Settings::shared().setValue(QStringLiteral("sorvid_onboarding_done"), true);
    }
    void TearDown() override
    {
        window.reset();
        analyzer.reset();
        waitForBackgroundJobs();
        kit::Windows::install(nullptr);
        qunsetenv("SORVID_DATA_DIRECTORY");
        Localization::shared().setLanguage(AppLanguage::en);
    }

    std::filesystem::path data() const { return dir / "data"; }

    /// Shows the main window over data() and waits until it lists fileCount files.
    void open(std::size_t fileCount)
    {
        qputenv("SORVID_DATA_DIRECTORY", QByteArray(data().c_str()));
        kit::Windows::install(&windows);
        analyzer = std::make_unique<DNAFileAnalyzer>(Settings::shared());
        window = std::make_unique<MainWindow>(*analyzer);
        window->show();
        ASSERT_TRUE(
            waitUntil([&] { return !analyzer->isLoading() && analyzer->overview().files.size() == fileCount; }));
    }

    TempDir dir;
    FakeWindows windows;
    std::unique_ptr<DNAFileAnalyzer> analyzer;
    std::unique_ptr<MainWindow> window;
};

} // namespace sorvid::test
