#include "engine/bigy/BigYMatchParser.h"

#include "engine/foundation/SimpleCSV.h"
#include "platform/text/Numbers.h"

#include <initializer_list>

namespace sorvid::BigYDatasetChecker {

namespace {

bool isTableBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

/// The position of the first header field equal to the first of names that occurs at all.
std::optional<qsizetype> column(const QStringList& header, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const qsizetype at = header.indexOf(QLatin1String(name));
        if (at >= 0)
            return at;
    }
    return std::nullopt;
}

QString cell(const QStringList& row, std::optional<qsizetype> at)
{
    if (!at || *at >= row.size())
        return {};
    return trimTableBlanks(row[*at]);
}

std::optional<std::int64_t> wholeNumber(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return parseInt64(text.toStdString());
}

} // namespace

QString trimTableBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTableBlank(text[begin]))
        ++begin;
    while (end > begin && isTableBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

std::vector<std::int64_t> numberRuns(const QString& text)
{
    std::vector<std::int64_t> numbers;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text[i].isNumber()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && text[i].isNumber())
            ++i;
        const QString run = text.mid(start, i - start);
        bool ascii = true;
        for (QChar c : run)
            ascii = ascii && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (ascii)
            if (const auto value = parseUnsigned(run.toStdString()); value && *value <= std::uint64_t(INT64_MAX))
                numbers.push_back(std::int64_t(*value));
    }
    return numbers;
}

std::vector<BigYMatch> parseMatches(const QStringList& header, const std::vector<QStringList>& rows)
{
    QStringList names;
    for (const QString& field : header)
        names.append(trimTableBlanks(field).toLower());

    const auto nameColumn = column(names, {"full_name", "name"});
    const auto haplogroupColumn = column(names, {"haplogroup"});
    const auto dateColumn = column(names, {"match_date"});
    const auto nonMatchingColumn = column(names, {"non_matching_known_snps", "non_matching_variants"});
    const auto y37Column = column(names, {"y37_genetic_distance"});
    const auto y67Column = column(names, {"y67_genetic_distance"});
    const auto y111Column = column(names, {"y111_genetic_distance"});
    const auto strColumn = column(names, {"big_y_str_difference"});
    const auto ancestorColumn = column(names, {"paternal_ancestor"});

    std::vector<BigYMatch> matches;
    TableBudget variants(QStringLiteral("non_matching_variants"), cellListLimits);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QStringList& row = rows[i];
        BigYMatch match;
        match.name = cell(row, nameColumn);
        match.haplogroup = cell(row, haplogroupColumn);
        if (match.name.isEmpty() && match.haplogroup.isEmpty())
            continue;
        match.id = std::int64_t(i);
        match.matchDate = cell(row, dateColumn);
        match.ancestor = cell(row, ancestorColumn);
        match.nonMatchingListed = nonMatchingColumn.has_value();
        const QString nonMatching = cell(row, nonMatchingColumn);
        qsizetype start = 0;
        while (start <= nonMatching.size()) {
            qsizetype end = start;
            while (end < nonMatching.size() && nonMatching[end] != u',' && nonMatching[end] != u';')
                ++end;
            const QString name = trimTableBlanks(nonMatching.mid(start, end - start));
            if (!name.isEmpty()) {
                variants.addCells();
                match.nonMatching.append(name);
            }
            start = end + 1;
        }
        variants.endRow();
        match.y37 = wholeNumber(cell(row, y37Column));
        match.y67 = wholeNumber(cell(row, y67Column));
        match.y111 = wholeNumber(cell(row, y111Column));
        const std::vector<std::int64_t> str = numberRuns(cell(row, strColumn));
        if (!str.empty())
            match.strDifference = str[0];
        if (str.size() >= 2)
            match.strCompared = str[1];
        matches.push_back(std::move(match));
    }
    return matches;
}

} // namespace sorvid::BigYDatasetChecker
