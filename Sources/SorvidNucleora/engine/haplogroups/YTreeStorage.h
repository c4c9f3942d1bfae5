#pragma once
// The read-only arrays behind a YTree; private to the tree and its builder.

#include "engine/haplogroups/SNPNameIndex.h"
#include "engine/haplogroups/YTree.h"

namespace sorvid {

struct YTree::Storage {
    QString sourceName;
    std::vector<QString> names;
    std::vector<std::ptrdiff_t> parents;
    std::vector<int> depth;
    std::vector<std::optional<YAge>> formed;
    std::vector<std::optional<YAge>> tmrca;

    SNPNameIndex snpNames;
    /// Node i holds the name ids nodeSNPs[nodeSNPBegin[i] .. nodeSNPBegin[i + 1]), ascending.
    std::vector<std::uint32_t> nodeSNPBegin{0};
    std::vector<std::uint32_t> nodeSNPs;
    /// Name id k is held by the nodes holders[holderBegin[k] .. holderBegin[k + 1]), ascending.
    std::vector<std::uint32_t> holderBegin;
    std::vector<std::int32_t> holders;
};

} // namespace sorvid
