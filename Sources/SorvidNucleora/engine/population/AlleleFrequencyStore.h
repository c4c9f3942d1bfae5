#pragma once
// AlleleFrequencyStore owns the one installed allele-frequency table, "allele-frequencies-1000G-GRCh37.bin"
// in the support folder. It builds the table from the 1000 Genomes phase-3 sites VCF while the VCF streams
// in (downloaded, or read from a chosen file, plain or gzip), so the 1.5 GB VCF is never stored; only the
// kept sites are held, 11 bytes each. A built table is encoded, decoded again as the check, written
// beside the installed file and renamed over it, so a failed download or import leaves the installed file
// and the table in memory as they were.
//
// table() maps the installed file and decodes it at most once per installation; the decoded table is
// shared read-only as shared_ptr<const AlleleFrequencyTable> and stays valid after a later install or
// removal (the mapping keeps the old file). One shared instance; every call may come from any thread.
// download() and importFile() take minutes on the published file and belong in background work; they
// poll the running job's cancellation.

#include "engine/population/AlleleFrequencyTable.h"
#include "platform/tasks/Cancellation.h"

#include <QUrl>

#include <filesystem>
#include <memory>
#include <mutex>

namespace sorvid {

class AlleleFrequencyStore {
public:
    /// A build with fewer kept sites than this is no 1000 Genomes sites file (the published one gives
    /// some eighteen million).
    static constexpr std::int64_t fewestSites = 100'001;
    /// Bytes read from an imported file at a time.
    static constexpr std::size_t importChunkBytes = std::size_t(1) << 20;

    static AlleleFrequencyStore& shared();

    /// The installed table's path; creates the support folder when it is missing (a failure is ignored:
    /// the file operation that follows reports it).
    static std::filesystem::path fileURL();
    /// The 1000 Genomes server + the path of the phase-3 sites VCF (GRCh37, block-gzipped).
    static QUrl downloadURL();

    /// A file exists at fileURL(); its content is not tested.
    bool isInstalled() const;

    /// The installed table, or null when the file is missing, unreadable or does not decode. Failures
    /// are not cached, so the next call tries again.
    std::shared_ptr<const AlleleFrequencyTable> table();

    /// Streams the sites VCF from downloadURL() into a table and installs it. Throws the streaming
    /// download's errors unchanged (HTTP status, network, inflate, cancellation) and
    /// FileStreamingError::invalidFormat "No usable 1000 Genomes sites file." for too few usable sites.
    void download(const ProgressFn& progress = {});

    /// Builds and installs the table from a sites VCF on disk. gzip data is recognised by its first two
    /// bytes, whatever the file is called. Throws the read error ("Cannot read <name>: <reason>"), the
    /// inflate errors, and "No usable 1000 Genomes sites file.".
    void importFile(const std::filesystem::path& file);

    /// Deletes the installed file and forgets the table; never fails.
    void remove();

    /// The table a sites VCF on disk gives, without installing it.
    static AlleleFrequencyTable::Builder readSitesFile(const std::filesystem::path& file);

private:
    AlleleFrequencyStore() = default;
    void install(const AlleleFrequencyTable::Builder& builder);

    std::mutex m_installLock; ///< one install or removal at a time
    std::mutex m_lock; ///< guards m_cached, held through a decode
    std::shared_ptr<const AlleleFrequencyTable> m_cached;
};

} // namespace sorvid
