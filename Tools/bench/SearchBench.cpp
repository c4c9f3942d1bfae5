// sorvid-bench-search measures the marker search index on a data folder: building it from nothing (with
// progress reported), a cancelled build, queries on the built index, and an update with nothing changed.
//
//   sorvid-bench-search DIR INDEX-FOLDER QUERY...
//
// The index is written into INDEX-FOLDER (deleted first). The last line of the output is one JSON object
// of seconds: "build", "cancel" (from the request to the end of the job), "query" (the slowest query),
// "unchanged"; and "progressSteps", "files", "entries", "hits". Used by Tools/bench/bench.

#include "engine/intake/FileScanner.h"
#include "engine/privacy/SearchIndexer.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <cstdio>
#include <thread>

using namespace sorvid;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 3) {
        std::fputs("usage: sorvid-bench-search DIR INDEX-FOLDER QUERY...\n", stderr);
        return 1;
    }
    try {
        const auto files = FileScanner::scan(toPath(arguments[0]));
        if (!files)
            throw Error(QStringLiteral("The folder cannot be read."));
        const std::filesystem::path folder = toPath(arguments[1]);
        std::filesystem::remove_all(folder);
        SearchIndexStore store(folder / SearchIndexStore::fileName);

        // A build cancelled after a second: how long the job takes to stop.
        {
            std::stop_source stop;
            std::atomic<bool> done{false};
            QElapsedTimer stopped;
            std::thread job([&] {
                JobScope scope(stop.get_token());
                try {
                    updateSearchIndex(store, *files);
                } catch (const TaskCancelled&) {
                }
                done = true;
            });
            std::this_thread::sleep_for(std::chrono::seconds(1));
            stopped.start();
            stop.request_stop();
            job.join();
            std::printf("cancelled build stopped after %.3f s\n", double(stopped.nsecsElapsed()) / 1e9);
            std::fflush(stdout);
            QJsonObject figures{{QStringLiteral("cancel"), double(stopped.nsecsElapsed()) / 1e9}};
            store.remove();

            int steps = 0;
            QElapsedTimer timer;
            timer.start();
            const SearchIndexUpdate built =
                updateSearchIndex(store, *files, readSearchEntries, [&](double) { ++steps; });
            const double build = double(timer.nsecsElapsed()) / 1e9;
            std::printf("built %lld files, %lld entries in %.2f s\n", (long long)built.stats.files,
                        (long long)built.stats.entries, build);

            double slowest = 0;
            qint64 hits = 0;
            for (const QString& text : arguments.mid(2)) {
                const auto query = SearchQuery::parse(text);
                if (!query)
                    continue;
                timer.restart();
                hits += qint64(store.search(*query).size());
                const double seconds = double(timer.nsecsElapsed()) / 1e9;
                std::printf("query %s: %.4f s\n", text.toUtf8().constData(), seconds);
                slowest = std::max(slowest, seconds);
            }
            timer.restart();
            const SearchIndexUpdate again = updateSearchIndex(store, *files);
            const double unchanged = double(timer.nsecsElapsed()) / 1e9;
            std::printf("update with nothing changed: %lld read, %.3f s\n", (long long)again.read, unchanged);
            figures.insert(QStringLiteral("build"), build);
            figures.insert(QStringLiteral("query"), slowest);
            figures.insert(QStringLiteral("unchanged"), unchanged);
            figures.insert(QStringLiteral("unchangedRead"), double(again.read));
            figures.insert(QStringLiteral("progressSteps"), steps);
            figures.insert(QStringLiteral("files"), double(built.stats.files));
            figures.insert(QStringLiteral("entries"), double(built.stats.entries));
            figures.insert(QStringLiteral("hits"), double(hits));
            std::printf("%s\n", QJsonDocument(figures).toJson(QJsonDocument::Compact).constData());
        }
        store.remove();
        return 0;
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.description().toUtf8().constData());
    }
    return 1;
}
