#pragma once
// FTDNATree: one of FamilyTreeDNA's public haplotrees (Y-DNA or mtDNA), reduced to what the system uses:
// per branch its name, parent, kit count, and the most frequent countries and surnames of its testers,
// plus the same nodes as a YTree, so that YHaplogroupClassifier places a sample on it as on any Y tree.
//
// The public JSON document is reduced once, at install time, to a compact text of one line per branch
// (compactTSV); the store keeps that text and reads it back with parse. Line i is node i (0-based); every
// parent line comes before its children. Six tab-separated fields, lines joined by line feeds, no header
// and no final line feed:
//   name      the branch name; tabs, colons and line breaks become spaces, "|" becomes "/"
//   parent    the 0-based line index of the parent, -1 for a root
//   kits      the decimal kit count, 0 when the document gives none
//   variants  the defining variants, separated by single spaces (Y: upper-case names such as M269; mtDNA:
//             position and derived base such as 16519C); may be empty
//   countries at most 8 "name:count" entries joined by "|", most kits first; may be empty
//   surnames  the same for surnames
//
// Values are immutable and shared between threads (the store hands them out as shared_ptr<const>).

#include "engine/haplogroups/MtSampleProfile.h"
#include "engine/haplogroups/YTree.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace sorvid {

struct FTDNATree {
    enum class Kind { y, mt };

    /// A country or surname with the number of kits that give it.
    struct Count {
        QString name;
        std::int64_t kits = 0;
        bool operator==(const Count&) const = default;
    };

    struct Branch {
        QString name;
        std::ptrdiff_t parent = -1; ///< index into branches, -1 for a root; always below the branch's own
        std::int64_t kits = 0;
        std::vector<Count> countries; ///< at most 8, most kits first
        std::vector<Count> surnames; ///< at most 8, most kits first
        bool operator==(const Branch&) const = default;
    };

    Kind kind = Kind::y;
    std::vector<Branch> branches; ///< index i is node i of tree
    YTree tree;

    /// "y" or "mt": the kind's part of the file name.
    static QString rawValue(Kind kind);
    /// "FTDNA" or "FTDNA Mitotree": the source name of the tree, and the title of its placements.
    static QString sourceName(Kind kind);

    /// The compact text of a public haplotree JSON document. The walk starts at the roots (nodes without a
    /// parent, with parent 0, or with a parent no node has), smallest id first, and writes each subtree
    /// whole before the next sibling, children by ascending id; a node is written once, where it is first
    /// reached, and nodes no root reaches are left out. Throws FileStreamingError::invalidFormat with the
    /// JSON reader's detail for a document of the wrong shape, and "The FTDNA tree is empty or
    /// incomplete." when fewer than 101 branches are written. The nodes' lines count against largestBytes
    /// as they are read, and the written text again as it grows: past it, the reading stops there with
    /// ReferenceDownload::requireReadable's refusal (nodes that are later replaced or left out count too).
    /// done, when given, is told now and then how many leading bytes of json are read and no longer needed.
    static QByteArray compactTSV(std::string_view json, Kind kind,
                                 std::int64_t largestBytes = std::numeric_limits<std::int64_t>::max(),
                                 const std::function<void(std::size_t)>& done = {});

    /// The tree of a compact text. A line with fewer than six fields, a parent that is no integer or not
    /// below the line's own index, or a parent line that was itself left out, is left out with everything
    /// below it, so that no other line loses its place. Throws FileStreamingError::invalidFormat "The FTDNA
    /// tree is empty or incomplete." when fewer than 101 branches remain.
    static FTDNATree parse(std::string_view tsv, Kind kind);

    /// The base of a mitochondrial sample at every position it covers (1 to the rCRS length), as position
    /// and base ("73A"): the rCRS base, replaced by the sample's base for every substitution among its
    /// mutations (also outside the covered positions); insertions, deletions and unreadable mutations are
    /// left out. The names of the mtDNA tree's variants take this form.
    static QSet<QString> mtStates(const MtSampleProfile& profile);
};

} // namespace sorvid
