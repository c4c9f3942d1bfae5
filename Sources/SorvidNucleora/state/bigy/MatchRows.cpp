#include "state/bigy/MatchRows.h"

#include "engine/bigy/BigYMatchParser.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace sorvid {

namespace {

const char* const nonMatchingColumns[] = {"non_matching_known_snps", "non_matching_variants"};

/// A stable sort of rows by a key computed once a row, so that a list of thousands sorts as one types.
template <typename KeyOf, typename Less>
void sortByKey(std::vector<MatchRow>& rows, KeyOf keyOf, Less less)
{
    using Key = decltype(keyOf(rows.front()));
    std::vector<std::pair<Key, std::size_t>> keys;
    keys.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        keys.emplace_back(keyOf(rows[i]), i);
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) { return less(a.first, b.first); });
    std::vector<MatchRow> sorted;
    sorted.reserve(rows.size());
    for (const auto& entry : keys)
        sorted.push_back(std::move(rows[entry.second]));
    rows = std::move(sorted);
}

} // namespace

QString MatchRow::value(std::initializer_list<const char*> names) const
{
    for (const char* name : names) {
        const auto found = fields.find(QLatin1String(name));
        if (found != fields.end() && !found->second.isEmpty())
            return found->second;
    }
    return {};
}

QString MatchRow::displayName() const
{
    return value({"full_name", "name", "match_name"});
}

std::optional<std::int64_t> MatchRow::distance(const char* column) const
{
    QString digits;
    for (QChar c : value({column}))
        if (c.isNumber())
            digits.append(c);
    if (digits.isEmpty())
        return std::nullopt;
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const auto number = parseUnsigned(digits.toStdString());
    if (!number || *number > std::uint64_t(INT64_MAX))
        return std::nullopt;
    return std::int64_t(*number);
}

bool MatchRow::listsNonMatching() const
{
    for (const char* column : nonMatchingColumns)
        if (fields.count(QLatin1String(column)))
            return true;
    return false;
}

QStringList MatchRow::nonMatchingSNPs() const
{
    // The column the check reads: the first of the two names the header has, even when its cell is empty.
    QString cell;
    for (const char* column : nonMatchingColumns)
        if (const auto found = fields.find(QLatin1String(column)); found != fields.end()) {
            cell = found->second;
            break;
        }
    QStringList names;
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    for (const QString& piece : cell.split(separators)) {
        const QString name = BigYDatasetChecker::trimTableBlanks(piece);
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

namespace MatchRows {

std::vector<MatchRow> rows(const QStringList& headers, const std::vector<QStringList>& table)
{
    QStringList names;
    for (const QString& header : headers)
        names.append(header.toLower());
    std::vector<MatchRow> out;
    out.reserve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        MatchRow row;
        row.id = std::ptrdiff_t(i);
        const QStringList& cells = table[i];
        for (qsizetype j = 0; j < names.size() && j < cells.size(); ++j)
            row.fields[names[j]] = cells[j];
        out.push_back(std::move(row));
    }
    return out;
}

QString noteKey(const DNAFileSummary& file, const MatchRow& row)
{
    const QString kit = file.provenance.kitNumber ? *file.provenance.kitNumber : file.owner;
    return kit + QLatin1Char('|') + row.displayName();
}

std::vector<MatchRow> visible(const std::vector<MatchRow>& rows, const QString& filter, const QString& sortKey,
                              const NoteLookup& noteOf)
{
    std::vector<MatchRow> out;
    if (filter.isEmpty()) {
        out = rows;
    } else {
        const QString q = filter.toLower();
        for (const MatchRow& row : rows) {
            bool passes = false;
            for (const auto& [column, cell] : row.fields)
                passes = passes || cell.toLower().contains(q);
            if (!passes && noteOf)
                passes = noteOf(row).toLower().contains(q);
            if (passes)
                out.push_back(row);
        }
    }

    if (sortKey == QLatin1String(sortByName)) {
        sortByKey(
            out, [](const MatchRow& row) { return row.displayName(); },
            [](const QString& a, const QString& b) { return naturalCompare(a, b) < 0; });
    } else if (sortKey == QLatin1String(sortByDate)) {
        // Plain text, newest first for dates written year first; an empty date is the smallest text.
        sortByKey(
            out, [](const MatchRow& row) { return row.value({"match_date"}).normalized(QString::NormalizationForm_C); },
            [](const QString& a, const QString& b) { return a > b; });
    } else if (sortKey == QLatin1String(sortBySNPs)) {
        // A row of a list without differences comes after every row with a count.
        sortByKey(
            out,
            [](const MatchRow& row) {
                return row.listsNonMatching() ? std::int64_t(row.nonMatchingSNPs().size()) : INT64_MAX;
            },
            std::less<std::int64_t>());
    } else {
        const QByteArray column = sortKey.toUtf8();
        sortByKey(
            out, [&](const MatchRow& row) { return row.distance(column.constData()).value_or(missingDistance); },
            std::less<std::int64_t>());
    }
    return out;
}

std::vector<std::pair<QString, std::int64_t>> haplogroupTally(const std::vector<MatchRow>& rows)
{
    std::map<QString, std::int64_t> counts;
    for (const MatchRow& row : rows)
        if (const QString haplogroup = row.value({"haplogroup"}); !haplogroup.isEmpty())
            ++counts[haplogroup];
    std::vector<std::pair<QString, std::int64_t>> tally(counts.begin(), counts.end());
    std::stable_sort(tally.begin(), tally.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return tally;
}

} // namespace MatchRows

} // namespace sorvid
