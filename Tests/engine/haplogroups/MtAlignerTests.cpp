#include "MtFixtures.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/MtAligner.h"
#include "engine/haplogroups/MtFastaText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace sorvid;
using Strings = std::vector<std::string>;

namespace {

const std::string& rcrs()
{
    return PhyloTreeMT::shared().rcrs;
}

/// The rCRS as a real sequence has it: without the placeholder N at 3107.
std::string plainReference()
{
    std::string sequence = rcrs();
    sequence.erase(3106, 1);
    return sequence;
}

/// The 0-based index of the first base of the longest run of base ending at 1-based position end.
std::size_t runStart(std::size_t end, char base)
{
    std::size_t start = end - 1;
    while (start > 0 && rcrs()[start - 1] == base)
        --start;
    return start;
}

} // namespace

TEST(MtAlignerTest, ReferenceItselfHasNoDifferences)
{
    SORVID_REQUIRE_MT_DATA();
    const MtSampleProfile withN = MtAligner::profile(Strings{rcrs()});
    EXPECT_TRUE(withN.mutations.empty());
    EXPECT_EQ(withN.covered.count(), 16568u);
    EXPECT_FALSE(withN.covered.contains(3107));
    EXPECT_EQ(withN.sequenceLength, 16569);
    EXPECT_EQ(withN.unknownBases, 1);

    const MtSampleProfile plain = MtAligner::profile(Strings{plainReference()});
    EXPECT_EQ(plain.mutations, Strings{"3107d"});
    EXPECT_EQ(plain.covered.count(), 16569u);
}

TEST(MtAlignerTest, WritesLengthChangesAtTheThreePrimeEndOfTheirRepeat)
{
    SORVID_REQUIRE_MT_DATA();
    const std::string ref = plainReference(); // positions below 3107 keep their index
    const auto withInsertion = [&](std::size_t after, const std::string& bases) {
        std::string s = ref;
        s.insert(after, bases);
        return MtAligner::profile(Strings{s}).mutations;
    };
    const auto without = [&](std::size_t first, std::size_t count) {
        std::string s = ref;
        s.erase(first, count);
        return MtAligner::profile(Strings{s}).mutations;
    };
    // One extra C anywhere in the C run that ends at 315.
    for (std::size_t at = runStart(315, 'C'); at <= 315; ++at)
        EXPECT_EQ(withInsertion(at, "C"), (Strings{"315.1C", "3107d"})) << at;
    EXPECT_EQ(withInsertion(runStart(309, 'C') + 2, "CC"), (Strings{"309.1CC", "3107d"}));
    // Losing positions 517 and 518 is the loss of one AC unit of the repeat ending at 524.
    EXPECT_EQ(without(516, 2), (Strings{"523d", "524d", "3107d"}));
    // The common 9-base deletion, taken out of either copy of its repeat, stands where the tree has it.
    const Strings nineBases = {"3107d", "8281d", "8282d", "8283d", "8284d",
                               "8285d", "8286d", "8287d", "8288d", "8289d"};
    const std::size_t index8281 = 8281 - 2; // 0-based, one less for the missing 3107
    EXPECT_EQ(without(index8281, 9), nineBases);
    EXPECT_EQ(without(index8281 - 9, 9), nineBases);

    std::string substituted = ref;
    substituted[262] = 'G';
    EXPECT_EQ(MtAligner::profile(Strings{substituted}).mutations, (Strings{"263G", "3107d"}));
}

TEST(MtAlignerTest, UnknownBasesAndShortOrOverhangingSequences)
{
    SORVID_REQUIRE_MT_DATA();
    std::string masked = plainReference();
    masked.replace(999, 50, 50, 'N');
    const MtSampleProfile profile = MtAligner::profile(Strings{masked});
    EXPECT_EQ(profile.mutations, Strings{"3107d"});
    EXPECT_EQ(profile.covered.count(), 16569u - 50);
    EXPECT_FALSE(profile.covered.contains(1000));
    EXPECT_FALSE(profile.covered.contains(1049));
    EXPECT_TRUE(profile.covered.contains(1050));
    EXPECT_EQ(profile.unknownBases, 50);

    const MtSampleProfile tooShort = MtAligner::profile(Strings{rcrs().substr(1000, 29)});
    EXPECT_EQ(tooShort, MtSampleProfile{});

    std::mt19937 random(7);
    std::string foreign;
    for (int i = 0; i < 80; ++i)
        foreign.push_back("ACGT"[random() % 4]);
    const MtSampleProfile longTail = MtAligner::profile(Strings{plainReference() + foreign});
    EXPECT_TRUE(longTail.covered.empty());
    EXPECT_EQ(longTail.sequenceLength, 16568 + 80);
    EXPECT_TRUE(MtAligner::profile(Strings{foreign + plainReference()}).covered.empty());

    const MtSampleProfile shortHead = MtAligner::profile(Strings{foreign.substr(0, 40) + plainReference()});
    ASSERT_EQ(shortHead.mutations.size(), 2u);
    EXPECT_TRUE(shortHead.mutations[0].starts_with("0.1")) << shortHead.mutations[0];
    EXPECT_EQ(shortHead.mutations[0].size(), 43u);
    EXPECT_EQ(shortHead.covered.count(), 16569u);
}

TEST(MtAlignerTest, MergesTheDifferencesOfSeveralSequences)
{
    SORVID_REQUIRE_MT_DATA();
    std::string first = rcrs().substr(0, 3000);
    std::string second = rcrs().substr(10000, 3000);
    first[262] = 'G';
    second[2705] = 'G'; // position 12706
    const MtSampleProfile profile = MtAligner::profile(Strings{second, first, first});
    EXPECT_EQ(profile.mutations, (Strings{"263G", "12706G"}));
    EXPECT_EQ(profile.covered.count(), 6000u); // both copies of first cover the same positions
    EXPECT_EQ(profile.sequenceLength, 9000);
}

TEST(MtAlignerTest, RefusesASequenceTooLongToAlign)
{
    const std::string ref(1000, 'A');
    const std::string fits(std::size_t(MtAligner::longestQuery(1000, 60)), 'A');
    EXPECT_NO_THROW(MtAligner::align(fits, ref, 0, 60));
    EXPECT_THROW(MtAligner::align(fits + "A", ref, 0, 60), FileStreamingError);

    SORVID_REQUIRE_MT_DATA();
    const std::string genome = plainReference();
    try {
        MtAligner::profile(Strings{genome + genome});
        FAIL() << "a doubled genome was aligned";
    } catch (const FileStreamingError& e) {
        EXPECT_EQ(e.kind(), FileStreamingError::Kind::invalidFormat);
        EXPECT_TRUE(e.detail().contains(QStringLiteral("zu lang"))) << e.detail().toStdString();
    }
}

TEST(MtAlignerTest, ReadsFastaFiles)
{
    test::TempDir dir;
    const auto write = [&](const std::string& name, std::string_view text) {
        test::writeFile(dir / name, text);
        return dir / name;
    };
    EXPECT_EQ(MtFastaText::sequences("\xEF\xBB\xBF"
                                     ">one\r\nac gt\r\n\r\nUR*-\v>two\nACGT\xE2\x80\xA8>three\n\n>empty\n"),
              (Strings{"ACGTNNNN", "ACGT"}));
    EXPECT_EQ(MtFastaText::sequences("before\n>header\nafter"), (Strings{"NNNNNN", "ANTNN"}));

    try {
        MtAligner::profile(write("latin1.fasta", ">x\n\xE9\n"));
        FAIL() << "invalid UTF-8 was read";
    } catch (const FileStreamingError& e) {
        EXPECT_EQ(e.kind(), FileStreamingError::Kind::invalidFormat);
    }
    EXPECT_THROW(MtAligner::profile(dir / "missing.fasta"), FileStreamingError);
    EXPECT_EQ(MtAligner::profile(write("headers.fasta", ">only\n>headers\n")), MtSampleProfile{});

    SORVID_REQUIRE_MT_DATA();
    std::string lower;
    for (std::size_t i = 0; i < rcrs().size(); i += 70)
        lower += rcrs().substr(i, 70) + "\r\n";
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return char(std::tolower(c)); });
    const MtSampleProfile fromFile = MtAligner::profile(write("rcrs.fasta", ">rCRS\r\n" + lower));
    EXPECT_TRUE(fromFile.mutations.empty());
    EXPECT_EQ(fromFile.covered.count(), 16568u);
}
