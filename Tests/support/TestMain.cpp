// The main of every test program: the application's folders go to a private home that is removed at the
// end, and a QCoreApplication exists so that results can reach the main thread. Widget tests create their
// own QApplication through SORVID_TEST_WIDGETS. Every test starts from what a process that has just started
// knows: what the windows' shared objects keep in memory is forgotten before each test, whatever ran before.

#include "platform/tasks/Handoff.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#ifdef SORVID_TEST_WIDGETS
#include "engine/painter/PainterStore.h"
#include "views/kit/WheelRule.h"

#include <QApplication>
#endif

#ifdef SORVID_THREAD_SANITIZER
// The thread checker's settings, however the program is started (TSAN_OPTIONS still adds to them). Qt,
// glib and the C++ library are not built for the checker: their locks are invisible to it, so their own
// calls that touch memory (allocating, freeing, copying inside the library) are passed over, as the
// checker offers for such libraries. Every access our code makes, also to memory those libraries own,
// is still checked. A report ends the test at once.
extern "C" const char* __tsan_default_options()
{
    return "ignore_noninstrumented_modules=1 halt_on_error=1 die_after_fork=0";
}
#endif

#ifdef SORVID_TEST_WIDGETS
namespace {

class FreshProcessState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { sorvid::PainterStoreEvents::shared().forgetTransfer(); }
};

} // namespace
#endif

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const fs::path home = fs::temp_directory_path() / ("sorvid-test-" + std::to_string(::getpid()));
    fs::create_directories(home);
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
        const fs::path folder = home / variable;
        fs::create_directories(folder);
        ::setenv(variable, folder.c_str(), 1);
    }
    ::setenv("SORVID_TEST_HOME", home.c_str(), 1);
    ::setenv("TMPDIR", home.c_str(), 1);
    ::setenv("LC_NUMERIC", "de_DE.UTF-8", 0); // numbers must never depend on the C locale

    ::testing::InitGoogleTest(&argc, argv);
#ifdef SORVID_TEST_WIDGETS
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
#endif
#ifdef SORVID_TEST_WIDGETS
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // The wheel rule of the application, so that windows under test take the wheel as they do in use.
    sorvid::kit::installWheelRule(app);
#else
    QCoreApplication app(argc, argv);
#endif
    const int status = RUN_ALL_TESTS();
    std::error_code ec;
    fs::remove_all(home, ec);
    return status;
}
