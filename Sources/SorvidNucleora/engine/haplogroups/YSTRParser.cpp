#include "engine/foundation/SimpleCSV.h"
#include "engine/haplogroups/YSTR.h"

namespace sorvid {

namespace {

// A table needs this many marker columns to hold one row per kit; with fewer it lists one marker a row.
constexpr qsizetype rowPerKitMarkerColumns = 5;

// Panel thresholds in markers: the first includes its bound, the others are strict.
constexpr std::int64_t bigYMarkers = 300;
constexpr std::int64_t y111Above = 110;
constexpr std::int64_t y67Above = 66;
constexpr std::int64_t y37Above = 36;
constexpr std::int64_t y25Above = 24;

bool isMissingCell(const QString& cell)
{
    return cell.isEmpty() || cell == QLatin1String("-") || cell == QLatin1String("0");
}

std::optional<QString> cellAt(const QStringList& row, std::optional<qsizetype> column)
{
    if (!column || *column >= row.size() || row[*column].isEmpty())
        return std::nullopt;
    return row[*column];
}

std::vector<YSTRProfile> transposed(const SimpleTable& table)
{
    YSTRProfile profile;
    auto read = [&](const QStringList& row) {
        if (row.size() >= 2 && YSTRParser::namesMarker(row[0]))
            profile.markers.push_back({row[0].toUpper(), row[1]});
    };
    read(table.header);
    for (const QStringList& row : table.rows)
        read(row);
    if (profile.markers.empty())
        return {};
    return {profile};
}

} // namespace

std::optional<QString> YSTRProfile::label() const
{
    if (name && !name->isEmpty())
        return name;
    if (kit && !kit->isEmpty())
        return kit;
    return std::nullopt;
}

QString YSTRProfile::panelName() const
{
    const auto n = std::int64_t(markers.size());
    if (n >= bigYMarkers)
        return QStringLiteral("Big Y-700 (%1 STR)").arg(n);
    if (n > y111Above)
        return QStringLiteral("Y-111");
    if (n > y67Above)
        return QStringLiteral("Y-67");
    if (n > y37Above)
        return QStringLiteral("Y-37");
    if (n > y25Above)
        return QStringLiteral("Y-25");
    return QStringLiteral("Y-%1").arg(n);
}

std::vector<YSTRProfile> YSTRParser::parse(const std::filesystem::path& file)
{
    const SimpleTable table = BigYDatasetChecker::simpleCSV(file);
    std::vector<qsizetype> markerColumns;
    for (qsizetype c = 0; c < table.header.size(); ++c)
        if (namesMarker(table.header[c]))
            markerColumns.push_back(c);
    if (qsizetype(markerColumns.size()) < rowPerKitMarkerColumns)
        return transposed(table);

    std::optional<qsizetype> nameColumn;
    std::optional<qsizetype> kitColumn;
    std::optional<qsizetype> haplogroupColumn;
    for (qsizetype c = 0; c < table.header.size(); ++c) {
        const QString lower = table.header[c].toLower();
        if (!nameColumn
            && (lower == QLatin1String("name") || lower == QLatin1String("full_name")
                || lower == QLatin1String("full name")))
            nameColumn = c;
        if (!kitColumn && lower.contains(QLatin1String("kit")))
            kitColumn = c;
        if (!haplogroupColumn && lower.contains(QLatin1String("haplogroup")))
            haplogroupColumn = c;
    }

    std::vector<YSTRProfile> profiles;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const QStringList& row = table.rows[i];
        YSTRProfile profile;
        profile.id = std::int64_t(i);
        for (qsizetype c : markerColumns)
            if (c < row.size() && !isMissingCell(row[c]))
                profile.markers.push_back({table.header[c].toUpper(), row[c]});
        if (profile.markers.empty())
            continue;
        profile.name = cellAt(row, nameColumn);
        profile.kit = cellAt(row, kitColumn);
        profile.haplogroup = cellAt(row, haplogroupColumn);
        profiles.push_back(std::move(profile));
    }
    return profiles;
}

} // namespace sorvid
