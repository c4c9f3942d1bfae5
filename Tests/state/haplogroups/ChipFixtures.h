#pragma once
// Chip raw-data files and YBrowse lists for the chip haplogroup analysis and its card. A man is written
// as the Y-SNP names he carries derived: the list places each name at an invented GRCh37 position
// (ancestral C, derived T), and the chip file calls T there. The mt calls come from a branch of the mt tree,
// walked by the tests' own code, filled up with reference calls to the count asked for.

#include "engine/foundation/DataFolderModel.h"
#include "engine/haplogroups/MtFixtures.h"
#include "engine/haplogroups/PhyloTreeMT.h"
#include "engine/haplogroups/YBrowseFixtures.h"
#include "support/TestSupport.h"

#include <QByteArray>

#include <map>
#include <string>
#include <vector>

namespace sorvid::test {

/// Names of the backbone's R-M222 lineage and of two R1a branches off it, in the order of their positions.
inline const std::vector<std::string> chipYNames = {"M207", "M269", "L23",  "L51",  "L52",
                                                    "P312", "L21",  "M222", "M198", "M417"};
/// A man of R-L21 on the backbone: his lineage down to L21 and nothing else.
inline const std::vector<std::string> chipManOfL21 = {"M207", "M269", "L23", "L51", "L52", "P312", "L21"};

inline std::int64_t chipYPosition(const std::string& name)
{
    for (std::size_t i = 0; i < chipYNames.size(); ++i)
        if (chipYNames[i] == name)
            return 21'000'000 + std::int64_t(i) * 1000;
    return 0;
}

/// A YBrowse list that names chipYNames, padded with invented SNPs to the size of a valid list.
inline QByteArray chipYBrowseList()
{
    QByteArray extra;
    for (const std::string& name : chipYNames)
        extra += ybrowseLine(chipYPosition(name), QByteArray::fromStdString(name), 'C', 'T');
    return ybrowseList(1001, extra);
}

/// count mt calls of the branch named branch (nullptr: the rCRS itself): every substitution of the branch
/// first, then reference calls at other positions. Empty when the mt tree is not built in.
inline std::map<int, char> chipMtCalls(const char* branch, std::size_t count)
{
    std::map<int, char> calls;
    const PhyloTreeMT& tree = PhyloTreeMT::shared();
    if (tree.nodeCount() == 0)
        return calls;
    if (branch)
        for (const auto& [position, base] : branchState(tree, nodeNamed(tree, branch)))
            if (base != 'd' && calls.size() < count)
                calls[position] = base;
    for (int position = 150; calls.size() < count && position <= 16'569; position += 137)
        if (!calls.count(position) && tree.rcrs[std::size_t(position) - 1] != 'N')
            calls.emplace(position, tree.rcrs[std::size_t(position) - 1]);
    return calls;
}

/// A chip file in the tab layout: a few autosomal calls, the Y calls (derived at the names given, ancestral
/// at the other names of the list), then the mt calls.
inline std::string chipFile(const std::vector<std::string>& derived, const std::map<int, char>& mt, bool male = true)
{
    std::string text = "# rsid\tchromosome\tposition\tgenotype\nrs1\t1\t752566\tAG\nrs2\t2\t10001\tCC\n";
    if (male)
        for (const std::string& name : chipYNames) {
            const bool isDerived = std::find(derived.begin(), derived.end(), name) != derived.end();
            text += "rs" + name + "\tY\t" + std::to_string(chipYPosition(name)) + '\t' + (isDerived ? "T" : "C") + '\n';
        }
    for (const auto& [position, base] : mt)
        text += "i" + std::to_string(position) + "\tMT\t" + std::to_string(position) + '\t' + base + '\n';
    return text;
}

/// Writes text to path and gives the summary of an autosomal chip file there; build is the provenance's
/// build label, none for nullptr.
inline DNAFileSummary chipSummary(const std::filesystem::path& path, const std::string& text, const char* build)
{
    writeFile(path, text);
    DNAFileSummary file;
    file.url = file.id = path;
    file.name = QString::fromStdString(path.filename().string());
    file.kind = DNAFileKind::autosomal;
    if (build)
        file.provenance.referenceBuild = QString::fromLatin1(build);
    return file;
}

} // namespace sorvid::test
