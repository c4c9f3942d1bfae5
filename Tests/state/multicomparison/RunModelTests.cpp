// The run models of the multi-comparison and phasing windows: only the latest run reaches the window, a
// cancelled run ends silently, and failures become the texts the windows show.

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "state/multicomparison/MultiComparisonModel.h"
#include "state/multicomparison/PhasingModel.h"
#include "state/multicomparison/SelectionRules.h"
#include "support/TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace sorvid;
using namespace std::chrono_literals;

namespace {

DNAFileSummary file(const char* owner, const char* name, const char* build = nullptr)
{
    DNAFileSummary f;
    f.owner = QString::fromUtf8(owner);
    f.name = QString::fromUtf8(name);
    f.url = f.id = std::filesystem::path("/data") / owner / name;
    f.kind = DNAFileKind::autosomal;
    if (build)
        f.provenance.referenceBuild = QString::fromUtf8(build);
    return f;
}

} // namespace

TEST(MultiComparisonModel, AReplacedRunNeverShowsAndFailuresBecomeTexts)
{
    std::atomic<bool> release{false};
    MultiComparisonModel model([&](const std::vector<MultiParticipant>& people, const auto& progress) {
        if (people.size() == 3) { // the first run waits until it has been replaced
            while (!release)
                std::this_thread::sleep_for(1ms);
            MultiComparisonResult stale;
            stale.participants = people;
            return stale;
        }
        if (people.empty())
            throw MultiComparisonError("multi.noData", QStringLiteral("kit.txt"));
        progress(MultiProgress{0.5, "multi.comparing", QStringLiteral("1 / 1")});
        MultiComparisonResult fresh;
        fresh.participants = people;
        return fresh;
    });
    const MultiParticipant p{file("A", "a.txt"), GenomeBuild::grch37};
    model.start({p, p, p});
    EXPECT_EQ(model.progress()->key, "multi.loading");
    model.start({p, p});
    release = true;
    ASSERT_TRUE(test::waitUntil([&] { return !model.progress(); }));
    ASSERT_TRUE(model.result());
    EXPECT_EQ(model.result()->participants.size(), 2u);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.result()->participants.size(), 2u);

    model.start({});
    ASSERT_TRUE(test::waitUntil([&] { return !model.progress(); }));
    EXPECT_FALSE(model.result());
    EXPECT_EQ(model.error(), t("multi.noData") + QStringLiteral("\nkit.txt"));

    release = false;
    model.start({p, p, p});
    model.cancel();
    EXPECT_FALSE(model.progress());
    release = true;
    std::this_thread::sleep_for(20ms);
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.result());
    EXPECT_FALSE(model.error());
}

TEST(PhasingModel, ACancelledOrReplacedRunIsNotApplied)
{
    std::atomic<bool> release{false};
    PhasingModel model([&](const MultiParticipant& child, const MultiParticipant&,
                           const std::vector<MultiParticipant>& matches, const auto&) {
        if (!matches.empty()) {
            while (!release)
                std::this_thread::sleep_for(1ms);
        }
        if (child.file.name == u"sibling.txt")
            throw PhasingError("rel.fullSibling");
        PhasingResult result;
        result.child = child;
        for (const MultiParticipant& m : matches)
            result.sides.push_back({m, {}, {}, {}});
        return result;
    });
    const MultiParticipant child{file("C", "c.txt"), GenomeBuild::grch37};
    model.start(child, child, {child});
    const auto first = model.runNumber();
    model.start(child, child, {});
    EXPECT_GT(model.runNumber(), first);
    ASSERT_TRUE(test::waitUntil([&] { return !model.progress(); }));
    release = true;
    std::this_thread::sleep_for(20ms);
    QCoreApplication::processEvents();
    ASSERT_TRUE(model.result());
    EXPECT_TRUE(model.result()->sides.empty());

    model.start({file("S", "sibling.txt"), GenomeBuild::grch37}, child, {});
    ASSERT_TRUE(test::waitUntil([&] { return !model.progress(); }));
    EXPECT_EQ(model.error(), formatText(t("phase.notParentChild"), {t("rel.fullSibling")}));
}

TEST(SelectionRules, OneFilePerPersonInPlainTextOrder)
{
    DNAFileSummary mt = file("Z", "mt.fasta");
    mt.kind = DNAFileKind::mitochondrial;
    const auto list = SelectionRules::candidates(
        {file("b", "1.txt"), file("A", "2.txt"), mt, file("a", "3.txt"), file("A", "1.txt", "GRCh38")});
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(SelectionRules::label(list[0]), QStringLiteral("A \u00B7 1.txt"));
    EXPECT_EQ(list[2].owner, QStringLiteral("a"));

    DNAFileSummary anna = file(" anna ", "x.txt");
    DNAFileSummary loose1 = file("", "l1.txt"), loose2 = file("", "l2.txt");
    std::vector<DNAFileSummary> all = {file("Anna", "y.txt"), anna, loose1, loose2};
    auto selected = SelectionRules::tick({}, all, all[0], true);
    selected = SelectionRules::tick(selected, all, anna, true);
    EXPECT_EQ(selected, SelectionRules::FileSet{anna.id});
    selected = SelectionRules::tick(SelectionRules::tick(selected, all, loose1, true), all, loose2, true);
    EXPECT_EQ(selected.size(), 3u);

    // A file without a provenance build blocks the start until a build is chosen.
    auto chosen = SelectionRules::chosen(all, selected);
    SelectionRules::BuildChoices builds;
    EXPECT_FALSE(SelectionRules::ready(chosen, builds));
    for (const auto& f : chosen)
        builds[f.id] = GenomeBuild::grch37;
    EXPECT_TRUE(SelectionRules::ready(chosen, builds));
    EXPECT_EQ(SelectionRules::build(list[0], {}), GenomeBuild::grch38);

    // The parent list drops every file of the child's owner; the match list only child and parent.
    const auto parents = SelectionRules::parentList(list, list[0].id);
    EXPECT_TRUE(std::none_of(parents.begin(), parents.end(), [](const auto& f) { return f.owner == u"A"; }));
    EXPECT_EQ(SelectionRules::matchList(list, list[0].id, list[2].id).size(), 2u);
    const auto matches = SelectionRules::matchParticipants(list, {list[3].id, list[1].id, list[0].id}, list[0].id, {});
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].file.owner, QStringLiteral("A"));
    EXPECT_EQ(matches[0].build, GenomeBuild::grch37);
}
