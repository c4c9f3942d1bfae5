// multi FILE… and phase CHILD PARENT MATCH…: the multi-person comparison and the phasing as their windows
// run them, with the installed chains and GRCh37 genetic map. A file whose provenance names no build is
// read as GRCh37. Segments are GRCh37; people are argument indexes from 0.

#include "Probe.h"
#include "engine/coordinates/GeneticMapStore.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/intake/FileScanner.h"
#include "engine/multicomparison/MultiComparisonEngine.h"
#include "engine/multicomparison/Phasing.h"
#include "platform/folders/AppFolders.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sorvid::probe {

static QJsonObject segmentObject(const IBDSegment& s)
{
    return {{QStringLiteral("chromosome"), s.chromosome},
            {QStringLiteral("start"), qint64(s.start)},
            {QStringLiteral("end"), qint64(s.end)},
            {QStringLiteral("snps"), s.snps},
            {QStringLiteral("centiMorgan"), s.centiMorgan}};
}

static QJsonArray segmentArray(const std::vector<IBDSegment>& segments)
{
    QJsonArray list;
    for (const IBDSegment& s : segments)
        list.append(segmentObject(s));
    return list;
}

static MultiParticipant participantOf(const QString& argument)
{
    const auto summary = FileScanner::summary(toPath(argument), std::nullopt, {});
    if (!summary)
        throw FileStreamingError::fileNotFound();
    return {*summary, GenomeBuilds::from(summary->provenance.referenceBuild).value_or(GenomeBuild::grch37)};
}

static QString keyText(std::string_view key)
{
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

static QJsonValue multiCommand(const QStringList& arguments)
{
    std::vector<MultiParticipant> people;
    for (const QString& argument : arguments)
        people.push_back(participantOf(argument));
    const MultiComparisonResult result = MultiComparisonEngine::compare(people, ComparisonEngine::installedChains(),
                                                                        GeneticMapStore::shared().map(), {});
    QJsonArray pairs;
    for (const MultiPair& pair : result.pairs)
        pairs.append(QJsonObject{{QStringLiteral("a"), qint64(pair.a)},
                                 {QStringLiteral("b"), qint64(pair.b)},
                                 {QStringLiteral("relationshipKey"), keyText(pair.comparison.relationshipKey())},
                                 {QStringLiteral("halfIdentical"), segmentArray(pair.comparison.halfIdentical)}});
    QJsonArray triangulated;
    for (const TriangulatedSegment& t : result.triangulations) {
        QJsonObject segment = segmentObject(t.segment);
        segment[QStringLiteral("people")] = QJsonArray{qint64(t.a), qint64(t.b), qint64(t.c)};
        triangulated.append(segment);
    }
    QJsonArray retained;
    for (std::int64_t count : result.retainedMarkers)
        retained.append(qint64(count));
    return QJsonObject{{QStringLiteral("pairs"), pairs},
                       {QStringLiteral("triangulated"), triangulated},
                       {QStringLiteral("retainedMarkers"), retained}};
}

static QJsonValue phaseCommand(const QStringList& arguments)
{
    if (arguments.size() < 2)
        throw UsageError{QStringLiteral("the child, the tested parent and any matches")};
    std::vector<MultiParticipant> matches;
    for (qsizetype i = 2; i < arguments.size(); ++i)
        matches.push_back(participantOf(arguments[i]));
    const PhasingResult result = Phasing::run(participantOf(arguments[0]), participantOf(arguments[1]), matches,
                                              ComparisonEngine::installedChains(), GeneticMapStore::shared().map(), {});
    QJsonArray sides;
    for (const SideComparison& side : result.sides)
        sides.append(QJsonObject{{QStringLiteral("testedSide"), segmentArray(side.testedSide)},
                                 {QStringLiteral("otherSide"), segmentArray(side.otherSide)}});
    return QJsonObject{{QStringLiteral("sides"), sides},
                       {QStringLiteral("resolved"), qint64(result.phased.resolved())},
                       {QStringLiteral("ambiguous"), qint64(result.phased.ambiguous)},
                       {QStringLiteral("mendelianErrors"), qint64(result.phased.mendelianErrors)}};
}

SORVID_PROBE_COMMAND("multi", "multi FILE…", multiCommand);
SORVID_PROBE_COMMAND("phase", "phase CHILD PARENT MATCH…", phaseCommand);

} // namespace sorvid::probe
