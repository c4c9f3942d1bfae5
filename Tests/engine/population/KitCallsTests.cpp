#include "engine/population/KitCalls.h"

#include <gtest/gtest.h>

using namespace sorvid;

TEST(KitCalls, KeepsCalledAutosomalAndXMarkersInKeyOrder)
{
    struct Row {
        const char* chromosome;
        std::int64_t position;
        const char* genotype;
        bool noCall;
    };
    const Row rows[] = {
        {"2", 500, "GA", false},
        {"1", 900, "CC", false},
        {"X", 70, "T", false}, // one base of a chromosome present once: doubled
        {"chr1", 100, "0/1 (A/G)", false}, // a VCF call names its bases
        {"1", 900, "CT", false}, // the later call at one key stands
        {"Y", 10, "A", false},
        {"MT", 20, "G", false},
        {"3", 30, "--", true},
        {"3", 40, "AN", false},
        {"3", 50, "DI", false},
        {"3", 4294967296, "AA", false}, // does not fit a key
        {"3", 60, "0/1 (A/GT)", false},
    };
    VariantList variants;
    for (const Row& row : rows) {
        VariantList::Fields fields;
        fields.chromosome = row.chromosome;
        fields.position = row.position;
        fields.genotype = row.genotype;
        fields.isNoCall = row.noCall;
        variants.append(fields);
    }
    const KitCalls calls = kitCalls(variants);
    const std::vector<std::uint64_t> keys = {(1ull << 32) | 100, (1ull << 32) | 900, (2ull << 32) | 500,
                                             (23ull << 32) | 70};
    const std::vector<std::uint16_t> codes = {0x4147, 0x4354, 0x4147, 0x5454};
    EXPECT_EQ(calls.keys, keys);
    EXPECT_EQ(calls.codes, codes);
}
