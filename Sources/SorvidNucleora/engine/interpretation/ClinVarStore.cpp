#include "engine/interpretation/ClinVarStore.h"

#include "engine/coordinates/GzipLineSplitter.h"
#include "engine/coordinates/ReferenceDownload.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/interpretation/ClinVarCollector.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/MappedFile.h"
#include "platform/files/ReadOnlyFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/http/ReferenceHosts.h"
#include "platform/text/Numbers.h"

#include <QUuid>

#include <optional>
#include <system_error>
#include <vector>

namespace sorvid {

namespace fs = std::filesystem;

namespace {

/// A cancelled job is noticed after at most this many lines, some milliseconds of work.
constexpr std::size_t linesBetweenCancelChecks = std::size_t(1) << 16;
/// Progress is reported when it has grown by this much.
constexpr double progressStep = 0.005;
/// The part of a download's progress given to the transfer.
constexpr double downloadShare = 0.9;

const char* buildName(GenomeBuild build)
{
    return build == GenomeBuild::grch37 ? "GRCh37" : "GRCh38";
}

// The stamp that ties the two files of one install together: the main table's first line is
// mainStampLead and 32 hex digits, the compact table ends in otherStampLead and the same digits (the
// table ignores bytes after its records). Files of earlier versions carry no stamp in either.
constexpr std::string_view mainStampLead = "#sorvid-install ";
constexpr std::string_view otherStampLead = "SNSTAMP1";
constexpr std::size_t stampDigits = 32;
/// The ending of a file written whole beside its table, before the renames that put the pair in place.
constexpr const char* nextEnding = ".next";

/// "clinvar-", the build's name and the ending, in the support folder.
fs::path clinVarFile(GenomeBuild build, std::string_view ending)
{
    std::string name = "clinvar-";
    name += buildName(build);
    name += ending;
    return ReferenceDownload::supportFile(name);
}

fs::path nextURL(const fs::path& table)
{
    fs::path next = table;
    next += nextEnding;
    return next;
}

/// The stamp of a main table's file: empty when it has none; none when the file is missing or unreadable.
std::optional<std::string> mainStamp(const fs::path& file)
{
    ReadOnlyFile input(file);
    if (!input.isOpen())
        return std::nullopt;
    std::string head(mainStampLead.size() + stampDigits + 1, '\0');
    head.resize(input.readAt(0, head.data(), head.size()));
    if (head.size() == mainStampLead.size() + stampDigits + 1 && head.starts_with(mainStampLead) && head.back() == '\n')
        return head.substr(mainStampLead.size(), stampDigits);
    return std::string();
}

/// The stamp of a compact table's file, as mainStamp.
std::optional<std::string> otherStamp(const fs::path& file)
{
    ReadOnlyFile input(file);
    const auto size = input.isOpen() ? input.size() : std::nullopt;
    if (!size)
        return std::nullopt;
    const std::size_t tail = otherStampLead.size() + stampDigits;
    if (*size < tail)
        return std::string();
    std::string end(tail, '\0');
    end.resize(input.readAt(*size - tail, end.data(), tail));
    if (end.size() == tail && end.starts_with(otherStampLead))
        return end.substr(otherStampLead.size());
    return std::string();
}

std::string newStamp()
{
    return QUuid::createUuid().toString(QUuid::Id128).toStdString();
}

FileStreamingError mixedPair()
{
    return FileStreamingError::invalidFormat(
        QStringLiteral("ClinVar table: the two files come from different installs. Please install ClinVar again."));
}

} // namespace

ClinVarStore& ClinVarStore::shared()
{
    static ClinVarStore store;
    return store;
}

QUrl ClinVarStore::downloadURL(GenomeBuild build)
{
    return referenceUrl(ReferenceHost::clinvar,
                        QStringLiteral("/pub/clinvar/vcf_%1/clinvar.vcf.gz").arg(QLatin1String(buildName(build))));
}

fs::path ClinVarStore::fileURL(GenomeBuild build)
{
    return clinVarFile(build, "-v2.tsv");
}

fs::path ClinVarStore::otherURL(GenomeBuild build)
{
    return clinVarFile(build, "-v2-other.bin");
}

fs::path ClinVarStore::legacyURL(GenomeBuild build)
{
    return clinVarFile(build, ".tsv");
}

bool ClinVarStore::isInstalled(GenomeBuild build) const
{
    return ReferenceDownload::isInstalled(fileURL(build)) && ReferenceDownload::isInstalled(otherURL(build));
}

bool ClinVarStore::needsUpdate(GenomeBuild build) const
{
    return !isInstalled(build) && ReferenceDownload::isInstalled(legacyURL(build));
}

template <typename Table, typename Load>
std::shared_ptr<const Table> ClinVarStore::cachedOrRead(GenomeBuild build, std::shared_ptr<const Table> Cached::*slot,
                                                        Load load)
{
    {
        std::lock_guard lock(m_lock);
        if (const auto& table = m_cached[build].*slot)
            return table;
    }
    // The read runs without m_lock, so that a removal never waits for it; a copy read while an install
    // or removal happened is handed out but not cached.
    std::lock_guard reading(m_readLock);
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(m_lock);
        if (const auto& table = m_cached[build].*slot)
            return table;
        generation = m_cached[build].generation;
    }
    std::shared_ptr<const Table> table = load();
    std::lock_guard lock(m_lock);
    if (table && m_cached[build].generation == generation)
        m_cached[build].*slot = table;
    return table;
}

void ClinVarStore::checkPair(GenomeBuild build)
{
    std::lock_guard installing(m_installLock);
    const fs::path main = fileURL(build);
    const fs::path other = otherURL(build);
    // The first install of a build, stopped between its two renames, left its main table complete beside
    // its place: the install is finished now.
    if (!ReferenceDownload::isInstalled(main) && ReferenceDownload::isInstalled(other)) {
        const auto otherStamped = otherStamp(other);
        if (otherStamped && !otherStamped->empty() && mainStamp(nextURL(main)) == otherStamped) {
            replaceFile(nextURL(main), main);
            forget(build);
        }
    }
    if (!isInstalled(build))
        return; // the read that follows says what is missing
    auto mainStamped = mainStamp(main);
    auto otherStamped = otherStamp(other);
    if (!mainStamped || !otherStamped)
        return; // not installed: the read that follows says so
    // An install killed between its two renames, or whose second rename failed, left the second file
    // complete beside its place: the install is finished now. Any other mix is damage.
    if (*mainStamped != *otherStamped) {
        if (otherStamp(nextURL(other)) == mainStamped)
            replaceFile(nextURL(other), other);
        else if (mainStamp(nextURL(main)) == otherStamped)
            replaceFile(nextURL(main), main);
        else
            throw mixedPair();
        forget(build);
        return;
    }
    // What an install killed before its renames left behind is of no use.
    std::error_code ignored;
    fs::remove(nextURL(main), ignored);
    fs::remove(nextURL(other), ignored);
}

std::shared_ptr<const ClinVarMainTable> ClinVarStore::entries(GenomeBuild build)
{
    return cachedOrRead(build, &Cached::main, [&]() -> std::shared_ptr<const ClinVarMainTable> {
        checkPair(build);
        if (!isInstalled(build))
            return nullptr;
        auto text = readWholeFile(fileURL(build), maximumMainTableBytes);
        if (!text)
            return nullptr;
        if (text->startsWith(QByteArray::fromRawData(mainStampLead.data(), qsizetype(mainStampLead.size()))))
            text->remove(0, text->indexOf('\n') + 1);
        auto table = std::make_shared<const ClinVarMainTable>(std::move(*text));
        if (table->size() == 0)
            throw FileStreamingError::invalidFormat(QStringLiteral("ClinVar table: wrong format."));
        return table;
    });
}

std::shared_ptr<const ClinVarOtherTable> ClinVarStore::other(GenomeBuild build)
{
    return cachedOrRead(build, &Cached::other, [&]() -> std::shared_ptr<const ClinVarOtherTable> {
        checkPair(build);
        const auto mapped = MappedFile::open(otherURL(build));
        if (!mapped)
            return nullptr;
        return std::make_shared<const ClinVarOtherTable>(mapped->bytes(), mapped);
    });
}

void ClinVarStore::forget(GenomeBuild build)
{
    std::lock_guard lock(m_lock);
    Cached& cached = m_cached[build];
    cached.main.reset();
    cached.other.reset();
    ++cached.generation;
}

void ClinVarStore::install(const fs::path& file, bool gzip, GenomeBuild build, const ProgressFn& progress,
                           std::int64_t largestMainTable)
{
    if (!ReferenceDownload::isInstalled(file))
        throw FileStreamingError::fileNotFound();
    ReadOnlyFile input(file);
    if (!input.isOpen())
        throw FileStreamingError::cannotOpenFile();
    const double size = double(input.size().value_or(0));

    ClinVarCollector collector(build);
    std::size_t lines = 0;
    GzipLineSplitter splitter(gzip, [&](std::string_view line) {
        collector.addLine(line);
        if (++lines % linesBetweenCancelChecks == 0)
            throwIfCancelled();
    });
    std::vector<char> chunk(chunkBytes);
    std::uint64_t offset = 0;
    double reported = 0;
    while (true) {
        const std::size_t read = input.readAt(offset, chunk.data(), chunk.size());
        if (read == 0)
            break;
        offset += read;
        splitter.feed(std::string_view(chunk.data(), read));
        if (progress && size > 0 && double(offset) / size >= reported + progressStep) {
            reported = double(offset) / size;
            progress(std::min(reported, 1.0));
        }
    }
    splitter.finish();

    if (collector.mainCount() <= fewestMainRecords)
        throw FileStreamingError::invalidFormat(QStringLiteral("No valid ClinVar VCF."));
    throwIfCancelled();

    // Both files are complete on disk, stamped alike, before either takes its place; a reader that finds
    // the first renamed and not the second finishes the install (checkPair).
    const std::string stamp = newStamp();
    QByteArray mainBytes = QByteArray::fromStdString(std::string(mainStampLead) + stamp + '\n');
    mainBytes += collector.mainTable();
    QByteArray otherBytes = collector.otherTable();
    otherBytes += QByteArray::fromStdString(std::string(otherStampLead) + stamp);
    // entries() reads at most maximumMainTableBytes of the main table: a larger one would install and
    // then never load.
    ReferenceDownload::requireReadable(std::int64_t(mainBytes.size()), largestMainTable);
    std::lock_guard installing(m_installLock);
    const fs::path main = fileURL(build);
    const fs::path other = otherURL(build);
    try {
        writeFileAtomically(nextURL(other), otherBytes);
        writeFileAtomically(nextURL(main), mainBytes);
        replaceFile(nextURL(other), other);
    } catch (const Error&) {
        std::error_code ignored;
        fs::remove(nextURL(other), ignored);
        fs::remove(nextURL(main), ignored);
        throw;
    }
    try {
        replaceFile(nextURL(main), main);
    } catch (const Error&) {
        // The compact table is in place and cannot be put back: the new main table stays complete beside
        // its place, stamped alike, and the next read finishes the install as after a kill here
        // (checkPair), so the build reads as the new install, never as a mix or as none.
        forget(build);
        throw;
    }
    std::error_code ignored;
    fs::remove(legacyURL(build), ignored);
    forget(build);
    if (progress)
        progress(1.0);
}

void ClinVarStore::importFile(const fs::path& file, GenomeBuild build, const ProgressFn& progress,
                              std::int64_t largestMainTable)
{
    const std::string extension = lowerAscii(file.extension().string());
    install(file, extension == ".gz", build, progress, largestMainTable);
}

void ClinVarStore::download(GenomeBuild build, const ProgressFn& progress)
{
    // The transfer takes most of the time; the reading of the downloaded file the rest.
    ProgressFn transfer;
    if (progress)
        transfer = [&progress](double fraction) { progress(fraction * downloadShare); };
    ReferenceDownload::install(
        {downloadURL(build), downloadTimeout, ExpectedBody::gzip, maximumDownloadBytes}, transfer, fileURL(build),
        QStringLiteral("Download failed."), [&](const fs::path& downloaded) {
            ProgressFn reading;
            if (progress)
                reading = [&progress](double fraction) { progress(downloadShare + fraction * (1 - downloadShare)); };
            install(downloaded, true, build, reading);
        });
}

void ClinVarStore::remove(GenomeBuild build)
{
    std::lock_guard installing(m_installLock);
    std::error_code ignored;
    fs::remove(fileURL(build), ignored);
    fs::remove(otherURL(build), ignored);
    fs::remove(nextURL(fileURL(build)), ignored);
    fs::remove(nextURL(otherURL(build)), ignored);
    fs::remove(legacyURL(build), ignored);
    forget(build);
}

} // namespace sorvid
