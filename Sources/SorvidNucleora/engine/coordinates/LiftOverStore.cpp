#include "engine/coordinates/LiftOverStore.h"

#include "engine/coordinates/ChromosomeLengths.h"
#include "engine/coordinates/ReferenceDownload.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/ZlibInflate.h"
#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"

namespace sorvid {

namespace fs = std::filesystem;

namespace {

FileStreamingError noChain()
{
    return FileStreamingError::invalidFormat(QStringLiteral("Keine gültige Chain-Datei."));
}

/// A chain fits source unless its chromosome 1 has the length of the other build's chromosome 1.
bool fitsSource(const LiftOverChain& chain, GenomeBuild source)
{
    const auto size = chain.sourceSize("chr1");
    if (!size)
        return true;
    const auto build = ChromosomeLengths::buildOfChromosome1(*size);
    return !build || *build == source;
}

} // namespace

LiftOverStore& LiftOverStore::shared()
{
    static LiftOverStore store;
    return store;
}

fs::path LiftOverStore::fileURL(GenomeBuild source)
{
    return ReferenceDownload::supportFile(source == GenomeBuild::grch37 ? "hg19ToHg38.over.chain.gz"
                                                                        : "hg38ToHg19.over.chain.gz");
}

std::pair<QByteArray, std::shared_ptr<const LiftOverChain>> LiftOverStore::readChecked(GenomeBuild source,
                                                                                       const fs::path& path)
{
    auto bytes = readWholeFile(path, maximumFileBytes);
    if (!bytes)
        throw FileStreamingError::fileNotFound();
    QByteArray text;
    try {
        text = ZlibInflate::inflate(*bytes, true, maximumTextBytes);
    } catch (const FileStreamingError&) {
        text = *bytes; // a plain-text chain file
    }
    auto chain = std::make_shared<const LiftOverChain>(
        LiftOverChain::parse(std::string_view(text.constData(), std::size_t(text.size()))));
    if (chain->isEmpty() || !fitsSource(*chain, source))
        throw noChain();
    return {std::move(*bytes), std::move(chain)};
}

std::shared_ptr<const LiftOverChain> LiftOverStore::chain(GenomeBuild source)
{
    std::lock_guard lock(m_lock);
    if (const auto it = m_cache.find(source); it != m_cache.end())
        return it->second;
    try {
        auto [bytes, parsed] = readChecked(source, fileURL(source));
        m_cache[source] = parsed;
        return parsed;
    } catch (const Error&) {
        return nullptr;
    }
}

std::optional<LiftedCoordinate> LiftOverStore::lift(const QString& chromosome, std::int64_t position,
                                                    GenomeBuild source)
{
    if (!isInstalled(source))
        return std::nullopt;
    const auto parsed = chain(source);
    if (!parsed)
        return std::nullopt;
    return parsed->lift(chromosome, position);
}

bool LiftOverStore::isInstalled(GenomeBuild source) const
{
    return ReferenceDownload::isInstalled(fileURL(source));
}

void LiftOverStore::install(GenomeBuild source, const fs::path& path)
{
    const auto [bytes, parsed] = readChecked(source, path);
    writeFileAtomically(fileURL(source), bytes);
    std::lock_guard lock(m_lock);
    m_cache.erase(source);
}

void LiftOverStore::download(GenomeBuild source, const ProgressFn& progress)
{
    ReferenceDownload::install({GenomeBuilds::chainURL(source), downloadTimeout, ExpectedBody::gzip, maximumFileBytes},
                               progress, fileURL(source), QStringLiteral("Download fehlgeschlagen."),
                               [&](const fs::path& downloaded) { install(source, downloaded); });
}

void LiftOverStore::remove(GenomeBuild source)
{
    std::error_code ec;
    fs::remove(fileURL(source), ec);
    std::lock_guard lock(m_lock);
    m_cache.erase(source);
}

} // namespace sorvid
