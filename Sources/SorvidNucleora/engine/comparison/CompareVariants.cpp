#include "engine/comparison/VariantSetComparison.h"
#include "engine/content/Localization.h"
#include "engine/coordinates/GenomeBuild.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/IntervalSet.h"
#include "engine/foundation/SimpleCSV.h"
#include "engine/foundation/VCFSiteReader.h"
#include "engine/haplogroups/YTreeStore.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <set>

namespace sorvid {

QString VariantSetComparison::Entry::id() const
{
    return QString::number(position) + u'|' + name.value_or(QString()) + u'|' + derived;
}

namespace ComparisonEngine {

namespace {

// A stable sort through an index: GCC 12 warns falsely about the optional name when std::stable_sort moves
// whole entries, and warnings are errors in the continuous build.
template <class Less>
void sortEntries(std::vector<VariantSetComparison::Entry>& entries, Less less)
{
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return less(entries[a], entries[b]); });
    std::vector<VariantSetComparison::Entry> sorted;
    sorted.reserve(entries.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
}

// In name mode the derived column carries the two results; the minus is U+2212.
const QString positiveInA = QStringLiteral("+ / \u2212");
const QString positiveInB = QStringLiteral("\u2212 / +");

bool isPlainBases(const QString& allele)
{
    return std::all_of(allele.begin(), allele.end(),
                       [](QChar c) { return c == u'A' || c == u'C' || c == u'G' || c == u'T' || c == u'N'; });
}

void report(const ProgressFn& progress, double fraction)
{
    if (progress)
        progress(fraction);
}

/// The Y haplogroup of an SNP name list on the installed YFull tree, else on the backbone; none for any
/// other file and whenever reading or placing fails, since the comparison stands without it.
std::optional<YHaplogroupResult> haplogroup(const DNAFileSummary& file)
{
    if (!YHaplogroupClassifier::isSNPNameList(file))
        return std::nullopt;
    QSet<QString> derived;
    try {
        derived = YHaplogroupClassifier::derivedSNPNames(file.url);
    } catch (const Error& error) {
        if (error.isCancellation())
            throw;
        return std::nullopt;
    }
    std::optional<YTree> installed;
    try {
        installed = YTreeStore::shared().detailedTree();
    } catch (const Error& error) {
        if (error.isCancellation())
            throw;
    }
    return YHaplogroupClassifier::classify(derived, installed ? *installed : YTree::backbone());
}

bool byNameThenStable(const VariantSetComparison::Entry& x, const VariantSetComparison::Entry& y)
{
    return x.name.value_or(QString()) < y.name.value_or(QString());
}

bool byPositionThenDerived(const VariantSetComparison::Entry& x, const VariantSetComparison::Entry& y)
{
    if (x.position != y.position)
        return x.position < y.position;
    return x.derived < y.derived;
}

VariantSetComparison compareByName(const DNAFileSummary& a, const DNAFileSummary& b, const ProgressFn& progress)
{
    const std::map<QString, bool> statesA = YHaplogroupClassifier::snpStates(a.url);
    report(progress, 0.4);
    const std::map<QString, bool> statesB = YHaplogroupClassifier::snpStates(b.url);
    report(progress, 0.8);

    VariantSetComparison result;
    result.byName = true;
    result.sameFileTypes = true;
    for (const auto& [name, positiveA] : statesA) {
        const auto inB = statesB.find(name);
        if (inB == statesB.end()) {
            if (positiveA)
                ++result.testedOnlyInOne;
        } else if (positiveA && inB->second) {
            ++result.shared;
        } else if (positiveA) {
            result.onlyA.push_back({0, name, positiveInA});
        } else if (inB->second) {
            result.onlyB.push_back({0, name, positiveInB});
        }
    }
    for (const auto& [name, positiveB] : statesB)
        if (positiveB && !statesA.contains(name))
            ++result.testedOnlyInOne;

    result.haplogroupA = haplogroup(a);
    result.haplogroupB = haplogroup(b);
    report(progress, 1.0);

    const auto positives = [](const std::map<QString, bool>& states) {
        return std::int64_t(std::count_if(states.begin(), states.end(), [](const auto& s) { return s.second; }));
    };
    result.countA = positives(statesA);
    result.countB = positives(statesB);
    sortEntries(result.onlyA, byNameThenStable);
    sortEntries(result.onlyB, byNameThenStable);
    return result;
}

/// The variants of a table with position, derived and ancestral (or ref) columns; every row that has
/// a position of 1 or more and both alleles counts as derived in that file.
std::map<VariantKey, VariantSetComparison::Entry> tableVariants(const std::filesystem::path& file)
{
    const SimpleTable table = BigYDatasetChecker::simpleCSV(file);
    const auto column = [&](const char* name) -> std::optional<qsizetype> {
        for (qsizetype i = 0; i < table.header.size(); ++i)
            if (table.header[i].toLower() == QLatin1String(name))
                return i;
        return std::nullopt;
    };
    const auto position = column("position");
    const auto name = column("snp_name");
    const auto derived = column("derived");
    auto ancestral = column("ancestral");
    if (!ancestral)
        ancestral = column("ref");

    std::map<VariantKey, VariantSetComparison::Entry> variants;
    if (!position || !derived || !ancestral)
        return variants;
    for (const QStringList& row : table.rows) {
        if (*position >= row.size())
            continue;
        const std::optional<std::int64_t> number = parseInt64(row[*position].toStdString());
        if (!number || *number < 1)
            continue;
        std::optional<QString> snp;
        if (name)
            snp = *name < row.size() ? row[*name] : QString();
        if (*derived >= row.size() || *ancestral >= row.size() || row[*derived].isEmpty() || row[*ancestral].isEmpty())
            continue;
        VariantKey key(*number, row[*ancestral], row[*derived]);
        VariantSetComparison::Entry entry{key.position, std::move(snp), key.alternative};
        variants.insert_or_assign(std::move(key), std::move(entry));
    }
    return variants;
}

std::map<VariantKey, VariantSetComparison::Entry> vcfVariants(const std::filesystem::path& file,
                                                              std::int64_t largestVariants)
{
    std::map<VariantKey, VariantSetComparison::Entry> variants;
    const auto onY = [](std::string_view chrom) { return IntervalSet::normalizeChrom(chrom) == "Y"; };
    const auto keepNone = [](std::string_view, std::int64_t) { return false; };
    VCFSiteReader::read(file, onY, {}, keepNone, [&](const VCFSite& site) {
        if (!site.isCompleteCall())
            return;
        const std::vector<std::int64_t> alleles = site.calledAlleles();
        if (std::none_of(alleles.begin(), alleles.end(), [](std::int64_t a) { return a >= 1; }))
            return;
        // Chromosome Y is haploid: a heterozygous call is a mapping artefact, not a variant.
        if (std::set<std::int64_t>(alleles.begin(), alleles.end()).size() > 1)
            return;
        if (site.filter != "PASS")
            return;
        const QString reference = QString::fromStdString(site.ref);
        for (const std::string& base : site.derivedBases()) {
            VariantKey key(site.position, reference, QString::fromStdString(base));
            VariantSetComparison::Entry entry{key.position, std::nullopt, key.alternative};
            variants.insert_or_assign(std::move(key), std::move(entry));
            if (std::int64_t(variants.size()) > largestVariants)
                throw FileStreamingError::invalidFormat(
                    QStringLiteral("mehr als %1 Datensätze in einer Datei").arg(largestVariants));
        }
    });
    return variants;
}

bool namesNamed(const DNAFileSummary& file)
{
    return QString::fromStdString(file.url.filename().string()).toLower().contains(u"named");
}

VariantSetComparison compareByPosition(const DNAFileSummary& a, const DNAFileSummary& b, const ProgressFn& progress)
{
    const std::optional<GenomeBuild> buildA = GenomeBuilds::from(a.provenance.referenceBuild);
    const std::optional<GenomeBuild> buildB = GenomeBuilds::from(b.provenance.referenceBuild);
    if (buildA && buildB && *buildA != *buildB)
        throw FileStreamingError::invalidFormat(t("compare.variantBuildMismatch"));

    const auto variantsA = derivedVariants(a);
    report(progress, 0.45);
    const auto variantsB = derivedVariants(b);
    report(progress, 0.9);

    VariantSetComparison result;
    result.byName = false;
    for (const auto& [key, entry] : variantsA) {
        if (variantsB.contains(key))
            ++result.shared;
        else
            result.onlyA.push_back(entry);
    }
    for (const auto& [key, entry] : variantsB)
        if (!variantsA.contains(key))
            result.onlyB.push_back(entry);

    result.haplogroupA = haplogroup(a);
    result.haplogroupB = haplogroup(b);
    report(progress, 1.0);

    sortEntries(result.onlyA, byPositionThenDerived);
    sortEntries(result.onlyB, byPositionThenDerived);
    result.countA = std::int64_t(variantsA.size());
    result.countB = std::int64_t(variantsB.size());
    const auto upperExtension = [](const DNAFileSummary& f) {
        return QString::fromStdString(f.url.extension().string()).toUpper();
    };
    result.sameFileTypes = upperExtension(a) == upperExtension(b) && namesNamed(a) == namesNamed(b);
    result.testedOnlyInOne = 0;
    return result;
}

} // namespace

VariantKey::VariantKey(std::int64_t position_, const QString& reference_, const QString& alternative_)
    : position(position_)
    , reference(reference_.toUpper())
    , alternative(alternative_.toUpper())
{
    if (!isPlainBases(reference) || !isPlainBases(alternative))
        return;
    while (reference.size() >= 2 && alternative.size() >= 2 && reference.back() == alternative.back()) {
        reference.chop(1);
        alternative.chop(1);
    }
    while (reference.size() >= 2 && alternative.size() >= 2 && reference.front() == alternative.front()
           && position < std::numeric_limits<std::int64_t>::max()) {
        reference.remove(0, 1);
        alternative.remove(0, 1);
        ++position;
    }
}

bool VariantKey::operator<(const VariantKey& other) const
{
    if (position != other.position)
        return position < other.position;
    if (reference != other.reference)
        return reference < other.reference;
    return alternative < other.alternative;
}

std::map<VariantKey, VariantSetComparison::Entry> derivedVariants(const DNAFileSummary& file,
                                                                  std::int64_t largestVariants)
{
    if (QString::fromStdString(file.url.extension().string()).toLower() == QLatin1String(".vcf"))
        return vcfVariants(file.url, largestVariants);
    return tableVariants(file.url);
}

VariantSetComparison compareVariants(const DNAFileSummary& a, const DNAFileSummary& b, const ProgressFn& progress)
{
    if (YHaplogroupClassifier::isSNPNameList(a) && YHaplogroupClassifier::isSNPNameList(b))
        return compareByName(a, b, progress);
    return compareByPosition(a, b, progress);
}

} // namespace ComparisonEngine

} // namespace sorvid
