#include "engine/haplogroups/YHaplogroupClassifier.h"

#include "engine/foundation/SimpleCSV.h"
#include "platform/folders/AppFolders.h"
#include "platform/text/TextUtil.h"

namespace sorvid {

QString YHaplogroupResult::mainGroup() const
{
    for (qsizetype i = 0; i < haplogroup.size(); ++i)
        if (haplogroup.at(i) == QLatin1Char('-') || haplogroup.at(i) == QLatin1Char('('))
            return haplogroup.left(i);
    return haplogroup;
}

bool YHaplogroupResult::isOnYFullTree() const
{
    return treeSource == yfullTreeSource;
}

QStringList YHaplogroupResult::lineage() const
{
    const bool yfull = isOnYFullTree();
    QStringList steps;
    for (const YPathStep& step : path)
        if (!yfull || step.hits > 0)
            steps.append(step.name);
    return steps;
}

namespace YHaplogroupClassifier {

std::optional<YHaplogroupResult> classify(const QSet<QString>& derived, const YTree& tree)
{
    const std::ptrdiff_t n = tree.count();
    if (n == 0 || derived.isEmpty())
        return std::nullopt;

    // Hits through the tree's inverted index: a name held by several nodes counts once in each.
    std::vector<std::int64_t> hits(std::size_t(n), 0);
    for (const QString& name : derived) {
        const QByteArray bytes = name.toUtf8();
        for (std::int32_t node : tree.nodesHolding(std::string_view(bytes.constData(), std::size_t(bytes.size()))))
            ++hits[std::size_t(node)];
    }

    std::vector<std::int64_t> cumulative(std::size_t(n), 0);
    std::int64_t total = 0;
    std::optional<std::ptrdiff_t> best;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        const std::int64_t own = hits[std::size_t(i)];
        total += own;
        const std::ptrdiff_t parent = tree.parent(i);
        cumulative[std::size_t(i)] = own + (parent >= 0 ? cumulative[std::size_t(parent)] : 0);
        if (own == 0)
            continue;
        if (!best || cumulative[std::size_t(i)] > cumulative[std::size_t(*best)]
            || (cumulative[std::size_t(i)] == cumulative[std::size_t(*best)] && tree.depth(i) > tree.depth(*best)))
            best = i;
    }
    if (!best)
        return std::nullopt;

    YHaplogroupResult result;
    for (std::ptrdiff_t index : tree.path(*best))
        result.path.push_back({index, tree.name(index), hits[std::size_t(index)], tree.snpCount(index)});
    result.haplogroup = tree.name(*best);
    result.matchedSNPs = cumulative[std::size_t(*best)];
    result.derivedCount = derived.size();
    result.treeSource = tree.sourceName();
    result.offPathHits = total - result.matchedSNPs;
    result.node = *best;
    result.formed = tree.formed(*best);
    result.tmrca = tree.tmrca(*best);
    return result;
}

namespace {

/// true derived, false ancestral, nullopt for a result that says neither (a no-call, an empty cell).
std::optional<bool> stateOf(const QString& result)
{
    const QString lower = result.toLower();
    if (lower.startsWith(QLatin1String("neg")) || lower == QLatin1String("-"))
        return false;
    if (lower.startsWith(QLatin1String("pos")) || lower == QLatin1String("+"))
        return true;
    return std::nullopt;
}

} // namespace

std::map<QString, bool> snpStates(const std::filesystem::path& file)
{
    const SimpleTable table = BigYDatasetChecker::simpleCSV(file);
    std::optional<qsizetype> resultColumn;
    for (qsizetype c = 0; c < table.header.size() && !resultColumn; ++c)
        if (table.header[c].toLower().contains(QLatin1String("result")))
            resultColumn = c;

    std::map<QString, bool> states;
    TableBudget names(toQString(file.filename()), cellListLimits);
    for (const QStringList& row : table.rows) {
        if (row.isEmpty() || row.front().isEmpty())
            continue;
        // A list without a result column lists the variants found, so each named row is derived.
        std::optional<bool> state = true;
        if (resultColumn && *resultColumn < row.size())
            state = stateOf(row[*resultColumn]);
        if (!state)
            continue;
        for (const QStringView part : QStringView(row.front()).tokenize(u'/', Qt::SkipEmptyParts)) {
            const QString name = trimBlanks(part.toString()).toUpper();
            if (name.isEmpty())
                continue;
            names.addCells();
            states[name] = *state;
        }
        names.endRow();
    }
    return states;
}

QSet<QString> derivedSNPNames(const std::filesystem::path& namedVariantsCSV)
{
    QSet<QString> derived;
    for (const auto& [name, isDerived] : snpStates(namedVariantsCSV))
        if (isDerived)
            derived.insert(name);
    return derived;
}

bool isSNPNameList(const DNAFileSummary& file)
{
    if (file.kind != DNAFileKind::yDNA)
        return false;
    const std::string extension = lowerExtension(file.url);
    if (extension != "csv" && extension != "tsv" && extension != "txt")
        return false;
    const QString key = (file.name + QLatin1Char(' ') + file.provenance.product.value_or(QString())).toLower();
    return key.contains(QLatin1String("named")) || key.contains(QLatin1String("snp_results"))
        || key.contains(QLatin1String("y-snp"));
}

} // namespace YHaplogroupClassifier

} // namespace sorvid
