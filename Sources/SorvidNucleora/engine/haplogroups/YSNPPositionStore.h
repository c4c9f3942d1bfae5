#pragma once
// YSNPPositionStore owns the installed YBrowse Y-SNP list: "ybrowse_snps_hg19.vcf.gz" in the support
// folder, holding the bytes exactly as they were downloaded or imported, gzip or plain whatever the name
// says, and its parse, cached once and shared read-only.
//
// A new file is decoded completely before anything on disk changes and then written beside the installed
// one and renamed over it, so a failed download or import leaves the installed file byte for byte as it
// was. One shared instance; every operation may be called from any thread. All but remove() may read or
// decode a file and belong off the main thread; remove() waits only for an install under way, which
// ends within milliseconds once its job is cancelled.

#include "engine/haplogroups/YSNPPositionTable.h"
#include "platform/tasks/Cancellation.h"

#include <QByteArray>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>

namespace sorvid {

class YSNPPositionStore {
public:
    /// A list with this many positions or fewer is no YBrowse list.
    static constexpr std::size_t fewestPositions = 1000;
    /// Largest file read or downloaded, and largest text inflated from it, in bytes: far above the
    /// published list, and small enough that a runaway or hostile file cannot exhaust memory.
    static constexpr std::int64_t maximumFileBytes = std::int64_t(256) << 20;
    static constexpr std::int64_t maximumTextBytes = std::int64_t(1) << 30;
    static constexpr std::chrono::seconds downloadTimeout{120};

    static YSNPPositionStore& shared();

    /// The installed file's path; creates the support folder when it is missing (a failure is ignored).
    static std::filesystem::path fileURL();
    /// The YBrowse server + "/gbrowse2/gff/snps_hg19.vcf.gz".
    static QUrl downloadURL();

    bool isInstalled() const;

    /// The installed table, decoded on first use and cached; nullptr when no file is installed. A file
    /// that is there but cannot be read, or does not decode, is thrown as its error and nothing is cached,
    /// so that a damaged list is reported rather than taken for an empty one.
    std::shared_ptr<const YSNPPositionTable> table();

    /// Installs a copy of the user's file (the file itself is left as it is). Throws the read error or the
    /// decoding error, and then nothing changes.
    void install(const std::filesystem::path& file);

    /// Fetches the published list and installs it. Throws FileStreamingError::invalidFormat "Download
    /// fehlgeschlagen." for an HTTP error status, a short body or a web page, the transfer's own error
    /// otherwise, or the decoding error; the installed file stays in place on every failure.
    void download(const ProgressFn& progress = {});

    /// Deletes the installed file (ignoring a failure) and forgets the cached table. A table() that is
    /// decoding the old file meanwhile returns its copy but does not cache it.
    void remove();

    /// The table that the bytes of a YBrowse VCF give, gzip or plain; gzip bytes that do not inflate are read
    /// as plain text. Throws FileStreamingError::invalidFormat "Keine gültige YBrowse-SNP-Datei." when it
    /// holds fewestPositions positions or fewer, and "zlib-Ausgabe zu groß." when gzip bytes inflate beyond
    /// maximumText bytes, and FileStreamingError::keptTooMuch when its lines and names would keep more
    /// than largestKept bytes; a cancelled job ends it with TaskCancelled.
    static YSNPPositionTable decode(const QByteArray& bytes, std::int64_t maximumText = maximumTextBytes,
                                    std::size_t largestKept = YSNPPositionTable::largestKeptYSNPBytes);

private:
    YSNPPositionStore() = default;

    std::mutex m_lock; // guards m_cached and m_generation; held only for moments
    std::mutex m_readLock; // one decode of the installed file at a time
    std::mutex m_installLock; // one install or removal at a time, so the file and the cache stay one pair
    std::shared_ptr<const YSNPPositionTable> m_cached;
    std::uint64_t m_generation = 0; // raised by every install and removal
};

} // namespace sorvid
