#include "engine/interpretation/GWASCatalogStore.h"

#include "engine/coordinates/GzipLineSplitter.h"
#include "engine/coordinates/ReferenceDownload.h"
#include "engine/foundation/ArchiveExtractor.h"
#include "engine/foundation/ArchiveSteps.h"
#include "engine/foundation/ByteText.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/interpretation/StrandAmbiguity.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/ReadOnlyFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/http/ReferenceHosts.h"
#include "platform/text/Numbers.h"
#include "platform/zip/ZipReader.h"

#include <algorithm>

namespace sorvid {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t chunkBytes = std::size_t(1) << 20;

/// How far above its bound a foretold extract must lie to be refused before the table is read through.
constexpr double foretoldMargin = 1.25;

FileStreamingError noTable()
{
    return FileStreamingError::invalidFormat(QStringLiteral("No valid GWAS Catalog associations file."));
}

FileStreamingError tooLarge()
{
    return FileStreamingError::invalidFormat(QStringLiteral("The GWAS Catalog table is too large."));
}

QString genotypeText(std::uint16_t code)
{
    const char text[3] = {char(code >> 8), '/', char(code & 0xff)};
    return QString::fromLatin1(text, 3);
}

} // namespace

void GWASCatalogStore::Collector::add(std::string_view line)
{
    if (!columns && line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    m_cells.clear();
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            m_cells.push_back(line.substr(start));
            break;
        }
        m_cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    if (!columns) {
        // A row that is not a complete header (a preamble) changes nothing; the next is tried instead.
        columns = GWASAssociation::Columns::fromHeader(m_cells);
        return;
    }
    if (const auto association = GWASAssociation::parse(m_cells, *columns)) {
        const std::string row = association->tsv();
        const qsizetype separator = keptLines > 0 ? 1 : 0;
        ReferenceDownload::requireReadable(std::int64_t(kept.size() + separator) + std::int64_t(row.size()),
                                           largestExtract);
        if (separator)
            kept.append('\n');
        kept.append(row.data(), qsizetype(row.size()));
        ++keptLines;
    }
}

void GWASCatalogStore::Collector::foretell(std::int64_t read, std::int64_t whole, std::int64_t keptBefore) const
{
    if (read < foretellAfter || whole <= read)
        return;
    const double share = double(std::int64_t(kept.size()) - keptBefore) / double(read) * double(whole);
    const double extract = double(keptBefore) + share;
    if (extract > double(largestExtract) * foretoldMargin)
        ReferenceDownload::requireReadable(std::int64_t(extract), largestExtract);
}

GWASCatalogStore& GWASCatalogStore::shared()
{
    static GWASCatalogStore store;
    return store;
}

QUrl GWASCatalogStore::downloadURL()
{
    return referenceUrl(ReferenceHost::gwasCatalog,
                        QStringLiteral("/pub/databases/gwas/releases/latest/gwas-catalog-associations-full.zip"));
}

fs::path GWASCatalogStore::fileURL()
{
    return ReferenceDownload::supportFile("gwas-catalog.tsv");
}

bool GWASCatalogStore::isInstalled() const
{
    return ReferenceDownload::isInstalled(fileURL());
}

void GWASCatalogStore::download(const ProgressFn& progress)
{
    ReferenceDownload::install({downloadURL(), downloadTimeout, ExpectedBody::zip, maximumArchiveBytes}, progress,
                               fileURL(), QStringLiteral("Download failed."),
                               [this](const fs::path& downloaded) { installZip(downloaded); });
}

void GWASCatalogStore::installZip(const fs::path& zip, std::int64_t largestExtract)
{
    std::optional<ZipReader> reader;
    try {
        reader.emplace(zip);
    } catch (const Error&) {
        throw FileStreamingError::invalidFormat(QStringLiteral("No valid ZIP file."));
    }
    const auto damaged = [] {
        return FileStreamingError::invalidFormat(QStringLiteral("The GWAS Catalog archive is damaged."));
    };
    // What the directory announces is checked before any entry is inflated: a table past its bound, a
    // directory of endless entries or one that unpacks to more than a hundred times its size is refused
    // at once.
    const ArchiveExtractor::Limits limits;
    std::error_code sizeError;
    const auto archiveBytes = std::int64_t(fs::file_size(zip, sizeError));
    try {
        ZipReader directory(zip);
        std::int64_t announced = 0;
        std::int64_t entries = 0;
        while (const std::optional<ZipEntry> entry = directory.nextEntry()) {
            if (++entries > limits.largestEntries)
                throw ArchiveExtractor::Failure::tooManyEntries(limits.largestEntries);
            if (entry->type == ZipEntry::Type::file && entry->announcedSize)
                announced += std::max<std::int64_t>(*entry->announcedSize, 0);
            if (announced > maximumTableBytes)
                throw tooLarge();
        }
        if (!sizeError && limits.inflatesTooFar(announced, archiveBytes))
            throw ArchiveExtractor::Failure::inflatesTooFar(limits.largestRatio);
    } catch (const ArchiveExtractor::Failure&) {
        throw;
    } catch (const FileStreamingError&) {
        throw;
    } catch (const Error&) {
        throw damaged();
    }
    Collector collector;
    collector.largestExtract = largestExtract;
    std::vector<char> buffer(chunkBytes);
    std::int64_t total = 0;
    for (;;) {
        std::optional<ZipEntry> entry;
        try {
            entry = reader->nextEntry();
        } catch (const Error&) {
            throw damaged();
        }
        if (!entry)
            break;
        if (entry->type != ZipEntry::Type::file)
            continue;
        // Each entry is split on its own, so that a last line without line feed never runs into the
        // first line of the next entry.
        GzipLineSplitter splitter(false, [&collector](std::string_view line) { collector.add(line); });
        const auto keptBefore = std::int64_t(collector.kept.size());
        std::int64_t entryRead = 0;
        for (;;) {
            throwIfCancelled();
            std::size_t n = 0;
            try {
                n = reader->read(buffer.data(), buffer.size());
            } catch (const Error&) {
                // A damaged or encrypted entry fails the install rather than leaving associations out.
                throw damaged();
            }
            if (n == 0)
                break;
            total += std::int64_t(n);
            entryRead += std::int64_t(n);
            if (total > maximumTableBytes)
                throw tooLarge();
            // The bytes really inflated count too: the sizes of the directory are only claims.
            if (!sizeError && limits.inflatesTooFar(total, archiveBytes))
                throw ArchiveExtractor::Failure::inflatesTooFar(limits.largestRatio);
            splitter.feed(std::string_view(buffer.data(), n));
            if (entry->announcedSize)
                collector.foretell(entryRead, *entry->announcedSize, keptBefore);
        }
        splitter.finish();
    }
    install(collector);
}

void GWASCatalogStore::importFile(const fs::path& file, std::int64_t largestExtract)
{
    if (lowerAscii(file.extension().string()) == ".zip") {
        installZip(file, largestExtract);
        return;
    }
    ReadOnlyFile input(file);
    if (!input.isOpen())
        throw FileStreamingError::cannotOpenFile();
    Collector collector;
    collector.largestExtract = largestExtract;
    std::error_code sizeError;
    const auto whole = std::int64_t(fs::file_size(file, sizeError));
    GzipLineSplitter splitter(false, [&collector](std::string_view line) {
        if (!bytetext::isUtf8(line))
            throw FileStreamingError::invalidFormat(QStringLiteral("The GWAS Catalog table is not UTF-8 text."));
        collector.add(line);
    });
    std::vector<char> buffer(chunkBytes);
    std::uint64_t offset = 0;
    while (const std::size_t n = input.readAt(offset, buffer.data(), buffer.size())) {
        throwIfCancelled();
        offset += n;
        if (offset > std::uint64_t(maximumTableBytes))
            throw tooLarge();
        splitter.feed(std::string_view(buffer.data(), n));
        if (!sizeError)
            collector.foretell(std::int64_t(offset), whole);
    }
    splitter.finish();
    install(collector);
}

void GWASCatalogStore::install(const Collector& collector)
{
    if (!collector.columns || collector.keptLines <= minimumAssociations)
        throw noTable();
    ReferenceDownload::requireReadable(std::int64_t(collector.kept.size()), collector.largestExtract);
    std::lock_guard installing(m_installing);
    writeFileAtomically(fileURL(), collector.kept);
}

void GWASCatalogStore::remove()
{
    std::lock_guard installing(m_installing);
    std::error_code ignored;
    fs::remove(fileURL(), ignored);
}

std::vector<GWASFinding> GWASCatalogStore::findings(const GWASMatchInput& input) const
{
    const auto bytes = readWholeFile(fileURL(), maximumExtractBytes);
    if (!bytes)
        throw FileStreamingError::fileNotFound();
    const std::string_view extract(bytes->constData(), std::size_t(bytes->size()));
    // An install writes more than minimumAssociations lines; fewer means the file was cut or replaced,
    // and matching it would report "no findings" for what is really a missing catalogue.
    if (std::size_t(std::count(extract.begin(), extract.end(), '\n')) < minimumAssociations)
        throw FileStreamingError::invalidFormat(QStringLiteral("The GWAS Catalog extract is damaged."));
    return findings(extract, input);
}

std::vector<GWASFinding> GWASCatalogStore::findings(std::string_view extract, const GWASMatchInput& input)
{
    std::vector<GWASFinding> found;
    if (!input.callNamed)
        return found;
    for (std::size_t start = 0; start < extract.size();) {
        std::size_t end = extract.find('\n', start);
        if (end == std::string_view::npos)
            end = extract.size();
        const std::string_view line = extract.substr(start, end - start);
        start = end + 1;
        const std::size_t tab = line.find('\t');
        if (line.empty() || tab == std::string_view::npos)
            continue;
        // One lookup of the rs number before anything of the line is parsed.
        const auto call = input.callNamed(line.substr(0, tab));
        if (!call)
            continue;
        auto association = GWASAssociation::fromTsv(line);
        if (!association)
            continue;
        const std::uint8_t high = std::uint8_t(call->code >> 8);
        const std::uint8_t low = std::uint8_t(call->code & 0xff);
        const int copies = int(high == association->riskAllele) + int(low == association->riskAllele);
        if (copies == 0)
            continue;
        if (copies == 2 && input.siteAlleles) {
            const auto site = input.siteAlleles(call->key);
            if (site && isStrandAmbiguous(site->first, site->second))
                continue;
        }
        found.push_back({QUuid::createUuid(), std::move(*association), genotypeText(call->code), copies});
    }
    std::vector<std::pair<QString, std::size_t>> order;
    order.reserve(found.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        order.emplace_back(found[i].trait().toLower(), i);
    std::stable_sort(order.begin(), order.end(), [&found](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return found[a.second].pValue() < found[b.second].pValue();
    });
    std::vector<GWASFinding> sorted;
    sorted.reserve(found.size());
    for (const auto& entry : order)
        sorted.push_back(std::move(found[entry.second]));
    return sorted;
}

} // namespace sorvid
