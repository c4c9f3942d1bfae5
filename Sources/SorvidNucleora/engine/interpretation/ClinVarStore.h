#pragma once
// ClinVarStore keeps ClinVar for each reference build in two files of its own in the support folder,
// "clinvar-GRCh37-v2.tsv" with "clinvar-GRCh37-v2-other.bin" (GRCh38 alike): the main table and the
// compact table of uncertain and benign records. It installs them from the published VCF, downloaded or
// imported, and hands them out parsed, each cached once and shared read-only.
//
// An install reads the whole VCF before anything on disk changes, writes both new files beside the old
// ones (the names with ".next") and only then renames them into place, compact table first, so a failed
// or refused install leaves the installed pair as it was. Both files carry the same stamp of their
// install (the main table's first line, the compact table's last bytes; files of earlier versions carry
// none in either): a pair whose stamps differ is finished from the ".next" file an install killed between
// its renames left, and is otherwise damaged, reported as such and never read as a pair. A table that is
// there but cannot be read is an error, never an empty table. One shared instance; every operation may be called
// from any thread. Reads, downloads and imports block and belong off the main thread.

#include "engine/coordinates/GenomeBuild.h"
#include "engine/interpretation/ClinVarMainTable.h"
#include "engine/interpretation/ClinVarOtherTable.h"
#include "platform/tasks/Cancellation.h"

#include <QUrl>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace sorvid {

class ClinVarStore {
public:
    /// A VCF with this many main-table records or fewer is no ClinVar VCF.
    static constexpr std::size_t fewestMainRecords = 1000;
    /// Largest main table read back, in bytes; the real one is some tens of megabytes.
    static constexpr std::int64_t maximumMainTableBytes = std::int64_t(1) << 30;
    /// Largest download accepted, in bytes; the published file is some hundred megabytes.
    static constexpr std::int64_t maximumDownloadBytes = std::int64_t(4) << 30;
    static constexpr std::chrono::seconds downloadTimeout{120};
    /// Bytes read from an imported file at a time.
    static constexpr std::size_t chunkBytes = std::size_t(1) << 20;

    static ClinVarStore& shared();

    /// HTTPS on the ClinVar server, "/pub/clinvar/vcf_GRCh37/clinvar.vcf.gz" (GRCh38 alike).
    static QUrl downloadURL(GenomeBuild build);
    /// The main table, the compact table, and the main table of the earlier format (which had neither
    /// mitochondrial nor uncertain and benign records; it is only tested for and deleted). Computing a
    /// path creates the support folder when it is missing (a failure is ignored).
    static std::filesystem::path fileURL(GenomeBuild build);
    static std::filesystem::path otherURL(GenomeBuild build);
    static std::filesystem::path legacyURL(GenomeBuild build);

    /// Both files of the current format are there.
    bool isInstalled(GenomeBuild build) const;
    /// Not installed, but a table of the earlier format is there: the user should download again.
    bool needsUpdate(GenomeBuild build) const;

    /// The main table, read on first use and cached; nullptr when the build is not installed. Throws the
    /// read error for a file that is there but cannot be read, FileStreamingError::invalidFormat
    /// "ClinVar table: wrong format." when not one line of it reads, and "ClinVar table: the two files
    /// come from different installs." for a mixed pair; nothing is cached then.
    std::shared_ptr<const ClinVarMainTable> entries(GenomeBuild build);
    /// The compact table, mapped on first use and cached; nullptr when its file is missing. Throws the
    /// mapping error, the mixed pair's (as entries) or the table's own ("ClinVar table: wrong format.",
    /// "ClinVar table: truncated.").
    std::shared_ptr<const ClinVarOtherTable> other(GenomeBuild build);

    /// Downloads the build's VCF beside the tables and installs it as importFile does. Throws
    /// FileStreamingError::invalidFormat "Download failed." for an HTTP error status, a short body or a
    /// web page, the transfer's own error otherwise, TaskCancelled when the job is stopped, or the install
    /// error; nothing changes on any failure.
    void download(GenomeBuild build, const ProgressFn& progress = {});

    /// Installs a ClinVar VCF the user chose, gzip exactly when its extension is "gz" in any case, read in
    /// chunks with progress over its bytes. Throws "Datei nicht gefunden" for a missing file, the read
    /// or decompression error, "No valid ClinVar VCF." for fewestMainRecords main-table records or fewer,
    /// the collector's error for a file of another build, the write error, or TaskCancelled; nothing
    /// changes on any failure.
    void importFile(const std::filesystem::path& file, GenomeBuild build, const ProgressFn& progress = {});

    /// Deletes the build's files, the earlier format's included (failures are ignored), and forgets its
    /// cached tables. The other build is untouched.
    void remove(GenomeBuild build);

private:
    ClinVarStore() = default;
    struct Cached {
        std::shared_ptr<const ClinVarMainTable> main;
        std::shared_ptr<const ClinVarOtherTable> other;
        std::uint64_t generation = 0; // raised by every install and removal of the build
    };
    void install(const std::filesystem::path& file, bool gzip, GenomeBuild build, const ProgressFn& progress);
    void forget(GenomeBuild build);
    /// Finishes an install that was killed between its renames; throws for a pair of two installs.
    void checkPair(GenomeBuild build);
    /// The table in slot, or what load gives (cached unless an install or removal came meanwhile).
    template <typename Table, typename Load>
    std::shared_ptr<const Table> cachedOrRead(GenomeBuild build, std::shared_ptr<const Table> Cached::*slot, Load load);

    std::mutex m_lock; // guards m_cached; held only for moments
    std::mutex m_readLock; // one table read at a time, so that waiting callers find it cached
    std::mutex m_installLock; // one rename of a pair, or removal, at a time
    std::map<GenomeBuild, Cached> m_cached;
};

} // namespace sorvid
