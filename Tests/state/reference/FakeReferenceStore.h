#pragma once
// A package store for the tests of reference items and their rows: its download reports one fraction
// when asked and then runs until the test releases or cancels it; failures are set by the test.

#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Error.h"
#include "state/reference/ReferenceItem.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace sorvid::test {

struct FakeStore {
    std::atomic<bool> installed{false};
    std::atomic<bool> release{false};
    std::atomic<int> downloads{0};
    std::atomic<int> imports{0};
    std::optional<double> report; ///< reported once at the start of a download
    std::optional<QString> downloadFailure;
    std::optional<QString> importFailure;

    std::unique_ptr<ReferenceItem> item()
    {
        return std::make_unique<ReferenceItem>(
            QStringLiteral("fake"), [this] { return installed.load(); },
            [this](const ProgressFn& progress) {
                ++downloads;
                if (report)
                    progress(*report);
                while (!release) {
                    throwIfCancelled();
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
                if (downloadFailure)
                    throw Error(*downloadFailure);
                installed = true;
            },
            [this](const std::filesystem::path&) {
                ++imports;
                if (importFailure)
                    throw Error(*importFailure);
                installed = true;
            },
            [this] { installed = false; });
    }
};

} // namespace sorvid::test
