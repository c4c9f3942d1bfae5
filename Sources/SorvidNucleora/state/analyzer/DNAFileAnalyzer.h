#pragma once
// DNAFileAnalyzer: the application's central model. It holds the data folder and the overview of its
// files, the selection, the content of the selected file with a cache of the three most recently loaded
// files, and the compare-mode fields. One instance lives for the whole process, created by the application
// entry and handed to every view; it is no singleton.
//
// Main thread only. Folder scans, file reads and added files are summarised in the background, one
// LatestTask per kind of work, so a late result of a superseded run never arrives. The signals fire after
// the change, once per operation, when the named fields changed.

#include "engine/comparison/FileComparisonResult.h"
#include "engine/foundation/ContentReader.h"
#include "engine/foundation/DataFolderModel.h"
#include "engine/foundation/LoadedContent.h"
#include "platform/tasks/LatestTask.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace sorvid {

class Settings;

class DNAFileAnalyzer : public QObject {
    Q_OBJECT
public:
    using Path = std::filesystem::path;
    /// Chooses the reader of a file by its extension; replaceable for tests.
    using ReaderChoice = std::function<const DNAContentReader&(const Path&)>;
    /// Compares the base with the target on a background job (ComparisonEngine::compare); replaceable
    /// for tests.
    using Comparer = std::function<FileComparisonResult(const DNAFileSummary& base, const DNAFileSummary& target,
                                                        const ProgressFn&)>;

    /// Remembers the data folder in settings (Settings::shared() in the application).
    explicit DNAFileAnalyzer(Settings& settings, QObject* parent = nullptr);
    ~DNAFileAnalyzer() override;

    // Published fields.
    const DNAOverview& overview() const { return m_overview; }
    const std::optional<DNAFileSummary>& selected() const { return m_selected; }
    const std::optional<Path>& selectedURL() const { return m_selectedURL; }
    const std::optional<Path>& dataDirectory() const { return m_dataDirectory; }
    bool isLoading() const { return m_isLoading; }
    bool isLoadingFile() const { return m_isLoadingFile; }
    const std::optional<Path>& loadingURL() const { return m_loadingURL; }
    double loadingProgress() const { return m_loadingProgress; }
    const LoadedContentPtr& loadedContent() const { return m_loadedContent; }
    /// A localisation key ("cancelled", "baiAloneHint") or a finished text; show it through t().
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    bool isCompareMode() const { return m_isCompareMode; }
    const std::optional<DNAFileSummary>& compareBase() const { return m_compareBase; }
    const std::optional<DNAFileSummary>& compareTarget() const { return m_compareTarget; }
    const std::optional<FileComparisonResult>& comparison() const { return m_comparison; }
    bool isComparing() const { return m_isComparing; }
    double compareProgress() const { return m_compareProgress; }
    const std::optional<QString>& compareError() const { return m_compareError; }
    const QUuid& compareRequestID() const { return m_compareRequestID; }
    /// The person for whom a family report was asked; the main window starts it.
    const std::optional<QString>& reportOwner() const { return m_reportOwner; }
    void setReportOwner(const std::optional<QString>& owner);

    // Data folder.
    /// Loads the first start-up candidate: SORVID_DATA_DIRECTORY, the remembered folder, then "data"
    /// folders beside the program, in the source tree and in the current folder. Nothing when none.
    void loadDefaultData();
    /// Scans folder in the background and then makes it the data folder. Ignored while a scan runs.
    void load(const Path& folder);
    /// Adds files and archives the user opened or dropped, summarised in the background. Additions made
    /// while a scan or another addition runs are queued and applied after it, to the new list.
    void add(const std::vector<Path>& files);
    /// True while added files wait or are summarised.
    bool isAddingFiles() const { return m_addTask.running() || !m_pendingAdditions.empty(); }

    // Selection and loading.
    /// Selects the file of the overview with this URL and shows its cached content; never reads.
    void select(const Path& url);
    /// Shows cached content, or reads the file in the background. A BAI file reads its sibling BAM.
    void loadFile(const DNAFileSummary& file);
    /// Stops the running read and reports "cancelled".
    void cancelLoading();
    /// A read runs and it is the read of the selected file.
    bool isLoadingSelectedFile() const;
    /// The other files of the same kit number or sample ID (case folded), and the BAM/BAI partner.
    std::vector<DNAFileSummary> relatedFiles(const DNAFileSummary& file) const;

    // Compare mode. A comparison takes the base (file 1) and a target (file 2) of the same comparison
    // category; its progress, result or error is applied only while its request is the current one, so
    // a result of an earlier pair never shows under a later one.
    /// Enters compare mode with file as the base, dropping any target, result and error and abandoning a
    /// running comparison. False, with nothing changed, when the file has no comparison category.
    bool startComparison(const DNAFileSummary& file);
    /// A base is set, file is not the base (by URL), and both have the same comparison category.
    bool isCompatibleForComparison(const DNAFileSummary& file) const;
    /// The files of the overview that are compatible with the base; 0 without a base.
    int compatibleCount() const;
    /// Makes file the target and compares it with the base in the background; nothing when there is no
    /// base or file is not compatible. A running comparison is abandoned, the progress starts at 0.
    void chooseComparisonTarget(const DNAFileSummary& file);
    /// Leaves compare mode and abandons a running comparison. The selection stays as it was.
    void endComparison();

    /// The totals and counts per kind of files, order kept.
    static DNAOverview makeOverview(std::vector<DNAFileSummary> files);
    /// The cache key of a summary: path, size and modification time in seconds, joined with "_".
    static QString cacheKey(const DNAFileSummary& file);
    /// The progress to publish when p arrives while current is shown: p when it is at least 1.0 or at
    /// least 0.01 above current; nullopt otherwise.
    static std::optional<double> progressStep(double current, double p);

    void setReaderChoice(ReaderChoice choice) { m_readerChoice = std::move(choice); }
    void setComparer(Comparer comparer) { m_comparer = std::move(comparer); }

Q_SIGNALS:
    void overviewChanged();
    void selectionChanged(); ///< selected or selectedURL
    void dataDirectoryChanged();
    void isLoadingChanged();
    void fileLoadingChanged(); ///< isLoadingFile, loadingURL or loadingProgress
    void loadedContentChanged();
    void errorMessageChanged();
    void compareChanged();
    void reportOwnerChanged();

private:
    enum Change : unsigned {
        overviewField = 1u << 0,
        selectionField = 1u << 1,
        dataDirectoryField = 1u << 2,
        isLoadingField = 1u << 3,
        fileLoadingField = 1u << 4,
        loadedContentField = 1u << 5,
        errorMessageField = 1u << 6,
        compareField = 1u << 7,
        reportOwnerField = 1u << 8,
    };

    struct ScanResult {
        std::optional<std::vector<DNAFileSummary>> files;
    };

    struct Additions {
        std::vector<DNAFileSummary> files;
    };

    void publish();
    void setErrorMessage(const std::optional<QString>& message);
    void setLoadedContent(const LoadedContentPtr& content);
    void setFileLoading(bool loading, const std::optional<Path>& url, double progress);
    void stopFileLoad();
    void resetComparison();
    void finishComparison(const QUuid& request, const Outcome<FileComparisonResult>& outcome);
    void reportCompareProgress(const QUuid& request, double fraction);

    void finishScan(const Path& folder, const Outcome<ScanResult>& outcome);
    void startNextAdditions();
    void finishAdditions(const Outcome<Additions>& outcome);

    void finishLoad(const Path& requested, const QString& key, const DNAFileSummary& file,
                    const Outcome<LoadedContentPtr>& outcome);
    void reportProgress(double fraction, const Path& url);
    void storeInCache(const LoadedContentPtr& content, const QString& key);
    void touchCache(const QString& key);
    void updateOverviewForLoaded(const DNAFileSummary& file, const LoadedContent& content);

    Settings& m_settings;
    ReaderChoice m_readerChoice;
    Comparer m_comparer;

    DNAOverview m_overview = DNAOverview::empty();
    std::optional<DNAFileSummary> m_selected;
    std::optional<Path> m_selectedURL;
    std::optional<Path> m_dataDirectory;
    bool m_isLoading = false;
    bool m_isLoadingFile = false;
    std::optional<Path> m_loadingURL;
    double m_loadingProgress = 0.0;
    LoadedContentPtr m_loadedContent;
    std::optional<QString> m_errorMessage;
    bool m_isCompareMode = false;
    std::optional<DNAFileSummary> m_compareBase;
    std::optional<DNAFileSummary> m_compareTarget;
    std::optional<FileComparisonResult> m_comparison;
    bool m_isComparing = false;
    double m_compareProgress = 0.0;
    std::optional<QString> m_compareError;
    QUuid m_compareRequestID = QUuid::createUuid();
    std::optional<QString> m_reportOwner;

    std::map<QString, LoadedContentPtr> m_contentCache;
    std::vector<QString> m_cacheOrder; ///< least recently used first
    static constexpr std::size_t maxCachedFiles = 3;

    std::vector<Path> m_pendingAdditions; ///< waiting for a scan or an earlier addition to end
    std::vector<Path> m_runningAdditions; ///< handed to m_addTask

    unsigned m_changes = 0;

    // Declared last: destroyed first, so no result arrives at a half-destroyed model.
    LatestTask<ScanResult> m_scanTask;
    LatestTask<Additions> m_addTask;
    LatestTask<LoadedContentPtr> m_fileTask;
    LatestTask<FileComparisonResult> m_compareTask;
};

} // namespace sorvid
