// The compact FamilyTreeDNA tree text read back into an FTDNATree, and the mitochondrial states that the
// mtDNA tree is matched against.

#include "engine/haplogroups/FTDNATree.h"

#include "engine/foundation/ByteText.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/FTDNATreeText.h"
#include "engine/haplogroups/PhyloTreeMT.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"

#include <map>

namespace sorvid {

QString FTDNATree::rawValue(Kind kind)
{
    return kind == Kind::y ? QStringLiteral("y") : QStringLiteral("mt");
}

QString FTDNATree::sourceName(Kind kind)
{
    return kind == Kind::y ? QStringLiteral("FTDNA") : QStringLiteral("FTDNA Mitotree");
}

namespace {

constexpr std::size_t fieldCount = 6;

/// "Germany:12|England:3": the entries that are a name and a decimal count; anything else is skipped.
std::vector<FTDNATree::Count> counts(std::string_view field)
{
    std::vector<FTDNATree::Count> result;
    bytetext::forEachNonEmpty(field, '|', [&](std::string_view entry) {
        std::string_view parts[3];
        std::size_t found = 0;
        bytetext::forEachNonEmpty(entry, ':', [&](std::string_view part) {
            if (found < 3)
                parts[found] = part;
            ++found;
        });
        if (found != 2)
            return;
        if (const auto kits = parseInt64(parts[1]))
            result.push_back({decodeUtf8(parts[0]), *kits});
    });
    return result;
}

} // namespace

FTDNATree FTDNATree::parse(std::string_view tsv, Kind kind)
{
    FTDNATree result;
    result.kind = kind;
    YTreeBuilder builder;
    // The branch each line became, -1 for a line that was left out. Parents name lines, so a left-out line
    // must not move the lines after it.
    std::vector<std::ptrdiff_t> branchOfLine;
    std::vector<std::string_view> fields;
    std::string_view rest = tsv;
    std::string_view line;
    while (bytetext::takeLine(rest, line)) {
        if (line.empty())
            continue;
        const auto lineIndex = std::ptrdiff_t(branchOfLine.size());
        branchOfLine.push_back(-1);
        if (bytetext::splitKeepingEmpty(line, '\t', fields) < fieldCount)
            continue;
        const auto parentLine = parseInt64(fields[1]);
        // A parent at or after its own line would let a walk up the tree loop or leave the arrays.
        if (!parentLine || *parentLine < -1 || *parentLine >= lineIndex)
            continue;
        std::ptrdiff_t parent = -1;
        if (*parentLine >= 0) {
            parent = branchOfLine[std::size_t(*parentLine)];
            if (parent < 0)
                continue;
        }
        Branch branch;
        branch.name = decodeUtf8(fields[0]);
        branch.parent = parent;
        branch.kits = parseInt64(fields[2]).value_or(0);
        branch.countries = counts(fields[4]);
        branch.surnames = counts(fields[5]);
        branchOfLine.back() = builder.addNode(branch.name, parent);
        bytetext::forEachNonEmpty(fields[3], ' ', [&](std::string_view variant) { builder.addSNP(variant); });
        result.branches.push_back(std::move(branch));
    }
    if (std::int64_t(result.branches.size()) < ftdnatext::minimumBranches)
        throw FileStreamingError::invalidFormat(ftdnatext::incompleteTree());
    result.tree = builder.build(sourceName(kind));
    return result;
}

QSet<QString> FTDNATree::mtStates(const MtSampleProfile& profile)
{
    const std::string& rcrs = PhyloTreeMT::shared().rcrs;
    std::map<std::int64_t, char> bases;
    for (const std::int32_t position : profile.covered.positions)
        if (position >= 1 && std::size_t(position) <= rcrs.size())
            bases[position] = rcrs[std::size_t(position) - 1];
    for (const std::string& mutation : profile.mutations) {
        const auto parsed = PhyloTreeMT::parse(mutation);
        if (!parsed || parsed->isInsertion || parsed->base == 'd')
            continue;
        bases[parsed->position] = char(parsed->base);
    }
    QSet<QString> states;
    states.reserve(qsizetype(bases.size()));
    for (const auto& [position, base] : bases)
        states.insert(QString::number(position) + QLatin1Char(base));
    return states;
}

} // namespace sorvid
