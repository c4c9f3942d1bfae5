#include "engine/comparison/ComparisonExport.h"

#include "engine/foundation/BuildLabels.h"
#include "platform/text/Numbers.h"

namespace sorvid::ComparisonExport {

namespace {

const QString unknownReference = QStringLiteral("unknown");

QString chromosomeText(int chromosome)
{
    if (chromosome == 23)
        return QStringLiteral("X");
    if (chromosome == 26)
        return QStringLiteral("MT");
    return QString::number(chromosome);
}

QString referenceOf(const DNAFileSummary& file)
{
    return file.provenance.referenceBuild.value_or(unknownReference);
}

/// Identity headers followed by own, and every row the pair's identity followed by its cells.
DelimitedTable withIdentity(const DNAFileSummary& a, const DNAFileSummary& b, const QStringList& own,
                            const std::vector<QStringList>& rows)
{
    DelimitedTable table;
    table.headers = identityHeaders() + own;
    const QStringList pair = identity(a, b);
    table.rows.reserve(rows.size());
    for (const QStringList& row : rows)
        table.rows.push_back(pair + row);
    return table;
}

using Metrics = std::vector<std::pair<QString, QString>>;

std::vector<QStringList> metricRows(const Metrics& metrics)
{
    std::vector<QStringList> rows;
    rows.reserve(metrics.size());
    for (const auto& [metric, value] : metrics)
        rows.push_back({metric, value});
    return rows;
}

DelimitedTable metricTable(const DNAFileSummary& a, const DNAFileSummary& b, const Metrics& metrics)
{
    return withIdentity(a, b, {QStringLiteral("metric"), QStringLiteral("value")}, metricRows(metrics));
}

QString count(std::size_t value)
{
    return QString::number(qulonglong(value));
}

} // namespace

QString whole(std::int64_t value)
{
    return QString::number(value);
}

QString real(double value)
{
    return formatFixedQ(value, 6);
}

QStringList identityHeaders()
{
    return {QStringLiteral("file_a"),      QStringLiteral("person_a"),   QStringLiteral("kit_a"),
            QStringLiteral("reference_a"), QStringLiteral("file_b"),     QStringLiteral("person_b"),
            QStringLiteral("kit_b"),       QStringLiteral("reference_b")};
}

QStringList identity(const DNAFileSummary& a, const DNAFileSummary& b)
{
    return {a.name, a.owner, a.provenance.kitNumber.value_or(QString()), referenceOf(a),
            b.name, b.owner, b.provenance.kitNumber.value_or(QString()), referenceOf(b)};
}

std::vector<std::pair<QString, QString>> autosomalMetrics(const AutosomalComparison& r)
{
    const double concordance = r.overlap >= 1 ? double(r.ibs2) / double(r.overlap) : 0.0;
    // The PLINK maps of both builds come from HapMap II; the label names the build of the positions.
    const QString method = !r.geneticMapUsed              ? QStringLiteral("flat_per_chromosome")
                         : r.build == GenomeBuild::grch38 ? QStringLiteral("genetic_map_hapmap2_grch38")
                                                          : QStringLiteral("genetic_map_hapmap2_grch37");
    const std::string_view key = r.relationshipKey();
    return {
        {QStringLiteral("shared_cm_approx"), real(totalCM(r.halfIdentical))},
        {QStringLiteral("fully_identical_cm_approx"), real(totalCM(r.fullyIdentical))},
        {QStringLiteral("largest_segment_cm_approx"), real(r.largestCM())},
        {QStringLiteral("comparable_cm_approx"), real(r.comparableCM)},
        {QStringLiteral("shared_segments"), whole(std::int64_t(r.halfIdentical.size()))},
        {QStringLiteral("markers_a"), whole(r.snpsA)},
        {QStringLiteral("markers_b"), whole(r.snpsB)},
        {QStringLiteral("overlap_markers"), whole(r.overlap)},
        {QStringLiteral("ibs0"), whole(r.ibs0)},
        {QStringLiteral("ibs1"), whole(r.ibs1)},
        {QStringLiteral("ibs2"), whole(r.ibs2)},
        {QStringLiteral("concordance"), real(concordance)},
        {QStringLiteral("matched_by"), rawValue(r.matchedBy)},
        {QStringLiteral("relationship_key"), QString::fromUtf8(key.data(), qsizetype(key.size()))},
        {QStringLiteral("x_shared_cm_approx"), real(totalCM(r.xSegments))},
        {QStringLiteral("x_segments"), whole(std::int64_t(r.xSegments.size()))},
        {QStringLiteral("x_overlap_markers"), whole(r.xOverlap)},
        {QStringLiteral("inferred_sex_a"), rawValue(r.sexA)},
        {QStringLiteral("inferred_sex_b"), rawValue(r.sexB)},
        {QStringLiteral("cm_method"), method},
    };
}

QString coordinateReference(const AutosomalComparison& result, const QString& fallback)
{
    if (!result.build)
        return fallback;
    return *result.build == GenomeBuild::grch38 ? ProvenanceDetector::grch38Label : ProvenanceDetector::grch37Label;
}

std::vector<QStringList> segmentRows(const AutosomalComparison& result, const QString& reference)
{
    std::vector<QStringList> rows;
    const QString pairing = rawValue(result.matchedBy);
    const auto add = [&](const std::vector<IBDSegment>& segments, const QString& type) {
        for (const IBDSegment& s : segments)
            rows.push_back({type, chromosomeText(s.chromosome), whole(s.start), whole(s.end), whole(s.snps),
                            real(s.centiMorgan), reference, pairing});
    };
    add(result.halfIdentical, QStringLiteral("half_identical"));
    add(result.fullyIdentical, QStringLiteral("fully_identical"));
    add(result.xSegments, QStringLiteral("x_half_identical"));
    return rows;
}

QString ystrLabel(const YSTRComparisonEntry& entry)
{
    return entry.profile.label().value_or(whole(entry.profile.id));
}

DelimitedTable summary(const FileComparisonResult& result, const DNAFileSummary& a, const DNAFileSummary& b)
{
    return std::visit([&](const auto& kind) { return summary(kind, a, b); }, result);
}

std::optional<DelimitedTable> details(const FileComparisonResult& result, const DNAFileSummary& a,
                                      const DNAFileSummary& b)
{
    return std::visit([&](const auto& kind) { return details(kind, a, b); }, result);
}

DelimitedTable summary(const AutosomalComparison& r, const DNAFileSummary& a, const DNAFileSummary& b)
{
    return metricTable(a, b, autosomalMetrics(r));
}

DelimitedTable summary(const VariantSetComparison& r, const DNAFileSummary& a, const DNAFileSummary& b)
{
    return metricTable(
        a, b,
        {{QStringLiteral("variants_a"), whole(r.countA)},
         {QStringLiteral("variants_b"), whole(r.countB)},
         {QStringLiteral("shared"), whole(r.shared)},
         {QStringLiteral("only_a"), count(r.onlyA.size())},
         {QStringLiteral("only_b"), count(r.onlyB.size())},
         {QStringLiteral("tested_only_in_one"), whole(r.testedOnlyInOne)},
         {QStringLiteral("matched_by"), r.byName ? QStringLiteral("name") : QStringLiteral("position_ref_alt")}});
}

DelimitedTable summary(const MtComparison& r, const DNAFileSummary& a, const DNAFileSummary& b)
{
    return metricTable(a, b,
                       {{QStringLiteral("haplogroup_a"), r.haplogroupA.best.name},
                        {QStringLiteral("haplogroup_b"), r.haplogroupB.best.name},
                        {QStringLiteral("genetic_distance"), whole(r.geneticDistance)},
                        {QStringLiteral("shared_mutations"), count(r.shared.size())}});
}

DelimitedTable summary(const RegionComparison& r, const DNAFileSummary& a, const DNAFileSummary& b)
{
    return metricTable(a, b,
                       {{QStringLiteral("length_a_bp"), whole(r.lengthA)},
                        {QStringLiteral("length_b_bp"), whole(r.lengthB)},
                        {QStringLiteral("intersection_bp"), whole(r.intersection)},
                        {QStringLiteral("union_bp"), whole(r.unionLength())},
                        {QStringLiteral("jaccard"), real(r.jaccard())}});
}

DelimitedTable summary(const MatchListComparison& r, const DNAFileSummary& a, const DNAFileSummary& b)
{
    return metricTable(a, b,
                       {{QStringLiteral("shared_matches"), count(r.common.size())},
                        {QStringLiteral("only_a"), count(r.onlyA.size())},
                        {QStringLiteral("only_b"), count(r.onlyB.size())}});
}

DelimitedTable summary(const YSTRComparison& r, const DNAFileSummary& a, const DNAFileSummary& b)
{
    Metrics metrics;
    for (const YSTRComparisonEntry& entry : r.entries) {
        const QString label = ystrLabel(entry);
        metrics.emplace_back(label + QStringLiteral(".compared_markers"), whole(entry.compared));
        metrics.emplace_back(label + QStringLiteral(".genetic_distance"), whole(entry.distance));
        metrics.emplace_back(label + QStringLiteral(".assessment"), entry.relationshipKey());
    }
    return metricTable(a, b, metrics);
}

std::optional<DelimitedTable> details(const AutosomalComparison& r, const DNAFileSummary& a, const DNAFileSummary& b)
{
    const QStringList own{QStringLiteral("segment_type"),         QStringLiteral("chromosome"),
                          QStringLiteral("start_bp_1based"),      QStringLiteral("end_bp_inclusive"),
                          QStringLiteral("shared_markers"),       QStringLiteral("cm_approx"),
                          QStringLiteral("coordinate_reference"), QStringLiteral("matched_by")};
    return withIdentity(a, b, own, segmentRows(r, coordinateReference(r, referenceOf(a))));
}

std::optional<DelimitedTable> details(const VariantSetComparison& r, const DNAFileSummary& a, const DNAFileSummary& b)
{
    std::vector<QStringList> rows;
    const auto add = [&](const char* membership, const std::vector<VariantSetComparison::Entry>& entries) {
        for (const auto& entry : entries)
            rows.push_back({QLatin1String(membership), entry.position >= 1 ? whole(entry.position) : QString(),
                            entry.name.value_or(QString()), entry.derived});
    };
    add("only_a", r.onlyA);
    add("only_b", r.onlyB);
    return withIdentity(a, b,
                        {QStringLiteral("membership"), QStringLiteral("position_1based"), QStringLiteral("marker"),
                         QStringLiteral("derived")},
                        rows);
}

std::optional<DelimitedTable> details(const MtComparison& r, const DNAFileSummary& a, const DNAFileSummary& b)
{
    std::vector<QStringList> rows;
    const auto add = [&](const char* membership, const std::vector<std::string>& mutations) {
        for (const std::string& mutation : mutations)
            rows.push_back({QLatin1String(membership), QString::fromStdString(mutation)});
    };
    add("shared", r.shared);
    add("only_a", r.onlyA);
    add("only_b", r.onlyB);
    return withIdentity(a, b, {QStringLiteral("membership"), QStringLiteral("mutation")}, rows);
}

std::optional<DelimitedTable> details(const RegionComparison&, const DNAFileSummary&, const DNAFileSummary&)
{
    return std::nullopt;
}

std::optional<DelimitedTable> details(const MatchListComparison& r, const DNAFileSummary& a, const DNAFileSummary& b)
{
    std::vector<QStringList> rows;
    const auto add = [&](const char* membership, const std::vector<MatchListComparison::Match>& matches) {
        for (const auto& match : matches)
            rows.push_back({QLatin1String(membership), match.name, match.haplogroup, match.distance, match.ancestor});
    };
    add("shared", r.common);
    add("only_a", r.onlyA);
    add("only_b", r.onlyB);
    return withIdentity(a, b,
                        {QStringLiteral("membership"), QStringLiteral("name"), QStringLiteral("haplogroup"),
                         QStringLiteral("distance"), QStringLiteral("ancestor")},
                        rows);
}

std::optional<DelimitedTable> details(const YSTRComparison& r, const DNAFileSummary& a, const DNAFileSummary& b)
{
    std::vector<QStringList> rows;
    for (const YSTRComparisonEntry& entry : r.entries) {
        const QString label = ystrLabel(entry);
        for (const YSTRDifference& difference : entry.differences)
            rows.push_back({label, difference.marker, difference.valueA, difference.valueB, whole(difference.steps)});
    }
    return withIdentity(a, b,
                        {QStringLiteral("profile"), QStringLiteral("marker"), QStringLiteral("value_a"),
                         QStringLiteral("value_b"), QStringLiteral("steps")},
                        rows);
}

} // namespace sorvid::ComparisonExport
