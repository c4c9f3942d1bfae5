#include "engine/bigy/BigYDatasetChecker.h"

#include "engine/bigy/BigYMatchParser.h"
#include "engine/bigy/VariantVerdicts.h"
#include "engine/foundation/BAIIndexReader.h"
#include "engine/foundation/BAMHeaderReader.h"
#include "engine/foundation/ContentReaders.h"
#include "engine/foundation/SimpleCSV.h"
#include "engine/haplogroups/YTreeStore.h"
#include "platform/tasks/Error.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"

#include <algorithm>
#include <set>

namespace sorvid::BigYDatasetChecker {

namespace {

struct NamedRow {
    QString name;
    std::int64_t position = 0;
    bool onTree = false;
    QString ancestral;
    QString derived;
};

struct PrivateRow {
    std::int64_t position = 0;
    QString ancestral;
    QString derived;
};

const std::map<QString, qsizetype> namedColumns{
    {QStringLiteral("snp_name"), 0},  {QStringLiteral("position"), 1}, {QStringLiteral("on_haplotree"), 2},
    {QStringLiteral("ancestral"), 3}, {QStringLiteral("derived"), 4},
};

const std::map<QString, qsizetype> privateColumns{
    {QStringLiteral("position"), 0},
    {QStringLiteral("ancestral"), 1},
    {QStringLiteral("derived"), 2},
};

/// The cell of row for a mapped column; empty when the column is not mapped or the row is too short.
QString cellOf(const QStringList& row, const std::map<QString, qsizetype>& map, const char* name)
{
    const auto found = map.find(QLatin1String(name));
    if (found == map.end() || found->second >= row.size())
        return {};
    return row[found->second];
}

std::optional<std::int64_t> positionOf(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return parseInt64(text.toStdString());
}

std::vector<NamedRow> readNamed(const std::filesystem::path& file)
{
    const SimpleTable table = simpleCSV(file);
    const auto map = columns(table.header, namedColumns);
    std::vector<NamedRow> rows;
    for (const QStringList& row : table.rows) {
        NamedRow named;
        named.name = cellOf(row, map, "snp_name");
        const auto position = positionOf(cellOf(row, map, "position"));
        if (named.name.isEmpty() || !position)
            continue;
        named.position = *position;
        named.onTree = cellOf(row, map, "on_haplotree").compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
        named.ancestral = cellOf(row, map, "ancestral");
        named.derived = cellOf(row, map, "derived");
        rows.push_back(std::move(named));
    }
    return rows;
}

std::vector<PrivateRow> readPrivate(const std::filesystem::path& file)
{
    const SimpleTable table = simpleCSV(file);
    const auto map = columns(table.header, privateColumns);
    std::vector<PrivateRow> rows;
    for (const QStringList& row : table.rows) {
        const auto position = positionOf(cellOf(row, map, "position"));
        if (!position)
            continue;
        rows.push_back({*position, cellOf(row, map, "ancestral"), cellOf(row, map, "derived")});
    }
    return rows;
}

bool isY(std::string_view chrom)
{
    return IntervalSet::normalizeChrom(chrom) == "Y";
}

/// The counters of the VCF stage.
/// Depths are tallied up to this many reads, deeper calls at it: far above the depth of any sequencing of a Y
/// chromosome, so that the median stays true, and one tally entry a distinct depth stays a few thousand at
/// most instead of one for every line of a file of made-up depths.
constexpr std::int64_t deepestTalliedDepth = 100'000;

struct VCFTally {
    std::int64_t sites = 0;
    std::int64_t pass = 0;
    std::int64_t derivedPass = 0;
    std::int64_t heterozygousPass = 0;
    std::map<std::int64_t, std::int64_t> depths; ///< DP of the derived PASS calls, by value
};

void count(VCFTally& tally, const VCFSite& site)
{
    ++tally.sites;
    if (site.filter != "PASS")
        return;
    ++tally.pass;
    const std::vector<std::int64_t> called = site.calledAlleles();
    const std::set<std::int64_t> distinct(called.begin(), called.end());
    if (site.isCompleteCall() && distinct.size() <= 1 && !distinct.empty() && *distinct.begin() >= 1) {
        ++tally.derivedPass;
        if (const auto depth = trustedDepth(site))
            ++tally.depths[std::min(*depth, deepestTalliedDepth)];
    }
    if (distinct.size() >= 2)
        ++tally.heterozygousPass;
}

/// The read counts from the BAM's own index. With a BAM in the dataset only the index that lies beside it
/// under its name is its own; any other index of the dataset may be another BAM's, whose counts these
/// would then be.
void readCounts(const BigYDatasetFiles& files, BigYReport& report)
{
    std::optional<std::filesystem::path> index;
    std::optional<std::filesystem::path> bam = files.bam;
    if (files.bam)
        index = BAIIndexReader::indexURL(*files.bam);
    if (!index && files.bai) {
        if (files.bam) {
            report.readCountsError = QStringLiteral("Der BAI-Index gehört zu einer anderen BAM-Datei.");
            return;
        }
        index = files.bai;
    }
    if (!index)
        return;
    if (!bam) {
        bam = *index;
        bam->replace_extension();
    }
    std::error_code code;
    if (!std::filesystem::is_regular_file(*bam, code)) {
        report.readCountsError = QStringLiteral("Keine BAM-Datei zum Index gefunden.");
        return;
    }
    try {
        const BAIStatistics statistics = BAIIndexReader::read(*index);
        const BAMHeader header = BAMHeaderReader::read(*bam, BAMHeaderReader::headerBudget);
        if (statistics.mapped.size() != header.references.size()) {
            report.readCountsError = QStringLiteral("BAM und BAI nennen verschieden viele Referenzen.");
            return;
        }
        std::int64_t total = 0;
        std::optional<std::int64_t> onY;
        for (std::size_t i = 0; i < header.references.size(); ++i) {
            const std::int64_t mapped = statistics.mapped[i];
            // The index stores unsigned counts; one beyond the signed range is damage, not a count.
            const auto sum = mapped >= 0 ? checkedAdd(total, mapped) : std::nullopt;
            if (!sum) {
                report.readCountsError = QStringLiteral("Ungültige Lesezahl im BAI.");
                return;
            }
            total = *sum;
            if (!onY && isY(header.references[i].name.toStdString()))
                onY = mapped;
        }
        report.totalMappedReads = total;
        report.chrYReads = onY;
    } catch (const Error& error) {
        report.readCountsError = error.description();
    }
}

void tallyMatchHaplogroups(const std::filesystem::path& file, BigYReport& report)
{
    const SimpleTable table = simpleCSV(file);
    qsizetype column = -1;
    for (qsizetype i = 0; i < table.header.size() && column < 0; ++i)
        if (table.header[i].toLower() == QLatin1String("haplogroup"))
            column = i;
    if (column < 0)
        return;
    for (const QStringList& row : table.rows) {
        if (row.size() <= column)
            continue;
        ++report.matchCount;
        if (!row[column].isEmpty())
            ++report.matchHaplogroups[row[column]];
    }
}

std::optional<YHaplogroupResult> haplogroupOf(const BigYDatasetFiles& files)
{
    const auto source = files.named ? files.named : files.snpResults;
    if (!source)
        return std::nullopt;
    QSet<QString> derived;
    try {
        derived = YHaplogroupClassifier::derivedSNPNames(*source);
    } catch (const Error&) {
        return std::nullopt;
    }
    std::optional<YTree> installed;
    try {
        installed = YTreeStore::shared().detailedTree();
    } catch (const Error&) {
        installed.reset();
    }
    return YHaplogroupClassifier::classify(derived, installed ? *installed : YTree::backbone());
}

} // namespace

std::map<QString, qsizetype> columns(const QStringList& header, const std::map<QString, qsizetype>& wanted)
{
    QStringList names;
    for (const QString& field : header)
        names.append(trimTableBlanks(field.toLower()));
    std::map<QString, qsizetype> found;
    for (const auto& [name, fallback] : wanted) {
        const qsizetype at = names.indexOf(name);
        if (at >= 0)
            found[name] = at;
    }
    return found.empty() ? wanted : found;
}

std::optional<std::int64_t> medianOfTally(const std::map<std::int64_t, std::int64_t>& tally)
{
    std::int64_t total = 0;
    for (const auto& [value, times] : tally)
        total += times;
    if (total == 0)
        return std::nullopt;
    std::int64_t index = total / 2;
    for (const auto& [value, times] : tally) {
        if (index < times)
            return value;
        index -= times;
    }
    return std::nullopt;
}

BigYReport run(const BigYDatasetFiles& files, const ProgressFn& progress)
{
    const ProgressFn step = progress ? progress : ProgressFn(noProgress);
    BigYReport report;
    report.files = files;

    const std::vector<NamedRow> named = files.named ? readNamed(*files.named) : std::vector<NamedRow>{};
    const std::vector<PrivateRow> privateRows =
        files.privateVariants ? readPrivate(*files.privateVariants) : std::vector<PrivateRow>{};
    step(progressLists);

    if (files.bed)
        report.regions = IntervalSet::loadBED(*files.bed);
    step(progressBED);

    std::set<std::int64_t> wanted;
    for (const NamedRow& row : named)
        wanted.insert(row.position);
    for (const PrivateRow& row : privateRows)
        wanted.insert(row.position);

    std::map<std::int64_t, VCFSite> sites;
    VCFTally tally;
    if (files.vcf) {
        sites = VCFSiteReader::read(
            *files.vcf, isY, [&](double fraction) { step(progressBED + progressVCFShare * fraction); },
            [&](std::string_view, std::int64_t position) { return wanted.count(position) > 0; },
            [&](const VCFSite& site) { count(tally, site); });
    }
    step(progressVCFDone);

    report.vcfSites = tally.sites;
    report.vcfPass = tally.pass;
    report.vcfDerivedPass = tally.derivedPass;
    report.vcfHeterozygousPass = tally.heterozygousPass;
    report.medianDepthDerived = medianOfTally(tally.depths);

    VerdictContext context;
    context.regions = report.regions ? &*report.regions : nullptr;
    context.sites = &sites;
    context.hasVCF = files.vcf.has_value();
    context.medianDepth = report.medianDepthDerived;
    for (const PrivateRow& row : privateRows)
        report.privateChecks.push_back(
            checkVariant(context, std::nullopt, row.position, row.ancestral, row.derived, std::nullopt));
    for (const NamedRow& row : named) {
        report.namedChecks.push_back(
            checkVariant(context, row.name, row.position, row.ancestral, row.derived, row.onTree));
        if (row.onTree)
            ++report.namedOnTree;
    }
    report.namedTotal = std::int64_t(named.size());

    readCounts(files, report);
    step(progressReads);

    report.haplogroup = haplogroupOf(files);

    if (files.matches) {
        try {
            const SimpleTable table = simpleCSV(*files.matches);
            report.matches = parseMatches(table.header, table.rows);
            tallyMatchHaplogroups(*files.matches, report);
        } catch (const Error& error) {
            report.matches.clear();
            report.matchHaplogroups.clear();
            report.matchCount = 0;
            report.matchListError = error.description();
        }
    }
    step(1.0);

    for (const std::filesystem::path& file : files.all())
        if (seemsCutOff(file))
            report.cutOffFiles.push_back(decodeUtf8(file.filename().string()));

    if (report.regions) {
        report.regionCount = report.regions->regionCount();
        report.callableBases = report.regions->totalLength();
    }
    return report;
}

} // namespace sorvid::BigYDatasetChecker
