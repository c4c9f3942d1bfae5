#pragma once
// LiftOverStore owns the two UCSC chain files under the support folder, one per source build, stored
// as downloaded or chosen (gzip or plain text), and hands out the parsed chain of a build from memory.
// Every call may block on file reads and parses: call it off the main thread.
// chain() holds the store's lock while it reads and parses, so concurrent first callers wait for one
// parse; install and remove take it only to drop the cached copy.

#include "engine/coordinates/GenomeBuild.h"
#include "engine/coordinates/LiftOverChain.h"
#include "platform/tasks/Cancellation.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace sorvid {

class LiftOverStore {
public:
    /// Largest chain file read, compressed, and largest text it may inflate to, in bytes; the text is held
    /// whole while it is parsed. The UCSC chains are about 1 MB and 10 MB.
    static constexpr std::int64_t maximumFileBytes = std::int64_t(256) << 20;
    static constexpr std::int64_t maximumTextBytes = std::int64_t(256) << 20;
    /// Idle time-out of a chain download.
    static constexpr std::chrono::seconds downloadTimeout{120};

    static LiftOverStore& shared();

    /// "hg19ToHg38.over.chain.gz" (grch37) or "hg38ToHg19.over.chain.gz" (grch38) in the support folder.
    static std::filesystem::path fileURL(GenomeBuild source);

    /// The chain from source to the other build; none when the file is missing, unreadable, holds no
    /// chain or is a chain of the other build. Failures are not cached.
    std::shared_ptr<const LiftOverChain> chain(GenomeBuild source);

    /// position 1-based on source.
    std::optional<LiftedCoordinate> lift(const QString& chromosome, std::int64_t position, GenomeBuild source);

    bool isInstalled(GenomeBuild source) const;

    /// Reads, checks and installs the file at path as the chain of source. Throws the read error, or
    /// FileStreamingError::invalidFormat "Keine gültige Chain-Datei." for a file without a chain and for a
    /// chain whose source is the other build; the installed file is then untouched.
    void install(GenomeBuild source, const std::filesystem::path& path);

    /// Downloads the UCSC chain of source and installs it; "Download fehlgeschlagen." for an HTTP error,
    /// a short body or a web page; transport errors and cancellation pass through.
    void download(GenomeBuild source, const ProgressFn& progress = {});

    /// Deletes the file of source; never fails.
    void remove(GenomeBuild source);

    /// Reads and checks a chain file without installing it; the file's bytes as read, and its chain.
    static std::pair<QByteArray, std::shared_ptr<const LiftOverChain>> readChecked(GenomeBuild source,
                                                                                   const std::filesystem::path& path);

private:
    LiftOverStore() = default;

    mutable std::mutex m_lock;
    std::map<GenomeBuild, std::shared_ptr<const LiftOverChain>> m_cache;
};

} // namespace sorvid
