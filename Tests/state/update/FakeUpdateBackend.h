#pragma once
// An update backend whose answers a test sets: the offered release or a failure of each step, and holds
// that keep a step running until the test lets it go or the job is stopped. Counts every call.

#include "engine/update/UpdateBackend.h"
#include "platform/tasks/Cancellation.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace sorvid::test {

class FakeUpdateBackend : public UpdateBackend {
public:
    bool configured() const override { return isConfigured; }
    QString currentVersion() const override { return QStringLiteral("1.0.0"); }
    QString feedURL() const override
    {
        return isConfigured ? QStringLiteral("https://feed.test/appcast.json") : QString();
    }

    std::optional<UpdateInfo> check(const QString&) override
    {
        ++checks;
        hold(holdCheck);
        std::lock_guard lock(mutex);
        if (checkError)
            throw Error(*checkError);
        return offered;
    }

    void prepare(const UpdateInfo&, const std::function<void(UpdateStage)>& stage) override
    {
        ++prepares;
        stage(UpdateStage::verifying);
        hold(holdPrepare);
        stage(UpdateStage::preparingInstaller);
        std::lock_guard lock(mutex);
        if (prepareError)
            throw Error(*prepareError);
    }

    void startScheduledInstaller() override
    {
        ++starts;
        std::lock_guard lock(mutex);
        if (startError)
            throw Error(*startError);
    }

    void cleanUp() override { ++cleanUps; }

    std::optional<InstallStatus> consumeStatus() override
    {
        std::lock_guard lock(mutex);
        return std::exchange(status, std::nullopt);
    }

    static UpdateInfo release(const QString& version, std::optional<QString> notes = std::nullopt)
    {
        UpdateInfo info;
        info.version = version;
        info.build = QStringLiteral("7");
        info.size = 1000;
        info.sha256 = QString(64, QLatin1Char('a'));
        info.downloadURL = QStringLiteral("https://feed.test/update.dmg");
        info.releaseNotes = std::move(notes);
        return info;
    }

    std::atomic<bool> isConfigured{true};
    std::atomic<bool> holdCheck{false};
    std::atomic<bool> holdPrepare{false};
    std::atomic<int> checks{0}, prepares{0}, starts{0}, cleanUps{0};
    std::mutex mutex;
    std::optional<UpdateInfo> offered;
    std::optional<QString> checkError;
    std::optional<QString> prepareError;
    std::optional<QString> startError;
    std::optional<InstallStatus> status;

private:
    static void hold(const std::atomic<bool>& on)
    {
        while (on && !jobCancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        throwIfCancelled();
    }
};

} // namespace sorvid::test
