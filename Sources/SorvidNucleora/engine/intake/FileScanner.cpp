#include "engine/intake/FileScanner.h"

#include "engine/content/FailureText.h"
#include "engine/foundation/ArchiveExtractor.h"
#include "engine/foundation/CSVGenotypeParser.h"
#include "engine/foundation/ContentReaders.h"
#include "engine/foundation/YSTRHeader.h"
#include "engine/intake/ProvenanceDetector.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"
#include "platform/text/TextUtil.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <system_error>

namespace sorvid::FileScanner {

namespace fs = std::filesystem;

namespace {

// How much of a file the kind rules look at, in bytes from the start.
constexpr std::int64_t textSniffBytes = 16384;
constexpr std::int64_t fastaSniffBytes = 4096;

// A FASTA file of about the size of one mitochondrial genome (16,569 bases plus header and line breaks)
// is taken to be one, in bytes.
constexpr std::int64_t mitochondrialMinimumBytes = 16000;
constexpr std::int64_t mitochondrialMaximumBytes = 18500;

// Folders that are packages for people (an application bundle, a library): listed as one thing, never
// entered.
constexpr std::array<std::string_view, 11> packageExtensions{
    "app", "bundle", "framework", "plugin", "kext", "pkg", "mpkg", "xpc", "appex", "rtfd", "photoslibrary"};

const QString separatorDot = QStringLiteral(" \u00B7 ");
// The detail of an archive listed by itself, before the extractor's reason.
const QString archiveDetailPrefix = QStringLiteral("ZIP/GZ \u00B7 ");
const QString archiveSeparator = QStringLiteral(" \u203A ");

bool containsAny(const QString& text, std::initializer_list<const char*> needles)
{
    for (const char* needle : needles)
        if (text.contains(QLatin1String(needle)))
            return true;
    return false;
}

bool isPackage(const fs::path& directory)
{
    const std::string ext = lowerExtension(directory);
    return std::find(packageExtensions.begin(), packageExtensions.end(), ext) != packageExtensions.end();
}

bool isHidden(const fs::path& entry)
{
    const std::string name = entry.filename().string();
    return !name.empty() && name.front() == '.';
}

QString fileName(const fs::path& path)
{
    return toQString(path.filename());
}

// Every line-break character of Unicode ends a line; empty lines are dropped.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const char16_t c = end ? u'\n' : text[i].unicode();
        if (c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == 0x85 || c == 0x2028 || c == 0x2029) {
            if (i > start)
                lines.push_back(text.mid(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

DNAFileKind sniffTextKind(const fs::path& file, const QString& product)
{
    if (containsAny(product, {"big y", "y-str", "y-snp"}))
        return DNAFileKind::yDNA;
    if (containsAny(product, {"autosomal", "family finder"}))
        return DNAFileKind::autosomal;
    const std::optional<QString> text = ProvenanceDetector::prefixText(file, textSniffBytes);
    if (!text)
        return DNAFileKind::unknown;
    std::optional<QString> header;
    for (const QString& line : splitLines(*text)) {
        if (auto candidate = CSVGenotypeParser::headerCandidate(line)) {
            header = candidate->toLower();
            break;
        }
    }
    if (!header)
        return DNAFileKind::unknown;
    if (YSTRParser::looksLikeSTRHeader(*header))
        return DNAFileKind::yDNA;
    if (header->startsWith(QLatin1String("snp name")) && header->contains(QLatin1String("test result")))
        return DNAFileKind::yDNA;
    if (containsAny(*header, {"haplogroup", "on_haplotree", "ancestral"}))
        return DNAFileKind::yDNA;
    if (header->contains(QLatin1String("rsid")) && containsAny(*header, {"chrom", "result", "allele"}))
        return DNAFileKind::autosomal;
    return DNAFileKind::unknown;
}

DNAFileKind sniffFastaKind(const fs::path& file, const QString& product)
{
    if (product.contains(QLatin1String("mt")))
        return DNAFileKind::mitochondrial;
    if (const auto text = ProvenanceDetector::prefixText(file, fastaSniffBytes))
        if (containsAny(text->toLower(), {"mito", "chrm", "rcrs", "rsrs", "hvr1", "hvr2", "mtdna"}))
            return DNAFileKind::mitochondrial;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec)
        return DNAFileKind::sequence;
    if (size >= std::uintmax_t(mitochondrialMinimumBytes) && size <= std::uintmax_t(mitochondrialMaximumBytes))
        return DNAFileKind::mitochondrial;
    return DNAFileKind::sequence;
}

DNAFileKind sniffKind(const fs::path& file, const std::string& ext, const FileProvenance& provenance)
{
    const QString product = provenance.product.value_or(QString()).toLower();
    if (ext == "csv" || ext == "tsv" || ext == "txt")
        return sniffTextKind(file, product);
    if (ext == "fasta" || ext == "fa" || ext == "fas" || ext == "fna")
        return sniffFastaKind(file, product);
    if (ext == "vcf" || ext == "bam" || ext == "bai")
        return product.contains(QLatin1String("big y")) ? DNAFileKind::yDNA : DNAFileKind::sequence;
    if (ext == "bed")
        return DNAFileKind::regions;
    return DNAFileKind::unknown;
}

// Entries of one name (in any case) and one size may be the same file twice.
void markDuplicates(std::vector<DNAFileSummary>& files)
{
    std::map<QString, int> counts;
    auto key = [](const DNAFileSummary& s) { return s.name.toLower() + QLatin1Char('#') + QString::number(s.size); };
    for (const DNAFileSummary& s : files)
        ++counts[key(s)];
    for (DNAFileSummary& s : files)
        if (counts[key(s)] > 1)
            s.isPossibleDuplicate = true;
}

void sortByOwnerThenName(std::vector<DNAFileSummary>& files)
{
    std::stable_sort(files.begin(), files.end(), [](const DNAFileSummary& a, const DNAFileSummary& b) {
        if (a.owner == b.owner)
            return naturalLess(a.name, b.name);
        return naturalLess(a.owner, b.owner);
    });
}

// In UTC straight from the file system: converting through local time would touch the time-zone state
// that other threads read.
std::optional<QDateTime> modificationDate(const fs::path& file)
{
    std::error_code ec;
    const fs::file_time_type time = fs::last_write_time(file, ec);
    if (ec)
        return std::nullopt;
    const auto since = std::chrono::file_clock::to_sys(time).time_since_epoch();
    return QDateTime::fromMSecsSinceEpoch(std::chrono::duration_cast<std::chrono::milliseconds>(since).count(),
                                          Qt::UTC);
}

// Size in bytes of a regular file (links followed); nullopt for anything else.
std::optional<std::int64_t> regularFileSize(const fs::path& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(fs::status(file, ec)))
        return std::nullopt;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec)
        return std::nullopt;
    return std::int64_t(size);
}

// Standardised, with links resolved as far as the path exists.
std::vector<fs::path> components(const fs::path& path)
{
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec)
        resolved = path.lexically_normal();
    std::vector<fs::path> parts;
    for (const fs::path& part : resolved)
        if (!part.empty() && part != "/" && part != ".")
            parts.push_back(part);
    return parts;
}

} // namespace

QStringList relativeFolders(const fs::path& file, const std::optional<fs::path>& root)
{
    const fs::path parent = file.parent_path();
    const QStringList parentName{fileName(parent)};
    if (!root)
        return parentName;
    const std::vector<fs::path> parentParts = components(parent);
    const std::vector<fs::path> rootParts = components(*root);
    if (parentParts.size() < rootParts.size() || !std::equal(rootParts.begin(), rootParts.end(), parentParts.begin()))
        return parentName;
    QStringList folders;
    for (std::size_t i = rootParts.size(); i < parentParts.size(); ++i)
        folders.push_back(toQString(parentParts[i]));
    if (!folders.isEmpty())
        return folders;
    const QString rootName = rootParts.empty() ? QString() : toQString(rootParts.back());
    if (rootName.toLower() == QLatin1String("data"))
        return {};
    return {rootName};
}

std::optional<QString> archiveReason(const DNAFileSummary& file, AppLanguage language)
{
    if (file.archiveURL != file.url || !file.detail.startsWith(archiveDetailPrefix))
        return std::nullopt;
    return localizedFailure(file.detail.mid(archiveDetailPrefix.size()), language);
}

QString localizedDetail(const DNAFileSummary& file, AppLanguage language)
{
    if (const std::optional<QString> reason = archiveReason(file, language))
        return archiveDetailPrefix + *reason;
    return file.detail;
}

TextKeys textKeys(DNAFileKind kind)
{
    switch (kind) {
    case DNAFileKind::autosomal: return {QStringLiteral("autosomal.explain"), QStringLiteral("warning.autosomal")};
    case DNAFileKind::mitochondrial:
        return {QStringLiteral("mitochondrial.explain"), QStringLiteral("warning.mitochondrial")};
    case DNAFileKind::yDNA: return {QStringLiteral("yDNA.explain"), QStringLiteral("warning.yDNA")};
    case DNAFileKind::regions: return {QStringLiteral("regions.explain"), std::nullopt};
    case DNAFileKind::sequence: return {QStringLiteral("sequence.explain"), std::nullopt};
    case DNAFileKind::unknown: return {QStringLiteral("unknown.explain"), std::nullopt};
    }
    return {QStringLiteral("unknown.explain"), std::nullopt};
}

std::optional<DNAFileSummary> summary(const fs::path& file, const std::optional<fs::path>& root,
                                      const QStringList& siblingNames)
{
    const std::optional<std::int64_t> size = regularFileSize(file);
    if (!size)
        return std::nullopt;
    const std::string ext = lowerExtension(file);
    if (!isSupportedExtension(ext))
        return std::nullopt;

    DNAFileSummary s;
    s.id = file;
    s.url = file;
    s.name = fileName(file);
    s.size = *size;
    s.modifiedAt = modificationDate(file);
    s.provenance = ProvenanceDetector::detect(file, siblingNames);
    s.kind = sniffKind(file, ext, s.provenance);
    const TextKeys keys = textKeys(s.kind);
    s.explanationKey = keys.explanation;
    s.warningKey = keys.warning;
    s.seemsCutOff = seemsCutOff(file);
    QString extension = toQString(file.extension());
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    s.detail = extension.toUpper();
    if (s.provenance.product)
        s.detail += separatorDot + *s.provenance.product;
    const QStringList folders = relativeFolders(file, root);
    s.owner = folders.isEmpty() ? QString() : folders.front();
    s.relativeFolder = folders.join(QLatin1Char('/'));
    return s;
}

bool listsAsArchive(const fs::path& file)
{
    return ArchiveExtractor::isArchive(file) || ArchiveExtractor::unreadablePacking(file).has_value();
}

std::vector<DNAFileSummary> archiveSummaries(const fs::path& archive, const std::optional<fs::path>& root,
                                             ArchiveExtractor::UnpackBudget* budget)
{
    const QStringList folders = relativeFolders(archive, root);
    const QString owner = folders.isEmpty() ? QString() : folders.front();
    const QString relativeFolder = folders.join(QLatin1Char('/'));
    const QString archiveName = fileName(archive);

    // The archive itself as one entry, with why nothing of it is listed.
    const auto reasonEntry = [&](const QString& reason, const QString& explanationKey) {
        DNAFileSummary s;
        s.id = archive;
        s.url = archive;
        s.name = archiveName;
        s.kind = DNAFileKind::unknown;
        s.size = regularFileSize(archive).value_or(0);
        s.modifiedAt = modificationDate(archive);
        s.detail = archiveDetailPrefix + reason;
        s.explanationKey = explanationKey;
        s.owner = owner;
        s.relativeFolder = relativeFolder;
        s.archiveURL = archive;
        return std::vector<DNAFileSummary>{std::move(s)};
    };

    if (const std::optional<QString> reason = ArchiveExtractor::unreadablePacking(archive))
        return reasonEntry(*reason, QStringLiteral("archive.nothingReadable"));

    std::vector<fs::path> unpacked;
    std::optional<QString> failure;
    try {
        unpacked = ArchiveExtractor::extract(archive, budget);
    } catch (const Error& e) {
        failure = e.description();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure)
        return reasonEntry(*failure, QStringLiteral("archive.failed"));

    QStringList siblings;
    for (const fs::path& file : unpacked)
        siblings.push_back(fileName(file));
    std::vector<DNAFileSummary> result;
    for (const fs::path& file : unpacked) {
        std::optional<DNAFileSummary> s = summary(file, std::nullopt, siblings);
        if (!s)
            continue;
        s->archiveURL = archive;
        s->name = archiveName + archiveSeparator + fileName(file);
        s->owner = owner;
        s->relativeFolder = relativeFolder;
        result.push_back(std::move(*s));
    }
    if (result.empty())
        if (const std::optional<QString> reason = ArchiveExtractor::nothingReadable(archive))
            return reasonEntry(*reason, QStringLiteral("archive.nothingReadable"));
    return result;
}

std::optional<std::vector<DNAFileSummary>> scan(const fs::path& directory, std::int64_t largestUnpacked)
{
    std::error_code ec;
    fs::recursive_directory_iterator it(directory, fs::directory_options::skip_permission_denied, ec);
    if (ec)
        return std::nullopt;

    // Enumeration order; unreadable entries and subfolders are passed over without a message.
    std::vector<fs::path> regularFiles;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            ec.clear();
            continue;
        }
        const fs::path& path = it->path();
        const fs::file_status status = it->symlink_status(ec);
        if (ec) {
            ec.clear();
            continue;
        }
        if (fs::is_directory(status)) {
            if (isHidden(path) || isPackage(path))
                it.disable_recursion_pending();
            continue;
        }
        if (!isHidden(path) && fs::is_regular_file(status))
            regularFiles.push_back(path);
    }

    std::vector<fs::path> supported;
    std::vector<fs::path> archives;
    for (const fs::path& file : regularFiles) {
        if (isSupportedExtension(lowerExtension(file)))
            supported.push_back(file);
        else if (listsAsArchive(file))
            archives.push_back(file);
    }

    std::map<fs::path, QStringList> siblingsByFolder;
    for (const fs::path& file : supported)
        siblingsByFolder[file.parent_path()].push_back(fileName(file));

    std::vector<DNAFileSummary> files;
    for (const fs::path& file : supported)
        if (auto s = summary(file, directory, siblingsByFolder[file.parent_path()]))
            files.push_back(std::move(*s));

    std::set<fs::path> keep;
    ArchiveExtractor::UnpackBudget budget(largestUnpacked);
    for (const fs::path& archive : archives) {
        for (DNAFileSummary& s : archiveSummaries(archive, directory, &budget))
            files.push_back(std::move(s));
        keep.insert(ArchiveExtractor::cacheFolder(archive));
    }
    ArchiveExtractor::removeStale(keep);

    markDuplicates(files);
    sortByOwnerThenName(files);
    return files;
}

} // namespace sorvid::FileScanner
