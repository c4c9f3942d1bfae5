#pragma once
// Helpers of the mt engine tests. Samples are made here from the raw tree data (parents and edge
// polymorphisms), by the tests' own walk, so that the engine's state building is checked rather than
// reused.

#include "engine/haplogroups/PhyloTreeMT.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#define SORVID_REQUIRE_MT_DATA()                                                                                       \
    do {                                                                                                               \
        if (::sorvid::PhyloTreeMT::shared().nodeCount() == 0)                                                          \
            GTEST_SKIP() << "built without the published mt data";                                                     \
    } while (false)

namespace sorvid::test {

/// Position (1-based) to base ('d' for a deletion) of a branch, from the root's rCRS down its edges:
/// a back mutation ("152C!") drops the position, a base equal to the rCRS drops it, anything else sets it.
inline std::map<int, char> branchState(const PhyloTreeMT& tree, int node)
{
    std::vector<int> chain;
    for (int at = node; at >= 0; at = tree.parents[std::size_t(at)])
        chain.insert(chain.begin(), at);
    std::map<int, char> state;
    for (const int at : chain)
        for (const std::string& poly : tree.edgePolys[std::size_t(at)]) {
            std::size_t digits = 0;
            while (digits < poly.size() && std::isdigit(static_cast<unsigned char>(poly[digits])))
                ++digits;
            if (digits == 0 || digits == poly.size() || poly[digits] == '.')
                continue;
            const int position = std::stoi(poly.substr(0, digits));
            const char base = poly[digits];
            if (poly.back() == '!' || (base != 'd' && tree.rcrs[std::size_t(position) - 1] == base))
                state.erase(position);
            else
                state[position] = base;
        }
    return state;
}

inline std::set<std::string> stateTexts(const std::map<int, char>& state)
{
    std::set<std::string> texts;
    for (const auto& [position, base] : state)
        texts.insert(std::to_string(position) + base);
    return texts;
}

/// The rCRS with a branch's state applied: substituted bases, deleted positions removed, and the rCRS's
/// placeholder N at 3107 left out as real sequences do. insertions holds bases to insert after a position.
inline std::string sequenceOf(const std::string& rcrs, const std::map<int, char>& state,
                              const std::map<int, std::string>& insertions = {})
{
    std::string sequence;
    sequence.reserve(rcrs.size());
    for (std::size_t i = 0; i < rcrs.size(); ++i) {
        const auto change = state.find(int(i) + 1);
        if (change != state.end()) {
            if (change->second != 'd')
                sequence.push_back(change->second);
        } else if (rcrs[i] != 'N') {
            sequence.push_back(rcrs[i]);
        }
        if (const auto inserted = insertions.find(int(i) + 1); inserted != insertions.end())
            sequence += inserted->second;
    }
    return sequence;
}

inline int nodeNamed(const PhyloTreeMT& tree, const char* name)
{
    const auto it = tree.index.constFind(QString::fromLatin1(name));
    return it == tree.index.constEnd() ? -1 : it.value();
}

} // namespace sorvid::test
