// The long robustness run and the child of the kill test.
//
//   sorvid-robustness [--rounds N] [--seed S] [--only NAME] [--case N] [--from N] [--hang SECONDS]
//                     [--dump FOLDER]
//       runs N mutated cases of every target (of those whose name contains NAME) from seed S, the one
//       case N, or those from case N on, and prints the count and every failure; exit status 1 when any
//       case failed, 3 on a hang. With --dump the cases' inputs are written to FOLDER instead of being run.
//   sorvid-robustness --save-loop KIND FOLDER
//       saves a large file through KIND (atomic, painter, install, download) until killed.
//   sorvid-robustness --install-killed N VCF
//       installs the ClinVar VCF for GRCh37 and kills itself just before the Nth rename of a file; exit
//       status 0 when the install ended before that.
//   sorvid-robustness --install-failing N VCF
//       installs it and lets the Nth rename of a file fail as a full or broken disk would; exit status 1
//       when the install reported a failure.
//   sorvid-robustness --hostile NAME
//       runs the hostile case NAME under the address-space cap and prints how it ended, its time and
//       its peak memory; exit status 1 when it did not end as it must.
//
// The application's folders go to a private home that is removed at the end, unless the caller set them.

#include "HostileInputs.h"
#include "Loop.h"
#include "SaveLoop.h"
#include "engine/interpretation/ClinVarStore.h"

#include <QCoreApplication>

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using namespace sorvid::robustness;

namespace {

// The renames left before this program kills itself, or before a rename fails; 0 for never.
int renamesBeforeKill = 0;
int renamesBeforeFailure = 0;

} // namespace

// Every rename of the program passes here (the application's code calls the C library's), so that a
// kill or a failure can fall exactly between two renames of one install.
extern "C" int rename(const char* from, const char* to) noexcept
{
    using Rename = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    if (renamesBeforeKill > 0 && --renamesBeforeKill == 0)
        std::raise(SIGKILL);
    if (renamesBeforeFailure > 0 && --renamesBeforeFailure == 0) {
        errno = EIO;
        return -1;
    }
    return real(from, to);
}

namespace {

int usage()
{
    std::cerr << "usage: sorvid-robustness [--rounds N] [--seed S] [--only NAME] [--case N] [--from N] "
                 "[--hang SECONDS] [--dump FOLDER]\n"
                 "       sorvid-robustness --save-loop atomic|painter|install|download FOLDER\n"
                 "       sorvid-robustness --install-killed N VCF\n"
                 "       sorvid-robustness --install-failing N VCF\n"
                 "       sorvid-robustness --hostile NAME\n";
    return 2;
}

std::optional<std::uint64_t> number(const char* text)
{
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0')
        return std::nullopt;
    return value;
}

int saveLoop(int argc, char** argv)
{
    if (argc != 4)
        return usage();
    for (const auto& [name, kind] : saveKinds())
        if (name == argv[2]) {
            QCoreApplication app(argc, argv);
            const std::string failure = saveForever(kind, fs::path(argv[3]));
            std::cerr << "sorvid-robustness: " << failure << '\n';
            return 1;
        }
    return usage();
}

int installKilled(int argc, char** argv)
{
    const auto rename = argc == 4 ? number(argv[2]) : std::nullopt;
    if (!rename || *rename == 0 || *rename > 100)
        return usage();
    QCoreApplication app(argc, argv);
    (std::string(argv[1]) == "--install-killed" ? renamesBeforeKill : renamesBeforeFailure) = int(*rename);
    try {
        sorvid::ClinVarStore::shared().importFile(fs::path(argv[3]), sorvid::GenomeBuild::grch37);
    } catch (const std::exception& error) {
        std::cerr << "sorvid-robustness: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--save-loop")
        return saveLoop(argc, argv);
    if (argc > 1 && (std::string(argv[1]) == "--install-killed" || std::string(argv[1]) == "--install-failing"))
        return installKilled(argc, argv);

    RoundOptions options;
    std::string hostile;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc)
            return usage();
        const char* value = argv[++i];
        const auto parsed = number(value);
        if (flag == "--hostile")
            hostile = value;
        else if (flag == "--only")
            options.only = value;
        else if (flag == "--dump")
            options.dumpTo = fs::absolute(value);
        else if (!parsed)
            return usage();
        else if (flag == "--rounds")
            options.rounds = *parsed;
        else if (flag == "--seed")
            options.seed = *parsed;
        else if (flag == "--case")
            options.onlyCase = *parsed;
        else if (flag == "--from")
            options.firstCase = *parsed;
        else if (flag == "--hang")
            options.hangLimit = std::chrono::seconds(*parsed);
        else
            return usage();
    }

    const fs::path home = fs::temp_directory_path() / ("sorvid-robustness-" + std::to_string(::getpid()));
    fs::create_directories(home);
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
        fs::create_directories(home / variable);
        ::setenv(variable, (home / variable).c_str(), 1);
    }
    ::setenv("TMPDIR", home.c_str(), 1);
    ::setenv("LC_NUMERIC", "de_DE.UTF-8", 0);
    QCoreApplication app(argc, argv);

    if (!hostile.empty()) {
        const int status = runHostileCase(hostile, home / "case", std::cout);
        std::error_code ec;
        fs::remove_all(home, ec);
        return status;
    }

    options.log = &std::cerr;
    const RoundResult result = runRound(options);
    for (const TargetTally& tally : result.tallies)
        if (tally.results + tally.errors > 0)
            std::cout << tally.name << ": " << tally.results << " results, " << tally.errors << " errors\n";
    for (const std::string& failure : result.failures)
        std::cout << "FAILED " << failure << '\n';
    std::cout << result.cases << " cases from seed " << options.seed << ", " << result.failures.size() << " failed\n";
    std::error_code ec;
    fs::remove_all(home, ec);
    return result.failures.empty() ? 0 : 1;
}
