#include "engine/haplogroups/YSNPPositionStore.h"

#include "engine/coordinates/GzipLineSplitter.h"
#include "engine/coordinates/ReferenceDownload.h"
#include "engine/foundation/ByteText.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/http/ReferenceHosts.h"

#include <limits>
#include <optional>
#include <system_error>

namespace sorvid {

namespace fs = std::filesystem;

namespace {

const char* const installedFileName = "ybrowse_snps_hg19.vcf.gz";
const char* const publishedPath = "/gbrowse2/gff/snps_hg19.vcf.gz";

/// A cancelled job is noticed after at most this many lines, some milliseconds of work.
constexpr std::size_t linesBetweenCancelChecks = std::size_t(1) << 16;
/// The inflater is fed in pieces of this size, so that its output is split into lines as it comes.
constexpr std::size_t inflatePiece = std::size_t(1) << 20;

FileStreamingError noList()
{
    return FileStreamingError::invalidFormat(QStringLiteral("Keine gültige YBrowse-SNP-Datei."));
}

FileStreamingError textTooLarge()
{
    return FileStreamingError::invalidFormat(QStringLiteral("zlib-Ausgabe zu groß."));
}

/// Counts the lines handed to a builder: polls the job's cancellation and, for inflated text, stops a
/// text that grows beyond its limit.
class LineBudget {
public:
    explicit LineBudget(std::int64_t maximumBytes)
        : m_maximumBytes(maximumBytes)
    {
    }
    void note(std::string_view line)
    {
        m_bytes += std::int64_t(line.size()) + 1;
        if (m_bytes > m_maximumBytes) {
            m_exceeded = true;
            throw textTooLarge();
        }
        if (++m_lines % linesBetweenCancelChecks == 0)
            throwIfCancelled();
    }
    bool exceeded() const { return m_exceeded; }

private:
    std::int64_t m_maximumBytes;
    std::int64_t m_bytes = 0;
    std::size_t m_lines = 0;
    bool m_exceeded = false;
};

/// The table of gzip bytes, or nullopt when they do not inflate (they are then read as plain text).
std::optional<YSNPPositionTable> parseGzip(std::string_view bytes, std::int64_t maximumText, std::size_t largestKept)
{
    YSNPPositionTable::Builder builder(largestKept);
    LineBudget budget(maximumText);
    try {
        GzipLineSplitter splitter(true, [&](std::string_view line) {
            budget.note(line);
            builder.addLine(line);
        });
        for (std::size_t at = 0; at < bytes.size(); at += inflatePiece)
            splitter.feed(bytes.substr(at, inflatePiece));
        splitter.finish();
    } catch (const FileStreamingError&) {
        if (budget.exceeded() || builder.refused())
            throw;
        return std::nullopt;
    }
    return builder.build();
}

/// Plain bytes are bounded by the file's own size.
YSNPPositionTable parsePlain(std::string_view bytes, std::size_t largestKept)
{
    YSNPPositionTable::Builder builder(largestKept);
    LineBudget budget(std::numeric_limits<std::int64_t>::max());
    std::string_view line;
    while (bytetext::takeLine(bytes, line)) {
        budget.note(line);
        builder.addLine(line);
    }
    return builder.build();
}

} // namespace

YSNPPositionStore& YSNPPositionStore::shared()
{
    static YSNPPositionStore store;
    return store;
}

fs::path YSNPPositionStore::fileURL()
{
    return ReferenceDownload::supportFile(installedFileName);
}

QUrl YSNPPositionStore::downloadURL()
{
    return referenceUrl(ReferenceHost::ybrowse, QString::fromLatin1(publishedPath));
}

bool YSNPPositionStore::isInstalled() const
{
    return ReferenceDownload::isInstalled(fileURL());
}

YSNPPositionTable YSNPPositionStore::decode(const QByteArray& bytes, std::int64_t maximumText, std::size_t largestKept)
{
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    std::optional<YSNPPositionTable> table;
    if (view.starts_with("\x1F\x8B"))
        table = parseGzip(view, maximumText, largestKept);
    if (!table)
        table = parsePlain(view, largestKept);
    if (table->size() <= fewestPositions)
        throw noList();
    return std::move(*table);
}

std::shared_ptr<const YSNPPositionTable> YSNPPositionStore::table()
{
    {
        std::lock_guard lock(m_lock);
        if (m_cached)
            return m_cached;
    }
    // One reader decodes at a time, and a caller that waited finds its copy cached. The decode runs
    // without m_lock, so that a removal on the main thread never waits for it.
    std::lock_guard reading(m_readLock);
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(m_lock);
        if (m_cached)
            return m_cached;
        generation = m_generation;
    }
    const auto bytes = readWholeFile(fileURL(), maximumFileBytes);
    if (!bytes)
        return nullptr;
    auto table = std::make_shared<const YSNPPositionTable>(decode(*bytes));
    std::lock_guard lock(m_lock);
    // A list installed or removed meanwhile is not covered over by the copy read before it.
    if (m_generation == generation)
        m_cached = table;
    return table;
}

void YSNPPositionStore::install(const fs::path& file)
{
    std::lock_guard installing(m_installLock);
    const auto bytes = readWholeFile(file, maximumFileBytes);
    if (!bytes)
        throw FileStreamingError::fileNotFound();
    auto table = std::make_shared<const YSNPPositionTable>(decode(*bytes));
    // A removal or a newer install asked for while this one decoded wins.
    throwIfCancelled();
    // The bytes as read, not the inflated text: the installed file is the published one.
    writeFileAtomically(fileURL(), *bytes);
    std::lock_guard lock(m_lock);
    m_cached = std::move(table);
    ++m_generation;
}

void YSNPPositionStore::download(const ProgressFn& progress)
{
    // The transfer runs without either lock, so that reads and removals are not held up by the network.
    ReferenceDownload::install({downloadURL(), downloadTimeout, ExpectedBody::table, maximumFileBytes}, progress,
                               fileURL(), QStringLiteral("Download fehlgeschlagen."),
                               [this](const fs::path& downloaded) { install(downloaded); });
}

void YSNPPositionStore::remove()
{
    std::lock_guard installing(m_installLock);
    std::error_code ignored;
    fs::remove(fileURL(), ignored);
    std::lock_guard lock(m_lock);
    m_cached.reset();
    ++m_generation;
}

} // namespace sorvid
