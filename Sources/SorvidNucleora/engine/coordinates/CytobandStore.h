#pragma once
// CytobandStore owns one UCSC cytoband table per build ("cytoBand-hg19.txt", "cytoBand-hg38.txt" in the
// support folder, decompressed text as installed) and hands out the parsed map from memory. map() holds
// the lock across its read and parse; install parses outside it and takes it only to replace the entry.
// Calls that may read a file block: call them off the main thread.

#include "engine/coordinates/CytobandMap.h"
#include "engine/coordinates/GenomeBuild.h"
#include "platform/tasks/Cancellation.h"

#include <QUrl>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace sorvid {

class CytobandStore {
public:
    /// Largest table read or inflated, in bytes; a real table is some 30 kB.
    static constexpr std::int64_t maximumBytes = std::int64_t(16) << 20;
    static constexpr std::chrono::seconds downloadTimeout{120};

    static CytobandStore& shared();

    static std::filesystem::path fileURL(GenomeBuild build);
    /// The UCSC download server + "/goldenPath/hg19/database/cytoBand.txt.gz" (hg38 for GRCh38).
    static QUrl downloadURL(GenomeBuild build);

    /// The table of build; none when it is missing or unreadable (failures are not cached).
    std::shared_ptr<const CytobandMap> map(GenomeBuild build);
    bool isInstalled(GenomeBuild build) const;

    /// Downloads and installs the table of build. "Download failed." for an HTTP error, a short body or a
    /// web page; transport errors and cancellation pass through.
    void download(GenomeBuild build, const ProgressFn& progress = {});
    /// Installs a chosen table, gzip or plain. Read errors pass through.
    void importFile(const std::filesystem::path& path, GenomeBuild build);
    /// Deletes the table of build; never fails.
    void remove(GenomeBuild build);

    /// The map that bytes give for build, and the text to store; throws invalidFormat "No valid UCSC
    /// cytoBand file." when an autosome has no centromere or chromosome 1 has the other build's length.
    static std::pair<QByteArray, CytobandMap> check(const QByteArray& bytes, GenomeBuild build);

private:
    CytobandStore() = default;
    void install(const QByteArray& bytes, GenomeBuild build);

    mutable std::mutex m_lock;
    std::map<GenomeBuild, std::shared_ptr<const CytobandMap>> m_cached;
};

} // namespace sorvid
