#include "engine/comparison/ComparisonExport.h"

#include "engine/foundation/BuildLabels.h"
#include "platform/text/Numbers.h"

namespace sorvid::ComparisonExport {

namespace {

const QString unknownReference = QStringLiteral("unknown");

double totalCM(const std::vector<IBDSegment>& segments)
{
    double total = 0;
    for (const IBDSegment& segment : segments)
        total += segment.centiMorgan;
    return total;
}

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

std::vector<QStringList> metricRows(const std::vector<std::pair<QString, QString>>& metrics)
{
    std::vector<QStringList> rows;
    rows.reserve(metrics.size());
    for (const auto& [metric, value] : metrics)
        rows.push_back({metric, value});
    return rows;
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

DelimitedTable summary(const FileComparisonResult& result, const DNAFileSummary& a, const DNAFileSummary& b)
{
    const QStringList own{QStringLiteral("metric"), QStringLiteral("value")};
    // Each kind of result gives its own metrics; the kinds of the other categories add theirs here.
    if (const AutosomalComparison* autosomal = autosomalResult(result))
        return withIdentity(a, b, own, metricRows(autosomalMetrics(*autosomal)));
    return withIdentity(a, b, own, {});
}

std::optional<DelimitedTable> details(const FileComparisonResult& result, const DNAFileSummary& a,
                                      const DNAFileSummary& b)
{
    if (const AutosomalComparison* autosomal = autosomalResult(result)) {
        const QStringList own{QStringLiteral("segment_type"),         QStringLiteral("chromosome"),
                              QStringLiteral("start_bp_1based"),      QStringLiteral("end_bp_inclusive"),
                              QStringLiteral("shared_markers"),       QStringLiteral("cm_approx"),
                              QStringLiteral("coordinate_reference"), QStringLiteral("matched_by")};
        return withIdentity(a, b, own, segmentRows(*autosomal, coordinateReference(*autosomal, referenceOf(a))));
    }
    // The details of the other kinds of result join here; a kind without details gives none.
    return std::nullopt;
}

} // namespace sorvid::ComparisonExport
