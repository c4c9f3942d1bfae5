#include "engine/comparison/ComparisonExport.h"

#include "platform/text/Numbers.h"

namespace sorvid::ComparisonExport {

namespace {

/// Six decimals and a point, whatever the locale.
constexpr int realDecimals = 6;

QString whole(std::int64_t value)
{
    return QString::number(value);
}

QString whole(std::size_t value)
{
    return QString::number(qulonglong(value));
}

QString real(double value)
{
    return formatFixedQ(value, realDecimals);
}

/// A table whose lines all start with the identity of the two files.
class Builder {
public:
    Builder(const DNAFileSummary& a, const DNAFileSummary& b, const QStringList& headers)
        : m_identity(identity(a, b))
    {
        m_table.headers = identityHeaders() + headers;
    }

    void add(const QStringList& cells) { m_table.rows.push_back(m_identity + cells); }
    DelimitedTable table() && { return std::move(m_table); }

private:
    QStringList m_identity;
    DelimitedTable m_table;
};

Builder metrics(const DNAFileSummary& a, const DNAFileSummary& b)
{
    return Builder(a, b, {QStringLiteral("metric"), QStringLiteral("value")});
}

} // namespace

QStringList identityHeaders()
{
    return {QStringLiteral("file_a"),      QStringLiteral("person_a"),   QStringLiteral("kit_a"),
            QStringLiteral("reference_a"), QStringLiteral("file_b"),     QStringLiteral("person_b"),
            QStringLiteral("kit_b"),       QStringLiteral("reference_b")};
}

QStringList identity(const DNAFileSummary& a, const DNAFileSummary& b)
{
    const auto of = [](const DNAFileSummary& file) {
        return QStringList{file.name, file.owner, file.provenance.kitNumber.value_or(QString()),
                           file.provenance.referenceBuild.value_or(QStringLiteral("unknown"))};
    };
    return of(a) + of(b);
}

QString ystrLabel(const YSTRComparisonEntry& entry)
{
    if (entry.profile.name && !entry.profile.name->isEmpty())
        return *entry.profile.name;
    if (entry.profile.kit && !entry.profile.kit->isEmpty())
        return *entry.profile.kit;
    return whole(entry.profile.id);
}

DelimitedTable summary(const VariantSetComparison& r, const DNAFileSummary& a, const DNAFileSummary& b)
{
    Builder table = metrics(a, b);
    table.add({QStringLiteral("variants_a"), whole(r.countA)});
    table.add({QStringLiteral("variants_b"), whole(r.countB)});
    table.add({QStringLiteral("shared"), whole(r.shared)});
    table.add({QStringLiteral("only_a"), whole(r.onlyA.size())});
    table.add({QStringLiteral("only_b"), whole(r.onlyB.size())});
    table.add({QStringLiteral("tested_only_in_one"), whole(r.testedOnlyInOne)});
    table.add({QStringLiteral("matched_by"), r.byName ? QStringLiteral("name") : QStringLiteral("position_ref_alt")});
    return std::move(table).table();
}

DelimitedTable summary(const MtComparison& r, const DNAFileSummary& a, const DNAFileSummary& b)
{
    Builder table = metrics(a, b);
    table.add({QStringLiteral("haplogroup_a"), r.haplogroupA.best.name});
    table.add({QStringLiteral("haplogroup_b"), r.haplogroupB.best.name});
    table.add({QStringLiteral("genetic_distance"), whole(r.geneticDistance)});
    table.add({QStringLiteral("shared_mutations"), whole(r.shared.size())});
    return std::move(table).table();
}

DelimitedTable summary(const RegionComparison& r, const DNAFileSummary& a, const DNAFileSummary& b)
{
    Builder table = metrics(a, b);
    table.add({QStringLiteral("length_a_bp"), whole(r.lengthA)});
    table.add({QStringLiteral("length_b_bp"), whole(r.lengthB)});
    table.add({QStringLiteral("intersection_bp"), whole(r.intersection)});
    table.add({QStringLiteral("union_bp"), whole(r.unionLength())});
    table.add({QStringLiteral("jaccard"), real(r.jaccard())});
    return std::move(table).table();
}

DelimitedTable summary(const MatchListComparison& r, const DNAFileSummary& a, const DNAFileSummary& b)
{
    Builder table = metrics(a, b);
    table.add({QStringLiteral("shared_matches"), whole(r.common.size())});
    table.add({QStringLiteral("only_a"), whole(r.onlyA.size())});
    table.add({QStringLiteral("only_b"), whole(r.onlyB.size())});
    return std::move(table).table();
}

DelimitedTable summary(const YSTRComparison& r, const DNAFileSummary& a, const DNAFileSummary& b)
{
    Builder table = metrics(a, b);
    for (const YSTRComparisonEntry& entry : r.entries) {
        const QString label = ystrLabel(entry);
        table.add({label + QStringLiteral(".compared_markers"), whole(entry.compared)});
        table.add({label + QStringLiteral(".genetic_distance"), whole(entry.distance)});
        table.add({label + QStringLiteral(".assessment"), entry.relationshipKey()});
    }
    return std::move(table).table();
}

std::optional<DelimitedTable> details(const VariantSetComparison& r, const DNAFileSummary& a, const DNAFileSummary& b)
{
    Builder table(a, b,
                  {QStringLiteral("membership"), QStringLiteral("position_1based"), QStringLiteral("marker"),
                   QStringLiteral("derived")});
    const auto add = [&](const char* membership, const std::vector<VariantSetComparison::Entry>& entries) {
        for (const auto& entry : entries)
            table.add({QLatin1String(membership), entry.position >= 1 ? whole(entry.position) : QString(),
                       entry.name.value_or(QString()), entry.derived});
    };
    add("only_a", r.onlyA);
    add("only_b", r.onlyB);
    return std::move(table).table();
}

std::optional<DelimitedTable> details(const MtComparison& r, const DNAFileSummary& a, const DNAFileSummary& b)
{
    Builder table(a, b, {QStringLiteral("membership"), QStringLiteral("mutation")});
    const auto add = [&](const char* membership, const std::vector<std::string>& mutations) {
        for (const std::string& mutation : mutations)
            table.add({QLatin1String(membership), QString::fromStdString(mutation)});
    };
    add("shared", r.shared);
    add("only_a", r.onlyA);
    add("only_b", r.onlyB);
    return std::move(table).table();
}

std::optional<DelimitedTable> details(const RegionComparison&, const DNAFileSummary&, const DNAFileSummary&)
{
    return std::nullopt;
}

std::optional<DelimitedTable> details(const MatchListComparison& r, const DNAFileSummary& a, const DNAFileSummary& b)
{
    Builder table(a, b,
                  {QStringLiteral("membership"), QStringLiteral("name"), QStringLiteral("haplogroup"),
                   QStringLiteral("distance"), QStringLiteral("ancestor")});
    const auto add = [&](const char* membership, const std::vector<MatchListComparison::Match>& matches) {
        for (const auto& match : matches)
            table.add({QLatin1String(membership), match.name, match.haplogroup, match.distance, match.ancestor});
    };
    add("shared", r.common);
    add("only_a", r.onlyA);
    add("only_b", r.onlyB);
    return std::move(table).table();
}

std::optional<DelimitedTable> details(const YSTRComparison& r, const DNAFileSummary& a, const DNAFileSummary& b)
{
    Builder table(a, b,
                  {QStringLiteral("profile"), QStringLiteral("marker"), QStringLiteral("value_a"),
                   QStringLiteral("value_b"), QStringLiteral("steps")});
    for (const YSTRComparisonEntry& entry : r.entries) {
        const QString label = ystrLabel(entry);
        for (const YSTRDifference& difference : entry.differences)
            table.add({label, difference.marker, difference.valueA, difference.valueB, whole(difference.steps)});
    }
    return std::move(table).table();
}

} // namespace sorvid::ComparisonExport
