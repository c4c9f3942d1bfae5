#pragma once
// GeneticMapStore owns the genetic map of one build: it installs the PLINK genetic-map archive (ZIP) of
// that build, downloaded or chosen, as an "SNMAP1" cache file under the support folder, and hands out
// the decoded map from memory. There are two stores, shared() for GRCh37 and grch38(). Calls may block
// on reads and parses: call them off the main thread. map() holds the lock while it decodes; install
// and remove take it only to publish or drop the map.

#include "engine/coordinates/GeneticMap.h"
#include "engine/coordinates/GenomeBuild.h"
#include "platform/tasks/Cancellation.h"

#include <QUrl>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>

namespace sorvid {

class GeneticMapStore {
public:
    /// Largest cache file read, map entry inflated, map text inflated from one archive in all, and
    /// archive downloaded, in bytes. The PLINK maps of a build are about 100 MB of text, the cache file
    /// some 30 MB; the limits stop a damaged or hostile archive from exhausting memory.
    static constexpr std::int64_t maximumCacheBytes = std::int64_t(256) << 20;
    static constexpr std::int64_t maximumEntryBytes = std::int64_t(128) << 20;
    static constexpr std::int64_t maximumArchiveTextBytes = std::int64_t(2) << 30;
    static constexpr std::int64_t maximumArchiveBytes = std::int64_t(1) << 30;
    /// Idle time-out of the archive download.
    static constexpr std::chrono::seconds downloadTimeout{300};

    static GeneticMapStore& shared();
    static GeneticMapStore& grch38();
    static GeneticMapStore& forBuild(GenomeBuild build);

    GenomeBuild build() const { return m_build; }
    /// "geneticmap-GRCh37.bin" or "geneticmap-GRCh38.bin" in the support folder.
    std::filesystem::path fileURL() const;
    /// The university server + "/beagle/genetic_maps/plink.GRCh37.map.zip" (or GRCh38).
    QUrl downloadURL() const;

    /// The map; none when the cache file is missing, unreadable or damaged (failures are not cached).
    std::shared_ptr<const GeneticMap> map();
    bool isInstalled() const;

    /// Reads the ZIP archive in-process: every entry whose name ends with ".map" and holds no "par",
    /// in directory order. Throws invalidFormat "No valid ZIP file." for another file and for a damaged
    /// kept entry, the incomplete-map error of GeneticMap::build, the error of a cache file that map()
    /// would not read (above largestCache), and write errors; the cache file and the map in memory are
    /// then untouched.
    void install(const std::filesystem::path& zip, std::int64_t largestCache = maximumCacheBytes);

    /// Downloads the archive and installs it; "Download fehlgeschlagen." for an HTTP error, a short body
    /// or a web page; transport errors and cancellation pass through.
    void download(const ProgressFn& progress = {});

    /// Deletes the cache file and forgets the map; never fails.
    void remove();

    /// The map an archive gives, without installing it (the install's check). Throws the error of
    /// ReferenceDownload::requireReadable as soon as its cache file would pass largestCache bytes.
    static GeneticMap readArchive(const std::filesystem::path& zip, std::int64_t largestCache = maximumCacheBytes);

private:
    explicit GeneticMapStore(GenomeBuild build)
        : m_build(build)
    {
    }

    const GenomeBuild m_build;
    std::mutex m_lock;
    std::shared_ptr<const GeneticMap> m_cached;
};

} // namespace sorvid
