#include "CompareRecords.h"

#include "engine/comparison/MatchListComparison.h"
#include "engine/comparison/MtComparison.h"
#include "engine/comparison/RegionComparison.h"
#include "engine/comparison/VariantSetComparison.h"
#include "engine/haplogroups/YSTR.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sorvid::probe {

namespace {

QJsonArray texts(const std::vector<std::string>& list)
{
    QJsonArray array;
    for (const std::string& text : list)
        array.append(QString::fromStdString(text));
    return array;
}

QJsonArray entries(const std::vector<VariantSetComparison::Entry>& list)
{
    QJsonArray array;
    for (const auto& entry : list)
        array.append(QJsonObject{{QStringLiteral("position"), qint64(entry.position)},
                                 {QStringLiteral("name"), entry.name ? QJsonValue(*entry.name) : QJsonValue()},
                                 {QStringLiteral("derived"), entry.derived}});
    return array;
}

QJsonValue haplogroup(const std::optional<YHaplogroupResult>& result)
{
    return result ? QJsonValue(result->haplogroup) : QJsonValue();
}

QJsonArray matches(const std::vector<MatchListComparison::Match>& list)
{
    QJsonArray array;
    for (const auto& match : list)
        array.append(QJsonObject{{QStringLiteral("name"), match.name},
                                 {QStringLiteral("haplogroup"), match.haplogroup},
                                 {QStringLiteral("distance"), match.distance},
                                 {QStringLiteral("ancestor"), match.ancestor}});
    return array;
}

} // namespace

QJsonValue record(const VariantSetComparison& r)
{
    return QJsonObject{{QStringLiteral("countA"), qint64(r.countA)},
                       {QStringLiteral("countB"), qint64(r.countB)},
                       {QStringLiteral("shared"), qint64(r.shared)},
                       {QStringLiteral("onlyA"), entries(r.onlyA)},
                       {QStringLiteral("onlyB"), entries(r.onlyB)},
                       {QStringLiteral("haplogroupA"), haplogroup(r.haplogroupA)},
                       {QStringLiteral("haplogroupB"), haplogroup(r.haplogroupB)},
                       {QStringLiteral("sameFileTypes"), r.sameFileTypes},
                       {QStringLiteral("byName"), r.byName},
                       {QStringLiteral("testedOnlyInOne"), qint64(r.testedOnlyInOne)}};
}

QJsonValue record(const MatchListComparison& r)
{
    return QJsonObject{{QStringLiteral("common"), matches(r.common)},
                       {QStringLiteral("onlyA"), matches(r.onlyA)},
                       {QStringLiteral("onlyB"), matches(r.onlyB)}};
}

QJsonValue record(const YSTRComparison& r)
{
    QJsonArray list;
    for (const YSTRComparisonEntry& entry : r.entries)
        list.append(
            QJsonObject{{QStringLiteral("name"), entry.profile.name ? QJsonValue(*entry.profile.name) : QJsonValue()},
                        {QStringLiteral("kit"), entry.profile.kit ? QJsonValue(*entry.profile.kit) : QJsonValue()},
                        {QStringLiteral("compared"), qint64(entry.compared)},
                        {QStringLiteral("distance"), qint64(entry.distance)},
                        {QStringLiteral("relationshipKey"), entry.relationshipKey()}});
    return QJsonObject{{QStringLiteral("entries"), list}};
}

QJsonValue record(const MtComparison& r)
{
    return QJsonObject{{QStringLiteral("haplogroupA"), r.haplogroupA.best.name},
                       {QStringLiteral("haplogroupB"), r.haplogroupB.best.name},
                       {QStringLiteral("shared"), texts(r.shared)},
                       {QStringLiteral("onlyA"), texts(r.onlyA)},
                       {QStringLiteral("onlyB"), texts(r.onlyB)},
                       {QStringLiteral("geneticDistance"), qint64(r.geneticDistance)}};
}

QJsonValue record(const RegionComparison& r)
{
    return QJsonObject{{QStringLiteral("lengthA"), qint64(r.lengthA)},
                       {QStringLiteral("lengthB"), qint64(r.lengthB)},
                       {QStringLiteral("intersection"), qint64(r.intersection)},
                       {QStringLiteral("jaccard"), r.jaccard()}};
}

} // namespace sorvid::probe
