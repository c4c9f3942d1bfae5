#include "state/bigy/MatchRows.h"

#include "engine/bigy/BigYMatchParser.h"
#include "engine/bigy/MatchNotesFile.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace sorvid {

namespace {

const char* const nonMatchingColumns[] = {"non_matching_known_snps", "non_matching_variants"};

/// A stable sort of the indices of rows by a key computed once a row, so that a list of thousands sorts as
/// one types; the rows themselves are never copied.
template <typename KeyOf, typename Less>
void sortByKey(const std::vector<MatchRow>& rows, std::vector<std::size_t>& indices, KeyOf keyOf, Less less)
{
    if (indices.empty())
        return;
    using Key = decltype(keyOf(rows.front()));
    std::vector<std::pair<Key, std::size_t>> keys;
    keys.reserve(indices.size());
    for (std::size_t i : indices)
        keys.emplace_back(keyOf(rows[i]), i);
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) { return less(a.first, b.first); });
    for (std::size_t i = 0; i < keys.size(); ++i)
        indices[i] = keys[i].second;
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

QString noteKit(const DNAFileSummary& file)
{
    return file.provenance.kitNumber ? *file.provenance.kitNumber : file.owner;
}

QString noteKey(const DNAFileSummary& file, const MatchRow& row)
{
    return MatchNotesFile::key(noteKit(file), row.displayName());
}

std::vector<std::size_t> visibleIndices(const std::vector<MatchRow>& rows, const QString& filter,
                                        const QString& sortKey, const NoteLookup& noteOf)
{
    std::vector<std::size_t> out;
    out.reserve(rows.size());
    if (filter.isEmpty()) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            out.push_back(i);
    } else {
        const QString q = filter.toLower();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const MatchRow& row = rows[i];
            bool passes = false;
            for (auto cell = row.fields.begin(); !passes && cell != row.fields.end(); ++cell)
                passes = cell->second.toLower().contains(q);
            if (!passes && noteOf)
                passes = noteOf(row).toLower().contains(q);
            if (passes)
                out.push_back(i);
        }
    }

    if (sortKey == QLatin1String(sortByName)) {
        sortByKey(
            rows, out, [](const MatchRow& row) { return row.displayName(); },
            [](const QString& a, const QString& b) { return naturalCompare(a, b) < 0; });
    } else if (sortKey == QLatin1String(sortByDate)) {
        // Plain text, newest first for dates written year first; an empty date is the smallest text.
        sortByKey(
            rows, out,
            [](const MatchRow& row) { return row.value({"match_date"}).normalized(QString::NormalizationForm_C); },
            [](const QString& a, const QString& b) { return a > b; });
    } else if (sortKey == QLatin1String(sortBySNPs)) {
        // A row of a list without differences comes after every row with a count.
        sortByKey(
            rows, out,
            [](const MatchRow& row) {
                return row.listsNonMatching() ? std::int64_t(row.nonMatchingSNPs().size()) : INT64_MAX;
            },
            std::less<std::int64_t>());
    } else {
        const QByteArray column = sortKey.toUtf8();
        sortByKey(
            rows, out, [&](const MatchRow& row) { return row.distance(column.constData()).value_or(missingDistance); },
            std::less<std::int64_t>());
    }
    return out;
}

std::vector<MatchRow> visible(const std::vector<MatchRow>& rows, const QString& filter, const QString& sortKey,
                              const NoteLookup& noteOf)
{
    std::vector<MatchRow> out;
    for (std::size_t i : visibleIndices(rows, filter, sortKey, noteOf))
        out.push_back(rows[i]);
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
