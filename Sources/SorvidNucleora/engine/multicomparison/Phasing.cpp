#include "engine/multicomparison/Phasing.h"

#include "engine/comparison/AutosomalComparer.h"
#include "engine/comparison/GenotypeLoader.h"
#include "engine/content/Localization.h"
#include "engine/multicomparison/MultiComparisonEngine.h"
#include "platform/tasks/Cancellation.h"
#include "platform/text/Format.h"

#include <algorithm>

namespace sorvid {

using AutosomalComparer::GenotypeMap;
using AutosomalComparer::Genotypes;
using AutosomalComparer::VariantOnlyRule;

PhasingError::PhasingError(std::string relationshipKey)
    : Error(formatText(t("phase.notParentChild"), {t(relationshipKey)}))
    , m_key(std::move(relationshipKey))
{
}

namespace Phasing {

namespace {

constexpr double childRead = 0.2;
constexpr double parentRead = 0.35;

void report(const ProgressCallback& progress, double fraction)
{
    if (progress)
        progress(fraction);
}

Genotypes readNormalised(const MultiParticipant& participant, const ComparisonEngine::ChainProvider& chains)
{
    return MultiComparisonEngine::normalize(AutosomalComparer::load(participant.file.url, false, {}), participant.build,
                                            chains);
}

/// The variant-only rule for two maps; refused maps stop the run.
VariantOnlyRule ruleFor(const Genotypes& a, const Genotypes& b, const DNAFileSummary& fileA,
                        const DNAFileSummary& fileB)
{
    if (!a.isVariantOnly || !b.isVariantOnly)
        return VariantOnlyRule::asLoaded;
    const auto rule =
        AutosomalComparer::variantOnlyRule(a, b, AutosomalComparer::pairByPosition(a.byPosition, b.byPosition).size());
    if (rule == VariantOnlyRule::refused)
        throw MultiComparisonError("multi.notComparable", fileA.name + QStringLiteral(" \u2194 ") + fileB.name);
    return rule;
}

/// The two halves with the reference base added at every usable site of a whole-genome match that
/// neither child nor parent lists: both carry the reference there.
void extendHalves(const PhasedChild& phased, const AutosomalComparer::SiteList& childSites,
                  const AutosomalComparer::SiteList& parentSites, const AutosomalComparer::SiteList& matchSites,
                  std::vector<MarkerKey>& keys, std::vector<char>& tested, std::vector<char>& other)
{
    keys.clear();
    tested.clear();
    other.clear();
    keys.reserve(phased.keys.size() + matchSites.size());
    tested.reserve(keys.capacity());
    other.reserve(keys.capacity());
    std::size_t p = 0;
    for (std::size_t s = 0; s < matchSites.size(); ++s) {
        const std::uint8_t base = matchSites.referenceBases[s];
        if (base == 0)
            continue;
        const MarkerKey key = matchSites.keys[s];
        while (p < phased.keys.size() && phased.keys[p] < key) {
            keys.push_back(phased.keys[p]);
            tested.push_back(phased.fromTested[p]);
            other.push_back(phased.fromOther[p]);
            ++p;
        }
        if ((p < phased.keys.size() && phased.keys[p] == key) || childSites.contains(key) || parentSites.contains(key))
            continue;
        keys.push_back(key);
        tested.push_back(char(base));
        other.push_back(char(base));
    }
    keys.insert(keys.end(), phased.keys.begin() + std::ptrdiff_t(p), phased.keys.end());
    tested.insert(tested.end(), phased.fromTested.begin() + std::ptrdiff_t(p), phased.fromTested.end());
    other.insert(other.end(), phased.fromOther.begin() + std::ptrdiff_t(p), phased.fromOther.end());
}

} // namespace

PhasedChild phase(const GenotypeMap& child, const GenotypeMap& parent)
{
    PhasedChild result;
    result.keys.reserve(child.size());
    result.fromTested.reserve(child.size());
    result.fromOther.reserve(child.size());
    std::size_t j = 0;
    for (std::size_t i = 0; i < child.size(); ++i) {
        const MarkerKey key = child.keys[i];
        if (keyChromosome(key) > 22)
            continue;
        while (j < parent.size() && parent.keys[j] < key)
            ++j;
        if (j == parent.size() || parent.keys[j] != key)
            continue;
        ++result.shared;
        const GenotypeCode c = child.codes[i], p = parent.codes[j];
        const char c1 = highBase(c), c2 = lowBase(c), p1 = highBase(p), p2 = lowBase(p);
        char tested = 0, other = 0;
        if (c1 == c2) {
            if (p1 == c1 || p2 == c1)
                tested = other = c1;
        } else if (p1 == p2) {
            if (p1 == c1)
                tested = c1, other = c2;
            else if (p1 == c2)
                tested = c2, other = c1;
        } else if (c == p) {
            ++result.ambiguous;
            continue;
        } else {
            const bool hasC1 = p1 == c1 || p2 == c1, hasC2 = p1 == c2 || p2 == c2;
            if (hasC1 != hasC2) {
                tested = hasC1 ? c1 : c2;
                other = hasC1 ? c2 : c1;
            }
        }
        if (tested == 0) {
            ++result.mendelianErrors;
            continue;
        }
        result.keys.push_back(key);
        result.fromTested.push_back(tested);
        result.fromOther.push_back(other);
    }
    return result;
}

std::vector<IBDSegment> haplotypeSegments(const std::vector<MarkerKey>& keys, const std::vector<char>& half,
                                          const GenotypeMap& match, const GeneticMap* map)
{
    AutosomalComparer::ChromosomeStates lists;
    std::size_t j = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const MarkerKey key = keys[i];
        while (j < match.size() && match.keys[j] < key)
            ++j;
        if (j == match.size() || match.keys[j] != key)
            continue;
        const GenotypeCode code = match.codes[j];
        const bool carried = highBase(code) == half[i] || lowBase(code) == half[i];
        lists[keyChromosome(key)].add(keyPosition(key), carried ? 1 : 0);
    }
    return AutosomalComparer::segments(
        lists, [](std::uint8_t state) { return state == 0; }, window, minimumCM, minimumSNPs, map);
}

PhasingResult run(const MultiParticipant& child, const MultiParticipant& parent,
                  const std::vector<MultiParticipant>& matches, const ComparisonEngine::ChainProvider& chains,
                  std::shared_ptr<const GeneticMap> geneticMap, const ProgressCallback& progress)
{
    const GeneticMap* map = geneticMap.get();
    PhasingResult result;
    result.child = child;
    result.parent = parent;
    result.geneticMapUsed = map != nullptr;

    Genotypes childG = readNormalised(child, chains);
    report(progress, childRead);
    Genotypes parentG = readNormalised(parent, chains);
    report(progress, parentRead);

    MarkerPairing pairing = MarkerPairing::position;
    if (ruleFor(childG, parentG, child.file, parent.file) == VariantOnlyRule::filled) {
        AutosomalComparer::fillReference(childG, parentG);
        AutosomalComparer::fillReference(parentG, childG);
        pairing = MarkerPairing::wholeGenomeVCF;
    }
    result.parentCheck = AutosomalComparer::compare(childG, parentG, pairing, map);
    result.parentCheck.build = GenomeBuild::grch37;
    if (const auto key = result.parentCheck.relationshipKey(); key != "rel.parentChild")
        throw PhasingError(std::string(key));

    result.phased = phase(childG.byPosition, parentG.byPosition);
    const AutosomalComparer::SiteList parentSites = std::move(parentG.sites);
    parentG = {};

    std::vector<MarkerKey> keys;
    std::vector<char> tested, other;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        throwIfCancelled();
        const MultiParticipant& match = matches[i];
        Genotypes matchG = readNormalised(match, chains);
        if (matchG.byPosition.empty())
            throw MultiComparisonError("multi.noData", match.file.name);
        SideComparison side;
        side.match = match;
        if (ruleFor(childG, matchG, child.file, match.file) == VariantOnlyRule::filled) {
            Genotypes childForMatch = childG;
            AutosomalComparer::fillReference(childForMatch, matchG);
            AutosomalComparer::fillReference(matchG, childG);
            side.unphased = AutosomalComparer::compare(childForMatch, matchG, MarkerPairing::wholeGenomeVCF, map);
            extendHalves(result.phased, childG.sites, parentSites, matchG.sites, keys, tested, other);
            side.testedSide = haplotypeSegments(keys, tested, matchG.byPosition, map);
            side.otherSide = haplotypeSegments(keys, other, matchG.byPosition, map);
        } else {
            side.unphased = AutosomalComparer::compare(childG, matchG, MarkerPairing::position, map);
            side.testedSide = haplotypeSegments(result.phased.keys, result.phased.fromTested, matchG.byPosition, map);
            side.otherSide = haplotypeSegments(result.phased.keys, result.phased.fromOther, matchG.byPosition, map);
        }
        side.unphased.build = GenomeBuild::grch37;
        result.sides.push_back(std::move(side));
        report(progress, parentRead + (1.0 - parentRead) * double(i + 1) / double(matches.size()));
    }
    return result;
}

} // namespace Phasing

} // namespace sorvid
