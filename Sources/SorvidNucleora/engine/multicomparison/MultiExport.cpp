#include "engine/multicomparison/MultiExport.h"

#include "engine/comparison/ComparisonExport.h"

namespace sorvid::MultiExport {

using ComparisonExport::real;
using ComparisonExport::whole;

namespace {

const QString grch37 = QStringLiteral("GRCh37");

/// The identity cells of a pair, whose reference cells name the build each file was read in.
QStringList identity(const MultiParticipant& a, const MultiParticipant& b)
{
    const auto asRead = [](const MultiParticipant& p) {
        DNAFileSummary file = p.file;
        file.provenance.referenceBuild = buildLabel(p.build);
        return file;
    };
    return ComparisonExport::identity(asRead(a), asRead(b));
}

} // namespace

DelimitedTable summaryTable(const MultiComparisonResult& result)
{
    DelimitedTable table;
    table.headers = ComparisonExport::identityHeaders();
    table.headers << QStringLiteral("coordinate_reference") << QStringLiteral("markers_a_retained")
                  << QStringLiteral("markers_b_retained") << QStringLiteral("overlap_markers")
                  << QStringLiteral("shared_cm_approx") << QStringLiteral("fully_identical_cm_approx")
                  << QStringLiteral("largest_segment_cm_approx") << QStringLiteral("shared_segments")
                  << QStringLiteral("ibs0") << QStringLiteral("ibs1") << QStringLiteral("ibs2");
    for (const MultiPair& pair : result.pairs) {
        const auto a = std::size_t(pair.a), b = std::size_t(pair.b);
        const AutosomalComparison& c = pair.comparison;
        QStringList row = identity(result.participants[a], result.participants[b]);
        row << grch37 << whole(result.retainedMarkers[a]) << whole(result.retainedMarkers[b]) << whole(c.overlap)
            << real(totalCM(c.halfIdentical)) << real(totalCM(c.fullyIdentical)) << real(c.largestCM())
            << whole(std::int64_t(c.halfIdentical.size())) << whole(c.ibs0) << whole(c.ibs1) << whole(c.ibs2);
        table.rows.push_back(std::move(row));
    }
    return table;
}

DelimitedTable segmentTable(const MultiComparisonResult& result)
{
    DelimitedTable table;
    table.headers = ComparisonExport::identityHeaders();
    table.headers << QStringLiteral("segment_type") << QStringLiteral("chromosome") << QStringLiteral("start_bp_1based")
                  << QStringLiteral("end_bp_inclusive") << QStringLiteral("shared_markers")
                  << QStringLiteral("cm_approx") << QStringLiteral("coordinate_reference")
                  << QStringLiteral("matched_by");
    for (const MultiPair& pair : result.pairs) {
        const QStringList who =
            identity(result.participants[std::size_t(pair.a)], result.participants[std::size_t(pair.b)]);
        for (const QStringList& segment : ComparisonExport::segmentRows(pair.comparison, grch37))
            table.rows.push_back(who + segment);
    }
    return table;
}

DelimitedTable triangulationTable(const MultiComparisonResult& result)
{
    DelimitedTable table;
    table.headers = {
        QStringLiteral("file_a"),        QStringLiteral("person_a"),        QStringLiteral("file_b"),
        QStringLiteral("person_b"),      QStringLiteral("file_c"),          QStringLiteral("person_c"),
        QStringLiteral("chromosome"),    QStringLiteral("start_bp_1based"), QStringLiteral("end_bp_inclusive"),
        QStringLiteral("joint_markers"), QStringLiteral("cm_approx"),       QStringLiteral("coordinate_reference"),
        QStringLiteral("status")};
    for (const TriangulatedSegment& t : result.triangulations) {
        QStringList row;
        for (std::int64_t index : {t.a, t.b, t.c}) {
            const DNAFileSummary& file = result.participants[std::size_t(index)].file;
            row << file.name << personName(file);
        }
        row << whole(t.segment.chromosome) << whole(t.segment.start) << whole(t.segment.end) << whole(t.segment.snps)
            << real(t.segment.centiMorgan) << grch37 << QStringLiteral("unphased_candidate");
        table.rows.push_back(std::move(row));
    }
    return table;
}

DelimitedTable sidesTable(const PhasingResult& result)
{
    DelimitedTable table;
    table.headers = {QStringLiteral("child"),
                     QStringLiteral("tested_parent"),
                     QStringLiteral("match"),
                     QStringLiteral("side"),
                     QStringLiteral("chromosome"),
                     QStringLiteral("start_bp_1based"),
                     QStringLiteral("end_bp_inclusive"),
                     QStringLiteral("phased_markers"),
                     QStringLiteral("cm"),
                     QStringLiteral("coordinate_reference")};
    const QString child = personName(result.child.file), parent = personName(result.parent.file);
    for (const SideComparison& side : result.sides) {
        const QString match = personName(side.match.file);
        const std::pair<const char*, const std::vector<IBDSegment>*> lists[] = {
            {"tested_parent_side", &side.testedSide}, {"other_parent_side", &side.otherSide}};
        for (const auto& [name, segments] : lists)
            for (const IBDSegment& s : *segments)
                table.rows.push_back({child, parent, match, QString::fromLatin1(name), whole(s.chromosome),
                                      whole(s.start), whole(s.end), whole(s.snps), real(s.centiMorgan), grch37});
    }
    return table;
}

} // namespace sorvid::MultiExport
