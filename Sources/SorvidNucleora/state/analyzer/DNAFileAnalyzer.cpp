#include "state/analyzer/DNAFileAnalyzer.h"

#include "engine/comparison/ComparisonEngine.h"
#include "engine/foundation/ArchiveExtractor.h"
#include "engine/foundation/BAIIndexReader.h"
#include "engine/foundation/ContentReaders.h"
#include "engine/intake/CompareCategory.h"
#include "engine/intake/FileScanner.h"
#include "platform/files/ChosenTarget.h"
#include "platform/folders/AppFolders.h"
#include "platform/settings/Settings.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"
#include "state/analyzer/DataFolderChoice.h"
#include "state/analyzer/RelatedFiles.h"

#include <algorithm>
#include <limits>
#include <set>
#include <system_error>

namespace sorvid {

namespace fs = std::filesystem;

namespace {

// Progress is published in steps of at least one hundredth, and always at the end.
constexpr double progressPublishStep = 0.01;

const QString cancelledKey = QStringLiteral("cancelled");
const QString baiAloneKey = QStringLiteral("baiAloneHint");

const DNAFileSummary* findFile(const std::vector<DNAFileSummary>& files, const fs::path& url)
{
    for (const DNAFileSummary& file : files)
        if (file.url == url)
            return &file;
    return nullptr;
}

QString parentFolderName(const fs::path& file)
{
    return toQString(file.parent_path().filename());
}

} // namespace

DNAFileAnalyzer::DNAFileAnalyzer(Settings& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_readerChoice([](const Path& file) -> const DNAContentReader& { return contentReaderFor(file); })
    , m_comparer([](const DNAFileSummary& base, const DNAFileSummary& target, const ProgressFn& progress) {
        return ComparisonEngine::compare(base, target, progress);
    })
{
}

DNAFileAnalyzer::~DNAFileAnalyzer() = default;

void DNAFileAnalyzer::publish()
{
    const unsigned changes = std::exchange(m_changes, 0u);
    if (changes & overviewField)
        Q_EMIT overviewChanged();
    if (changes & selectionField)
        Q_EMIT selectionChanged();
    if (changes & dataDirectoryField)
        Q_EMIT dataDirectoryChanged();
    if (changes & isLoadingField)
        Q_EMIT isLoadingChanged();
    if (changes & fileLoadingField)
        Q_EMIT fileLoadingChanged();
    if (changes & loadedContentField)
        Q_EMIT loadedContentChanged();
    if (changes & errorMessageField)
        Q_EMIT errorMessageChanged();
    if (changes & compareField)
        Q_EMIT compareChanged();
    if (changes & reportOwnerField)
        Q_EMIT reportOwnerChanged();
}

void DNAFileAnalyzer::setErrorMessage(const std::optional<QString>& message)
{
    if (m_errorMessage != message) {
        m_errorMessage = message;
        m_changes |= errorMessageField;
    }
}

void DNAFileAnalyzer::setLoadedContent(const LoadedContentPtr& content)
{
    if (m_loadedContent != content) {
        m_loadedContent = content;
        m_changes |= loadedContentField;
    }
}

void DNAFileAnalyzer::setFileLoading(bool loading, const std::optional<Path>& url, double progress)
{
    if (m_isLoadingFile != loading || m_loadingURL != url || m_loadingProgress != progress) {
        m_isLoadingFile = loading;
        m_loadingURL = url;
        m_loadingProgress = progress;
        m_changes |= fileLoadingField;
    }
}

void DNAFileAnalyzer::setReportOwner(const std::optional<QString>& owner)
{
    m_reportOwner = owner;
    m_changes |= reportOwnerField;
    publish();
}

// ---- Overview ----

DNAOverview DNAFileAnalyzer::makeOverview(std::vector<DNAFileSummary> files)
{
    DNAOverview overview;
    for (const DNAFileSummary& file : files) {
        // A sum beyond 64 bits is no real folder; it stays at the largest value rather than wrapping.
        overview.totalBytes =
            checkedAdd(overview.totalBytes, file.size).value_or(std::numeric_limits<std::int64_t>::max());
        ++overview.kindCounts[file.kind];
    }
    overview.files = std::move(files);
    return overview;
}

// ---- Data folder ----

void DNAFileAnalyzer::loadDefaultData()
{
    const DataFolderSources sources = currentDataFolderSources(m_settings);
    const auto candidates = dataFolderCandidates(sources, [](const Path& folder) {
        std::error_code ec;
        return fs::exists(fs::symlink_status(folder, ec));
    });
    if (!candidates.empty())
        load(candidates.front());
}

void DNAFileAnalyzer::load(const Path& folder)
{
    if (m_isLoading)
        return;
    m_isLoading = true;
    m_changes |= isLoadingField;
    // A new folder ends the running read without reporting it as cancelled by the user.
    stopFileLoad();
    resetComparison();
    // Additions being summarised against the old list are redone on the new one after the scan.
    if (m_addTask.running()) {
        m_addTask.cancel();
        m_pendingAdditions.insert(m_pendingAdditions.begin(), m_runningAdditions.begin(), m_runningAdditions.end());
    }
    m_runningAdditions.clear();
    m_scanTask.start([folder](const Progress&) { return ScanResult{FileScanner::scan(folder)}; },
                     [this, folder](const Outcome<ScanResult>& outcome) { finishScan(folder, outcome); });
    publish();
}

void DNAFileAnalyzer::finishScan(const Path& folder, const Outcome<ScanResult>& outcome)
{
    m_isLoading = false;
    m_changes |= isLoadingField;
    if (outcome.ok() && outcome.value().files) {
        const std::vector<DNAFileSummary>& files = *outcome.value().files;
        m_dataDirectory = folder;
        ChosenTarget::setDataFolder(folder);
        m_changes |= dataDirectoryField;
        DataFolderMemory::remember(m_settings, folder);
        m_overview = makeOverview(files);
        m_changes |= overviewField;

        const DNAFileSummary* keep = m_selectedURL ? findFile(m_overview.files, *m_selectedURL) : nullptr;
        if (!keep && !m_overview.files.empty())
            keep = &m_overview.files.front();
        if (keep) {
            select(Path(keep->url));
        } else {
            m_selected.reset();
            m_selectedURL.reset();
            m_changes |= selectionField;
            setLoadedContent(nullptr);
            setErrorMessage(std::nullopt);
        }
    }
    publish();
    startNextAdditions();
}

void DNAFileAnalyzer::add(const std::vector<Path>& files)
{
    m_pendingAdditions.insert(m_pendingAdditions.end(), files.begin(), files.end());
    startNextAdditions();
}

void DNAFileAnalyzer::startNextAdditions()
{
    if (m_isLoading || m_addTask.running() || m_pendingAdditions.empty())
        return;
    m_runningAdditions = std::exchange(m_pendingAdditions, {});
    std::set<Path> listed;
    for (const DNAFileSummary& file : m_overview.files)
        listed.insert(file.url);
    // Summaries read file heads and archives unpack: all of it off the main thread.
    m_addTask.start(
        [batch = m_runningAdditions, root = m_dataDirectory, listed](const Progress&) mutable {
            Additions additions;
            for (const Path& url : batch) {
                throwIfCancelled();
                if (listed.count(url))
                    continue;
                if (FileScanner::listsAsArchive(url)) {
                    for (DNAFileSummary& entry : FileScanner::archiveSummaries(url, root)) {
                        if (!listed.insert(entry.url).second)
                            continue;
                        if (entry.owner.isEmpty())
                            entry.owner = parentFolderName(url);
                        additions.files.push_back(std::move(entry));
                    }
                    continue;
                }
                std::optional<DNAFileSummary> entry = FileScanner::summary(url, root, {});
                if (!entry)
                    continue;
                listed.insert(entry->url);
                if (entry->owner.isEmpty())
                    entry->owner = parentFolderName(url);
                additions.files.push_back(std::move(*entry));
            }
            return additions;
        },
        [this](const Outcome<Additions>& outcome) { finishAdditions(outcome); });
}

void DNAFileAnalyzer::finishAdditions(const Outcome<Additions>& outcome)
{
    m_runningAdditions.clear();
    if (outcome.ok()) {
        std::vector<DNAFileSummary> files = m_overview.files;
        for (const DNAFileSummary& entry : outcome.value().files)
            if (!findFile(files, entry.url))
                files.push_back(entry);
        std::stable_sort(files.begin(), files.end(),
                         [](const DNAFileSummary& a, const DNAFileSummary& b) { return naturalLess(a.name, b.name); });
        m_overview = makeOverview(std::move(files));
        m_changes |= overviewField;
        if (!m_selectedURL && !m_overview.files.empty())
            select(Path(m_overview.files.front().url));
    }
    publish();
    startNextAdditions();
}

// ---- Selection and loading ----

void DNAFileAnalyzer::select(const Path& url)
{
    m_selectedURL = url;
    const DNAFileSummary* file = findFile(m_overview.files, url);
    m_selected = file ? std::optional<DNAFileSummary>(*file) : std::nullopt;
    m_changes |= selectionField;
    setErrorMessage(std::nullopt);
    LoadedContentPtr content;
    if (m_selected) {
        const QString key = cacheKey(*m_selected);
        if (auto it = m_contentCache.find(key); it != m_contentCache.end()) {
            content = it->second;
            touchCache(key);
        }
    }
    setLoadedContent(content);
    publish();
}

void DNAFileAnalyzer::loadFile(const DNAFileSummary& requested)
{
    // Callers pass entries of the overview, which this operation replaces: keep a copy.
    const DNAFileSummary file = requested;
    bool superseded = false;
    if (m_isLoadingFile) {
        if (m_loadingURL == file.url)
            return;
        m_fileTask.cancel();
        m_isLoadingFile = false;
        m_changes |= fileLoadingField;
        superseded = true;
    }
    // A superseded read never reports back, so nothing may keep waiting for it.
    auto forgetSuperseded = [&] {
        if (superseded)
            setFileLoading(false, std::nullopt, 0.0);
    };

    const QString key = cacheKey(file);
    if (auto it = m_contentCache.find(key); it != m_contentCache.end()) {
        const LoadedContentPtr content = it->second;
        touchCache(key);
        setLoadedContent(content);
        setErrorMessage(std::nullopt);
        forgetSuperseded();
        updateOverviewForLoaded(file, *content);
        publish();
        return;
    }

    Path target = file.url;
    if (lowerExtension(file.url) == "bai") {
        const std::optional<Path> bam = BAIIndexReader::bamURL(file.url);
        if (!bam) {
            setErrorMessage(baiAloneKey);
            forgetSuperseded();
            publish();
            return;
        }
        target = *bam;
    }
    const DNAContentReader* reader = &m_readerChoice(target);

    setFileLoading(true, file.url, 0.0);
    setErrorMessage(std::nullopt);
    m_fileTask.start(
        [reader, target](const Progress& progress) {
            return LoadedContentPtr(
                std::make_shared<const LoadedContent>(reader->read(target, progress.function(), jobCancelCheck())));
        },
        [this, requested = file.url, key, file](const Outcome<LoadedContentPtr>& outcome) {
            finishLoad(requested, key, file, outcome);
        },
        [this, requested = file.url](double fraction) { reportProgress(fraction, requested); });
    publish();
}

void DNAFileAnalyzer::finishLoad(const Path& requested, const QString& key, const DNAFileSummary& file,
                                 const Outcome<LoadedContentPtr>& outcome)
{
    if (m_loadingURL != requested)
        return;
    const bool showsRequested = m_selected && m_selected->url == requested;
    if (outcome.ok()) {
        const LoadedContentPtr& content = outcome.value();
        storeInCache(content, key);
        if (showsRequested)
            setLoadedContent(content);
        updateOverviewForLoaded(file, *content);
        setFileLoading(false, std::nullopt, 1.0);
    } else {
        setFileLoading(false, std::nullopt, 0.0);
        if (outcome.cancelled())
            setErrorMessage(cancelledKey);
        else if (showsRequested)
            setErrorMessage(outcome.failure().message);
    }
    publish();
}

void DNAFileAnalyzer::cancelLoading()
{
    // Only a read that runs can be cancelled; a stray click must not mark the shown file "cancelled".
    const bool wasLoading = m_isLoadingFile;
    stopFileLoad();
    if (wasLoading)
        setErrorMessage(cancelledKey);
    publish();
}

void DNAFileAnalyzer::stopFileLoad()
{
    m_fileTask.cancel();
    setFileLoading(false, std::nullopt, 0.0);
}

bool DNAFileAnalyzer::isLoadingSelectedFile() const
{
    return m_isLoadingFile && m_loadingURL == m_selectedURL;
}

std::optional<double> DNAFileAnalyzer::progressStep(double current, double p)
{
    if (p >= 1.0 || p - current >= progressPublishStep)
        return p;
    return std::nullopt;
}

void DNAFileAnalyzer::reportProgress(double fraction, const Path& url)
{
    if (m_loadingURL != url)
        return;
    if (const auto step = progressStep(m_loadingProgress, fraction)) {
        m_loadingProgress = *step;
        m_changes |= fileLoadingField;
        publish();
    }
}

// ---- Content cache ----

QString DNAFileAnalyzer::cacheKey(const DNAFileSummary& file)
{
    std::string seconds = "0.0";
    if (file.modifiedAt) {
        seconds = formatShortest(double(file.modifiedAt->toMSecsSinceEpoch()) / 1000.0);
        if (seconds.find_first_of(".e") == std::string::npos)
            seconds += ".0";
    }
    return toQString(file.url) + QLatin1Char('_') + QString::number(file.size) + QLatin1Char('_')
         + QString::fromStdString(seconds);
}

void DNAFileAnalyzer::touchCache(const QString& key)
{
    m_cacheOrder.erase(std::remove(m_cacheOrder.begin(), m_cacheOrder.end(), key), m_cacheOrder.end());
    m_cacheOrder.push_back(key);
}

void DNAFileAnalyzer::storeInCache(const LoadedContentPtr& content, const QString& key)
{
    m_contentCache[key] = content;
    touchCache(key);
    while (m_cacheOrder.size() > maxCachedFiles) {
        m_contentCache.erase(m_cacheOrder.front());
        m_cacheOrder.erase(m_cacheOrder.begin());
    }
}

void DNAFileAnalyzer::updateOverviewForLoaded(const DNAFileSummary& loaded, const LoadedContent& content)
{
    const DNAFileSummary file = loaded; // may be an entry of the list replaced below
    std::vector<DNAFileSummary> files = m_overview.files;
    auto it = std::find_if(files.begin(), files.end(), [&](const DNAFileSummary& s) { return s.url == file.url; });
    if (it == files.end())
        return;
    const DatasetSummary& summary = content.summary();
    DNAFileSummary updated = *it;
    if (summary.kind != DNAFileKind::unknown)
        updated.kind = summary.kind;
    const FileScanner::TextKeys keys = FileScanner::textKeys(updated.kind);
    updated.records = summary.totalRecords;
    const QString dot = QStringLiteral(" \u00B7 ");
    QString extension = toQString(updated.url.extension());
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    updated.detail = extension.toUpper() + dot + summary.formatName;
    if (updated.provenance.product)
        updated.detail += dot + *updated.provenance.product;
    updated.explanationKey = keys.explanation;
    updated.warningKey = summary.warnings.empty() ? keys.warning : std::optional<QString>(summary.warnings.front());
    updated.isLoaded = true;
    updated.seemsCutOff =
        std::find(summary.warnings.begin(), summary.warnings.end(), fileCutOffWarning()) != summary.warnings.end();
    *it = updated;
    m_overview = makeOverview(std::move(files));
    m_changes |= overviewField;
    if (m_selected && m_selected->url == file.url) {
        m_selected = updated;
        m_changes |= selectionField;
    }
}

std::vector<DNAFileSummary> DNAFileAnalyzer::relatedFiles(const DNAFileSummary& file) const
{
    return sorvid::relatedFiles(m_overview.files, file);
}

// ---- Compare mode ----

bool DNAFileAnalyzer::startComparison(const DNAFileSummary& file)
{
    if (!CompareCategory::of(file))
        return false;
    m_compareTask.cancel();
    m_compareRequestID = QUuid::createUuid();
    m_isCompareMode = true;
    m_compareBase = file;
    m_compareTarget.reset();
    m_comparison.reset();
    m_compareError.reset();
    m_isComparing = false;
    m_changes |= compareField;
    publish();
    return true;
}

bool DNAFileAnalyzer::isCompatibleForComparison(const DNAFileSummary& file) const
{
    if (!m_compareBase || file.url == m_compareBase->url)
        return false;
    const std::optional<CompareCategory> base = CompareCategory::of(*m_compareBase);
    return base && CompareCategory::of(file) == base;
}

int DNAFileAnalyzer::compatibleCount() const
{
    return int(std::count_if(m_overview.files.begin(), m_overview.files.end(),
                             [this](const DNAFileSummary& file) { return isCompatibleForComparison(file); }));
}

void DNAFileAnalyzer::chooseComparisonTarget(const DNAFileSummary& file)
{
    if (!m_compareBase || !isCompatibleForComparison(file))
        return;
    m_compareTarget = file;
    m_comparison.reset();
    m_compareError.reset();
    m_isComparing = true;
    m_compareProgress = 0.0;
    const QUuid request = QUuid::createUuid();
    m_compareRequestID = request;
    m_changes |= compareField;
    // Starting cancels the comparison before; its outcome is dropped by the task and by the request id.
    m_compareTask.start(
        [comparer = m_comparer, base = *m_compareBase, target = file](const Progress& progress) {
            return comparer(base, target, progress.function());
        },
        [this, request](const Outcome<FileComparisonResult>& outcome) { finishComparison(request, outcome); },
        [this, request](double fraction) { reportCompareProgress(request, fraction); });
    publish();
}

void DNAFileAnalyzer::finishComparison(const QUuid& request, const Outcome<FileComparisonResult>& outcome)
{
    if (request != m_compareRequestID)
        return;
    m_isComparing = false;
    if (outcome.ok())
        m_comparison = outcome.value();
    else if (!outcome.cancelled())
        m_compareError = outcome.failure().message;
    m_changes |= compareField;
    publish();
}

void DNAFileAnalyzer::reportCompareProgress(const QUuid& request, double fraction)
{
    if (request != m_compareRequestID)
        return;
    if (const auto step = progressStep(m_compareProgress, fraction)) {
        m_compareProgress = *step;
        m_changes |= compareField;
        publish();
    }
}

void DNAFileAnalyzer::endComparison()
{
    resetComparison();
    publish();
}

void DNAFileAnalyzer::resetComparison()
{
    m_compareTask.cancel();
    m_compareRequestID = QUuid::createUuid();
    m_isCompareMode = false;
    m_compareBase.reset();
    m_compareTarget.reset();
    m_comparison.reset();
    m_isComparing = false;
    m_compareError.reset();
    m_changes |= compareField;
}

} // namespace sorvid
