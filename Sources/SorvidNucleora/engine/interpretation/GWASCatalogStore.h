#pragma once
// GWASCatalogStore owns the local extract of the GWAS Catalog, "gwas-catalog.tsv" in the support folder:
// the genome-wide-significant single-SNP associations of the catalogue's full associations table, one
// stored line each (GWASAssociation::tsv), in the order of the table. The table comes as the
// catalogue's ZIP (downloaded or chosen) and is read in-process, entry by entry in 1 MiB pieces, so that
// only the kept lines are ever held; an unpacked table may be chosen as well. A table that yields too
// few associations installs nothing, and an install writes beside the extract and renames, so a failure
// leaves the installed extract byte for byte as it was.
//
// The store keeps no parsed copy: each match reads the extract again. Every operation may block on files
// or the network: call it off the main thread.

#include "engine/interpretation/GWASAssociation.h"
#include "platform/tasks/Cancellation.h"

#include <QByteArray>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvid {

/// An association whose risk allele the person carries.
struct GWASFinding {
    QUuid id;
    GWASAssociation association;
    /// The person's two bases as the genotype code holds them, "A/G".
    QString genotype;
    /// Copies of the risk allele in the genotype: 1 or 2.
    int copies = 0;

    const QString& trait() const { return association.trait; }
    const PValue& pValue() const { return association.pValue; }
    const QString& rsID() const { return association.rsID; }
};

/// What matching needs of a person's genotypes and of the allele-frequency table, as lookups so that
/// any holder of them can be matched.
struct GWASMatchInput {
    /// A marker key ((chromosome << 32) + 1-based position) and a genotype code (the two ASCII bases, the
    /// smaller in the high byte).
    struct Call {
        std::uint64_t key = 0;
        std::uint16_t code = 0;
    };
    /// The call of the marker the raw-data file names exactly so ("rs7412"; case-sensitive), or none.
    std::function<std::optional<Call>(std::string_view name)> callNamed;
    /// REF and ALT of the frequency table's site at a marker key, or none where the table has no site.
    /// Leave it empty without a table, and whenever the table is not of the build of the file's positions.
    std::function<std::optional<std::pair<std::uint8_t, std::uint8_t>>(std::uint64_t key)> siteAlleles;
};

class GWASCatalogStore {
public:
    /// A table must yield more associations than this to be installed (the catalogue has hundreds of
    /// thousands); an extract with fewer lines is damaged.
    static constexpr std::size_t minimumAssociations = 1000;
    /// Idle time-out of the ZIP download.
    static constexpr std::chrono::seconds downloadTimeout{600};
    /// Largest ZIP downloaded, table text read from one archive, and extract read (and so written), in
    /// bytes. The published archive is some 60 MB, its table a few hundred, the extract about 100.
    static constexpr std::int64_t maximumArchiveBytes = std::int64_t(2) << 30;
    static constexpr std::int64_t maximumTableBytes = std::int64_t(16) << 30;
    static constexpr std::int64_t maximumExtractBytes = std::int64_t(512) << 20;

    /// Gathers the kept lines of one table, fed line by line: rows before the header (a preamble) are
    /// skipped, the first complete header fixes the columns, and every later row that parses as an
    /// association is kept as its stored line.
    struct Collector {
        /// The most bytes the kept lines may take as an extract: what findings() reads.
        std::int64_t largestExtract = maximumExtractBytes;
        std::optional<GWASAssociation::Columns> columns;
        /// The extract: the kept lines, each ended by a line feed but the last; held in one piece, as a
        /// line apiece would cost more than the lines themselves.
        QByteArray kept;
        std::size_t keptLines = 0;

        /// Throws the error of ReferenceDownload::requireReadable once the kept lines pass largestExtract.
        void add(std::string_view line);

        /// How much of a table is read before its extract is foretold from it.
        std::int64_t foretellAfter = std::int64_t(16) << 20;
        /// Refuses a table whose extract would clearly pass largestExtract before it is read through: once
        /// foretellAfter of its whole bytes are read, the lines kept from them, scaled to the whole, stand for
        /// its share of the extract; keptBefore is what earlier tables kept. Only an extract a quarter above
        /// the bound is refused so, as the rows of a catalogue are alike from first to last; a table that
        /// lies about its size still meets the bound in add(). Throws the error of
        /// ReferenceDownload::requireReadable.
        void foretell(std::int64_t read, std::int64_t whole, std::int64_t keptBefore = 0) const;

    private:
        std::vector<std::string_view> m_cells;
    };

    static GWASCatalogStore& shared();

    /// The ebi.ac.uk FTP site + "/pub/databases/gwas/releases/latest/gwas-catalog-associations-full.zip".
    static QUrl downloadURL();
    /// "gwas-catalog.tsv" in the support folder; creates the folder when it is missing (a failure is
    /// ignored: the later read or write reports it).
    static std::filesystem::path fileURL();

    bool isInstalled() const;

    /// Downloads the ZIP beside the extract and installs it. Throws FileStreamingError::invalidFormat
    /// "Download failed." for an HTTP error, a short body or a web page, installZip()'s errors, and the
    /// transfer's own errors and cancellation unchanged. progress runs from 0 to 1 over the transfer.
    void download(const ProgressFn& progress = {});

    /// Installs a chosen file: a ZIP (by the extension "zip", any case) through installZip(), anything
    /// else as the unpacked table, which must be UTF-8 text. The file itself is left as it is.
    void importFile(const std::filesystem::path& file, std::int64_t largestExtract = maximumExtractBytes);

    /// Reads every file entry of the archive as table text, in directory order, and installs the kept
    /// lines. Throws invalidFormat "No valid ZIP file." for a file that is no ZIP archive and "The GWAS
    /// Catalog archive is damaged." for a damaged or encrypted entry; install's errors.
    void installZip(const std::filesystem::path& zip, std::int64_t largestExtract = maximumExtractBytes);

    /// Writes the collector's lines as the extract. Throws invalidFormat "No valid GWAS Catalog
    /// associations file." without a header or with at most minimumAssociations lines, the error of an
    /// extract above the collector's largestExtract, or the write error.
    void install(const Collector& collector);

    /// Deletes the extract; a missing file or a failure is ignored.
    void remove();

    /// The findings of one person against the installed extract. Throws fileNotFound without an extract,
    /// the read error, and invalidFormat "The GWAS Catalog extract is damaged." for an extract of fewer
    /// lines than an install writes.
    std::vector<GWASFinding> findings(const GWASMatchInput& input) const;

    /// The findings in the text of an extract: every line whose rs number the person was called at and
    /// whose risk allele the genotype holds, once or twice, with no strand complement. A homozygous call
    /// at a site whose alleles are A/T or C/G in the frequency table is left out: on such a site a call on
    /// the other strand reads the same and may be the reference allele. Sorted by lower-cased trait, then
    /// ascending p-value; ties keep the extract's order. Each finding gets a new id.
    static std::vector<GWASFinding> findings(std::string_view extract, const GWASMatchInput& input);

private:
    GWASCatalogStore() = default;

    std::mutex m_installing; ///< held by installs and removals
};

} // namespace sorvid
