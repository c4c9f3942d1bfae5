#pragma once
// AncientDNAStore owns the compact AADR catalogue, "aadr-samples.tsv" in the support folder, and its
// decoded samples, read once and shared. A new catalogue (downloaded or chosen by the user) is parsed and
// must hold more than minimumSamples samples before anything on disk changes; it is then written beside
// the installed file and renamed over it, so a failed download or import leaves the installed file byte
// for byte as it was.
//
// One shared instance. Every operation may block on files or the network: call it off the main thread.
// samples() may run in several threads at once; installs and removals run one at a time.

#include "engine/haplogroups/AncientSample.h"
#include "platform/tasks/Cancellation.h"

#include <QByteArray>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace sorvid {

class AncientDNAStore {
public:
    using Samples = std::shared_ptr<const std::vector<AncientSample>>;

    /// A table must yield more samples than this to be installed.
    static constexpr std::size_t minimumSamples = 100;
    /// Largest annotation table accepted, in bytes (the published one is some tens of megabytes).
    static constexpr std::int64_t maximumAnnotationBytes = std::int64_t(1) << 30;
    /// Idle time-out of the annotation download.
    static constexpr std::chrono::seconds annotationTimeout{300};

    static AncientDNAStore& shared();

    /// "aadr-samples.tsv" in the support folder; creates the folder when it is missing (a failure is
    /// ignored: the later read or write reports it).
    static std::filesystem::path fileURL();

    bool isInstalled() const;

    /// The installed samples, decoded on first use and then shared. Null when no catalogue is installed
    /// and when the installed file cannot be read or holds no sample: then nothing is cached and the next
    /// call reads again. Callers leave the ancient samples out for null; an empty match list means only
    /// that no sample shares the user's branch.
    Samples samples();

    /// Fetches the dataset description, picks the annotation table in it, downloads that beside the
    /// installed file and installs it. Throws FileStreamingError::invalidFormat "AADR: annotation file not
    /// found." when the description names no table (or the server refuses it), "Download failed." for an
    /// HTTP error, a short body or a web page instead of the table, install()'s errors, and the transfer's
    /// own errors and cancellation unchanged. progress runs from 0 to 1 over the table's transfer.
    void download(const ProgressFn& progress = {});

    /// Largest compact file read back by samples(), in bytes.
    static constexpr std::int64_t maximumCompactBytes = std::int64_t(256) << 20;

    /// Installs the bytes of an annotation table (UTF-8; invalid sequences become U+FFFD). Throws
    /// FileStreamingError::invalidFormat "No valid AADR annotation file (.anno)." when it yields at most
    /// minimumSamples samples, ReferenceDownload::requireReadable's refusal when its compact file passes
    /// largestCompact (what samples() reads), or the write error; the installed file and the cached
    /// samples then stay.
    void install(const QByteArray& annotation, std::int64_t largestCompact = maximumCompactBytes);

    /// Reads the user's file whole and installs it; the file itself is left as it is. Throws the read
    /// error or install()'s.
    void importFile(const std::filesystem::path& file, std::int64_t largestCompact = maximumCompactBytes);

    /// Deletes the installed file (ignoring a failure) and forgets the cached samples.
    void remove();

private:
    AncientDNAStore() = default;

    std::mutex m_installing; ///< held by install and remove, never by samples()
    std::mutex m_lock; ///< guards m_cached only
    Samples m_cached;
};

} // namespace sorvid
