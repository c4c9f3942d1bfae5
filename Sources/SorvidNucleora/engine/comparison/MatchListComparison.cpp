#include "engine/comparison/MatchListComparison.h"

#include "engine/foundation/SimpleCSV.h"

#include <QSet>

#include <initializer_list>
#include <optional>

namespace sorvid::ComparisonEngine {

std::vector<MatchListComparison::Match> matches(const std::filesystem::path& file)
{
    const SimpleTable table = BigYDatasetChecker::simpleCSV(file);
    QStringList header;
    for (const QString& cell : table.header)
        header.push_back(cell.toLower());
    // The first candidate that the header holds at all wins, wherever it stands.
    const auto idx = [&](std::initializer_list<const char*> candidates) -> std::optional<qsizetype> {
        for (const char* candidate : candidates)
            if (const qsizetype at = header.indexOf(QLatin1String(candidate)); at >= 0)
                return at;
        return std::nullopt;
    };
    const auto nameColumn = idx({"full_name", "name"});
    const auto haplogroupColumn = idx({"haplogroup"});
    const auto distanceColumn = idx({"y111_genetic_distance", "y67_genetic_distance", "y37_genetic_distance"});
    const auto ancestorColumn = idx({"paternal_ancestor"});
    const auto cell = [](const QStringList& row, const std::optional<qsizetype>& column) {
        return column && *column < row.size() ? row[*column] : QString();
    };

    std::vector<MatchListComparison::Match> list;
    for (const QStringList& row : table.rows) {
        QString name = cell(row, nameColumn);
        if (name.isEmpty())
            continue;
        list.push_back({QUuid::createUuid(), std::move(name), cell(row, haplogroupColumn), cell(row, distanceColumn),
                        cell(row, ancestorColumn)});
    }
    return list;
}

MatchListComparison compareMatches(const std::filesystem::path& a, const std::filesystem::path& b,
                                   const ProgressFn& progress)
{
    std::vector<MatchListComparison::Match> listA = matches(a);
    std::vector<MatchListComparison::Match> listB = matches(b);
    if (progress)
        progress(1.0);

    QSet<QString> namesA, namesB;
    for (const auto& match : listA)
        namesA.insert(match.name);
    for (const auto& match : listB)
        namesB.insert(match.name);

    MatchListComparison result;
    for (auto& match : listB)
        (namesA.contains(match.name) ? result.common : result.onlyB).push_back(match);
    for (auto& match : listA)
        if (!namesB.contains(match.name))
            result.onlyA.push_back(match);
    return result;
}

} // namespace sorvid::ComparisonEngine
