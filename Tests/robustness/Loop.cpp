#include "Loop.h"

#include "platform/files/AtomicFile.h"
#include "platform/tasks/Error.h"

#include <QCryptographicHash>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <ostream>
#include <thread>
#include <typeinfo>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define SORVID_HAVE_DEATH_CALLBACK 1
#endif

namespace fs = std::filesystem;

namespace sorvid::robustness {

namespace {

// The running case as one line, written by the loop before each case and read by the signal handler and
// the watchdog, which may not allocate.
char g_running[512] = "no case is running\n";
std::atomic<std::size_t> g_runningLength{std::strlen(g_running)};

void setRunning(const std::string& line)
{
    const std::size_t length = std::min(line.size(), sizeof g_running - 1);
    g_runningLength = 0;
    std::memcpy(g_running, line.data(), length);
    g_running[length] = '\n';
    g_runningLength = length + 1;
}

void writeRunning(const char* prefix)
{
    const ssize_t a = ::write(STDERR_FILENO, prefix, std::strlen(prefix));
    const ssize_t b = ::write(STDERR_FILENO, g_running, g_runningLength.load());
    (void)a;
    (void)b;
}

void onFatalSignal(int signal)
{
    writeRunning("\nrobustness: the process died in ");
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

#ifdef SORVID_HAVE_DEATH_CALLBACK
void onSanitizerDeath()
{
    writeRunning("\nrobustness: the sanitizer stopped the process in ");
}
#endif

std::uint64_t caseSeed(std::uint64_t seed, std::uint64_t number)
{
    Random mix(seed * 0x9e3779b97f4a7c15ULL + number);
    return mix.next() ^ number;
}

QByteArray bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return QByteArray::fromStdString(bytes);
}

std::optional<QByteArray> digestOf(const fs::path& path)
{
    std::error_code ec;
    if (!fs::exists(path, ec))
        return std::nullopt;
    return QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Sha256);
}

// Fails the running case when it takes longer than the limit: the case cannot be stopped from outside,
// so the process ends with the case's line.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : m_limit(limit)
        , m_thread([this] { watch(); })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_lock);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void begin()
    {
        std::lock_guard lock(m_lock);
        m_started = std::chrono::steady_clock::now();
        m_running = true;
    }
    void end()
    {
        std::lock_guard lock(m_lock);
        m_running = false;
    }
    /// The failures so far, written out before the process ends on a hang.
    void failed(const std::string& line)
    {
        std::lock_guard lock(m_lock);
        m_failures.push_back(line);
    }
    void counted(std::uint64_t cases) { m_cases = cases; }

private:
    void watch()
    {
        std::unique_lock lock(m_lock);
        while (!m_done) {
            m_wake.wait_for(lock, std::chrono::milliseconds(200));
            if (m_running && std::chrono::steady_clock::now() - m_started > m_limit) {
                std::fflush(stdout);
                const std::string done = "\nrobustness: " + std::to_string(m_cases.load()) + " cases ran, "
                                       + std::to_string(m_failures.size()) + " failed before the hang\n";
                std::fputs(done.c_str(), stderr);
                for (const std::string& failure : m_failures)
                    std::fprintf(stderr, "FAILED %s\n", failure.c_str());
                std::fflush(stderr);
                writeRunning("robustness: a case ran past the time limit (hang) in ");
                std::_Exit(3);
            }
        }
    }

    std::chrono::seconds m_limit;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::chrono::steady_clock::time_point m_started;
    bool m_running = false;
    bool m_done = false;
    std::vector<std::string> m_failures;
    std::atomic<std::uint64_t> m_cases{0};
    std::thread m_thread;
};

std::string describe(const RoundOptions& options, std::uint64_t number, const Target& target,
                     const std::string& mutations)
{
    return "seed " + std::to_string(options.seed) + " case " + std::to_string(number) + " (" + target.name + ", "
         + (mutations.empty() ? std::string("unmutated") : mutations) + ")";
}

} // namespace

std::vector<Target> allTargets()
{
    std::vector<Target> targets = sequenceTargets();
    for (auto&& more : {referenceTargets(), genealogyTargets()})
        targets.insert(targets.end(), more.begin(), more.end());
    return targets;
}

void installCrashReport()
{
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(signal, onFatalSignal);
#ifdef SORVID_HAVE_DEATH_CALLBACK
    __sanitizer_set_death_callback(onSanitizerDeath);
#endif
}

CaseInput caseInput(const Target& target, const QByteArray& seedBytes, std::uint64_t seed, std::uint64_t number,
                    std::size_t targetCount)
{
    CaseInput input{seedBytes, {}};
    if (number < targetCount) {
        if (target.wrap)
            input.bytes = target.wrap(input.bytes);
        return input;
    }
    Random random(caseSeed(seed, number));
    // A wrapped input is damaged inside the compression mostly, and in its compressed bytes now and then,
    // so that both the decompression and the reader behind it meet bad input.
    const bool outside = target.wrap && random.chance(25);
    if (target.wrap && !outside)
        input.mutations = mutate(input.bytes, target.shape, random);
    if (target.wrap)
        input.bytes = target.wrap(input.bytes);
    if (!target.wrap || outside)
        input.mutations = (outside ? "wrapped:" : "") + mutate(input.bytes, target.shape, random);
    return input;
}

CaseOutcome runCase(const Target& target, const QByteArray& bytes, const fs::path& folder, bool unmutatedSeed)
{
    const fs::path input = target.storedAt ? target.storedAt() : folder / target.fileName;
    fs::create_directories(input.parent_path());
    writeFileAtomically(input, bytes);
    if (target.companions)
        target.companions(input);
    const auto installed = target.installed ? target.installed() : fs::path();
    const auto installedBefore = target.installed ? digestOf(installed) : std::nullopt;
    const QByteArray inputBefore = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);

    CaseOutcome outcome;
    std::string refusal;
    try {
        target.run(input);
    } catch (const Error& error) {
        outcome.threw = true;
        refusal = error.description().toStdString();
    } catch (const std::exception& other) {
        outcome.failure = std::string("threw a ") + typeid(other).name() + " instead of an Error: " + other.what();
    } catch (...) {
        outcome.failure = "threw something that is no exception";
    }

    if (outcome.failure.empty() && outcome.threw && unmutatedSeed && !target.belowMinimum)
        outcome.failure = "the unmutated seed was refused: " + refusal;
    if (outcome.failure.empty() && !target.rebuildable
        && QCryptographicHash::hash(bytesOf(input), QCryptographicHash::Sha256) != inputBefore)
        outcome.failure = "the input file changed on disk";
    if (outcome.failure.empty() && outcome.threw && target.installed && digestOf(installed) != installedBefore)
        outcome.failure = "a failed import changed the installed file";

    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    if (target.storedAt)
        fs::remove(input, ec);
    return outcome;
}

RoundResult runRound(const RoundOptions& options)
{
    installCrashReport();
    const std::vector<Target> targets = allTargets();
    std::vector<QByteArray> seeds(targets.size());
    std::vector<bool> broken(targets.size(), false);
    RoundResult result;
    for (const Target& target : targets)
        result.tallies.push_back({target.name});

    const fs::path folder = fs::temp_directory_path() / ("robustness-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    Watchdog watchdog(options.hangLimit);

    const std::uint64_t total = targets.size() * (options.rounds + 1);
    for (std::uint64_t number = 0; number < total; ++number) {
        if ((options.onlyCase && number != *options.onlyCase) || number < options.firstCase)
            continue;
        const std::size_t index = std::size_t(number % targets.size());
        const Target& target = targets[index];
        if (!options.only.empty() && target.name.find(options.only) == std::string::npos)
            continue;
        if (seeds[index].isNull() && !broken[index]) {
            setRunning("the seed of " + target.name);
            try {
                seeds[index] = target.seed();
            } catch (const std::exception& error) {
                result.failures.push_back(target.name + ": its seed cannot be made: " + error.what());
                watchdog.failed(result.failures.back());
            }
            if (seeds[index].isNull())
                broken[index] = true;
        }
        if (broken[index])
            continue;

        const CaseInput input = caseInput(target, seeds[index], options.seed, number, targets.size());
        const std::string name = describe(options, number, target, input.mutations);
        if (!options.dumpTo.empty()) {
            fs::create_directories(options.dumpTo);
            writeFileAtomically(options.dumpTo / target.fileName, input.bytes);
            ++result.cases;
            continue;
        }
        setRunning(name);
        watchdog.begin();
        const CaseOutcome outcome = runCase(target, input.bytes, folder, number < targets.size());
        watchdog.end();
        (outcome.threw ? result.tallies[index].errors : result.tallies[index].results) += 1;
        if (!outcome.failure.empty()) {
            result.failures.push_back(name + ": " + outcome.failure);
            watchdog.failed(result.failures.back());
        }
        ++result.cases;
        watchdog.counted(result.cases);
        if (options.log && result.cases % 5000 == 0)
            *options.log << "robustness: " << result.cases << " cases, " << result.failures.size() << " failures"
                         << std::endl;
    }
    setRunning("no case is running");
    std::error_code ec;
    fs::remove_all(folder, ec);
    return result;
}

} // namespace sorvid::robustness
