#include "engine/genealogy/TreeCheck.h"

#include "engine/comparison/AutosomalComparer.h"
#include "engine/coordinates/GeneticMap.h"
#include "engine/intake/CompareCategory.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Error.h"

#include <map>
#include <memory>

namespace sorvid::TreeCheck {

using AutosomalComparer::Genotypes;

Verdict rate(double measured, const ExpectedSharing::Range& expected)
{
    if (measured < expected.low)
        return Verdict::low;
    if (measured > expected.high)
        return Verdict::high;
    return Verdict::fits;
}

QString verdictKey(Verdict verdict)
{
    switch (verdict) {
    case Verdict::fits: return QStringLiteral("tree.verdict.fits");
    case Verdict::low: return QStringLiteral("tree.verdict.low");
    case Verdict::high: return QStringLiteral("tree.verdict.high");
    }
    return {};
}

std::vector<LinkedPerson> linkedPeople(const std::vector<LinkedPerson>& people)
{
    std::vector<LinkedPerson> linked;
    for (const LinkedPerson& person : people)
        if (!person.gedcomID.isEmpty())
            linked.push_back(person);
    return linked;
}

std::vector<Row> pairs(const GedcomTree& tree, const std::vector<LinkedPerson>& linked)
{
    std::vector<Row> rows;
    for (std::size_t i = 0; i < linked.size(); ++i) {
        for (std::size_t j = i + 1; j < linked.size(); ++j) {
            const std::optional<GedcomTree::Relationship> relationship =
                tree.relationship(linked[i].gedcomID, linked[j].gedcomID);
            if (!relationship)
                continue;
            rows.push_back(
                {linked[i].owner, linked[j].owner, *relationship, ExpectedSharing::range(*relationship), std::nullopt});
        }
    }
    return rows;
}

std::optional<DNAFileSummary> autosomalFile(const QString& owner, const std::vector<DNAFileSummary>& files)
{
    std::optional<DNAFileSummary> vcf;
    for (const DNAFileSummary& file : files) {
        if (file.owner != owner || CompareCategory::of(file) != CompareCategory::autosomal)
            continue;
        if (QString::fromStdString(file.url.extension().string()).toLower() != QLatin1String(".vcf"))
            return file;
        if (!vcf)
            vcf = file;
    }
    return vcf;
}

Loader fileLoader()
{
    return [](const DNAFileSummary& file, bool keepNames) { return AutosomalComparer::load(file.url, keepNames, {}); };
}

namespace {

struct Kit {
    DNAFileSummary file;
    std::optional<GenomeBuild> build;
    std::shared_ptr<const Genotypes> genotypes; // null when the file could not be read
};

/// The comparison of two loaded kits by the rules of the file comparison (see the header).
AutosomalComparison compareKits(const Kit& a, const Kit& b, const ComparisonEngine::ChainProvider& chains,
                                const ComparisonEngine::MapProvider& maps)
{
    const Genotypes& ga = *a.genotypes;
    const Genotypes& gb = *b.genotypes;
    const std::shared_ptr<const GeneticMap> map = maps ? maps(a.build.value_or(GenomeBuild::grch37)) : nullptr;
    const bool namesKept = !ga.byName.empty() && !gb.byName.empty();
    const auto byName = [&] {
        return AutosomalComparer::compare(AutosomalComparer::pairByName(ga.byName, gb.byName), ga.count, gb.count,
                                          MarkerPairing::name, map.get());
    };
    if (a.build && b.build && *a.build != *b.build) {
        if (const std::shared_ptr<const LiftOverChain> chain = chains ? chains(*b.build) : nullptr) {
            const AutosomalComparer::GenotypeMap lifted =
                AutosomalComparer::liftedPositions(gb.byPosition, [&chain](int chromosome, std::int64_t position) {
                    return chain->lift(std::to_string(chromosome), position);
                });
            return AutosomalComparer::compare(AutosomalComparer::pairByPosition(ga.byPosition, lifted), ga.count,
                                              gb.count, MarkerPairing::liftover, map.get());
        }
        if (namesKept)
            return byName();
    }
    std::vector<AutosomalComparer::MarkerPair> paired = AutosomalComparer::pairByPosition(ga.byPosition, gb.byPosition);
    const std::int64_t smaller = std::min(ga.count, gb.count);
    if (namesKept && std::int64_t(paired.size()) < smaller / AutosomalComparer::nameFallbackDivisor)
        return byName();
    return AutosomalComparer::compare(std::move(paired), ga.count, gb.count, MarkerPairing::position, map.get());
}

} // namespace

void measure(std::vector<Row>& rows, const std::vector<DNAFileSummary>& files, const Loader& load,
             const ComparisonEngine::ChainProvider& chains, const ComparisonEngine::MapProvider& maps)
{
    std::map<QString, Kit> kits;
    for (const Row& row : rows)
        for (const QString& owner : {row.a, row.b})
            if (!kits.contains(owner))
                if (std::optional<DNAFileSummary> file = autosomalFile(owner, files))
                    kits[owner] = {*file, GenomeBuilds::from(file->provenance.referenceBuild), nullptr};

    // Names cost memory; they are kept only when some pair may have to be matched by them, that is unless
    // every kit names one and the same build.
    std::optional<GenomeBuild> common;
    bool oneBuild = !kits.empty();
    for (const auto& [owner, kit] : kits) {
        if (!kit.build || (common && *common != *kit.build))
            oneBuild = false;
        common = kit.build;
    }
    for (auto& [owner, kit] : kits) {
        try {
            kit.genotypes = std::make_shared<const Genotypes>(load(kit.file, !oneBuild));
        } catch (const Error&) {
            if (jobCancelled())
                throw;
        }
    }

    for (Row& row : rows) {
        throwIfCancelled();
        row.measured.reset();
        const auto a = kits.find(row.a);
        const auto b = kits.find(row.b);
        if (a == kits.end() || b == kits.end() || !a->second.genotypes || !b->second.genotypes)
            continue;
        try {
            const AutosomalComparison comparison = compareKits(a->second, b->second, chains, maps);
            // Too few shared markers, or markers too sparse for segments, measure nothing: 0 cM there would
            // read as "check the tree".
            const std::string_view key = comparison.relationshipKey();
            if (key == "rel.tooFewSNPs" || key == "rel.tooSparse")
                continue;
            row.measured = totalCM(comparison.halfIdentical);
        } catch (const Error&) {
            if (jobCancelled())
                throw;
        }
    }
}

} // namespace sorvid::TreeCheck
