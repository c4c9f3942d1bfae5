// The maternal haplogroup card in each of its states. The sample family's sequences are not built on the
// rCRS, so the card reads FASTA files that the page writes into a folder of its own: the rCRS carrying
// the differences of a real branch of the mt tree (one of them left out, two private ones added), the
// control region of the same sequence alone, and a sequence that fits nowhere on the rCRS.

#include "Gallery.h"
#include "engine/haplogroups/PhyloTreeMT.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Error.h"
#include "views/haplogroups/MtHaplogroupCard.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QThread>

#include <cstdint>
#include <fstream>
#include <map>

namespace sorvid::gallery {

namespace {

/// The branch the sample carries.
constexpr const char* branchName = "K1a1b1a";
/// Positions of the two private differences: transitions away from the rCRS base.
constexpr int privatePositions[] = {5'147, 12'705};
/// The control region that a partial test reads: 16024 to the end and 1 to 576, 1-based.
constexpr int controlRegionEnd = 576;
constexpr int controlRegionStart = 16'024;
constexpr int cardWidth = 780;

struct MtSamples {
    std::filesystem::path full;
    std::filesystem::path partial;
    std::filesystem::path unaligned;
    QString problem; ///< why the files could not be made; empty when they were
};

char transition(char base)
{
    switch (base) {
    case 'A': return 'G';
    case 'G': return 'A';
    case 'C': return 'T';
    case 'T': return 'C';
    default: return base;
    }
}

/// The bases of rCRS positions first to last (1-based, both included) with the branch's state applied;
/// deleted positions and the rCRS's placeholder N are left out as real sequences do.
std::string sequenceOf(const std::string& rcrs, const std::map<int, char>& state, int first, int last)
{
    std::string bases;
    for (int position = first; position <= last; ++position) {
        const auto change = state.find(position);
        const char base = change != state.end() ? change->second : rcrs[std::size_t(position) - 1];
        if (base != 'd' && base != 'N')
            bases.push_back(base);
    }
    return bases;
}

void writeFasta(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& records)
{
    std::ofstream out(path);
    for (const auto& [header, bases] : records) {
        out << '>' << header << '\n';
        for (std::size_t i = 0; i < bases.size(); i += 70)
            out << bases.substr(i, 70) << '\n';
    }
}

const MtSamples& mtSamples()
{
    static QTemporaryDir folder;
    static const MtSamples samples = [] {
        MtSamples made;
        const PhyloTreeMT& tree = PhyloTreeMT::shared();
        const int node = tree.index.value(QString::fromLatin1(branchName), -1);
        if (tree.nodeCount() == 0 || node < 0) {
            made.problem = QStringLiteral("The gallery was built without the mt tree.");
            return made;
        }
        std::map<int, char> state;
        for (const MtState& expected : tree.expected(node))
            state[expected.position] = expected.base;
        // One expected difference is left out so that the card lists it as missing: the first substitution
        // that is no hotspot.
        const auto hotspots = tree.expectedIsHotspot(node);
        const auto expected = tree.expected(node);
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!hotspots[i] && expected[i].base != 'd') {
                state.erase(expected[i].position);
                break;
            }
        for (const int position : privatePositions)
            state[position] = transition(tree.rcrs[std::size_t(position) - 1]);

        const int length = int(tree.rcrs.size());
        const std::filesystem::path dir = folder.path().toStdString();
        made.full = dir / "K1a1b1a_mtDNA.fasta";
        writeFasta(made.full, {{"Sample mtDNA complete sequence", sequenceOf(tree.rcrs, state, 1, length)}});
        made.partial = dir / "K1a1b1a_HVR.fasta";
        writeFasta(made.partial, {{"Sample HVR1", sequenceOf(tree.rcrs, state, controlRegionStart, length)},
                                  {"Sample HVR2", sequenceOf(tree.rcrs, state, 1, controlRegionEnd)}});
        // A sequence of a small generator's bases: no seed of it lies on the rCRS.
        std::string noise;
        std::uint32_t value = 2'463'534'242u;
        for (int i = 0; i < 400; ++i) {
            value ^= value << 13;
            value ^= value >> 17;
            value ^= value << 5;
            noise.push_back("ACGT"[value % 4]);
        }
        made.unaligned = dir / "unplaced.fasta";
        writeFasta(made.unaligned, {{"Sample of another species", noise}});
        return made;
    }();
    return samples;
}

DNAFileSummary summaryOf(const std::filesystem::path& path)
{
    DNAFileSummary file;
    file.url = path;
    file.id = path;
    file.name = QString::fromStdString(path.filename().string());
    file.kind = DNAFileKind::mitochondrial;
    return file;
}

QWidget* scrolled(QWidget* content)
{
    auto* scroller = new QScrollArea;
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidget(kit::column({content, kit::stretch()}, 0, kit::margins(20)));
    return scroller;
}

QWidget* cardPage(const std::filesystem::path MtSamples::*which, bool showDetails)
{
    const MtSamples& samples = mtSamples();
    if (!samples.problem.isEmpty())
        return new kit::Label(samples.problem);
    return scrolled(new MtHaplogroupCard(summaryOf(samples.*which), showDetails));
}

QWidget* idlePage(const Context&)
{
    const MtSamples& samples = mtSamples();
    if (!samples.problem.isEmpty())
        return new kit::Label(samples.problem);
    // The card starts its run as soon as it is on screen, so its first state is pictured before that.
    MtHaplogroupCard card(summaryOf(samples.full));
    card.setFixedWidth(cardWidth);
    card.setFixedHeight(card.heightForWidth(cardWidth));
    auto* picture = new QLabel;
    picture->setPixmap(card.grab());
    // A picture does not reflow: the page is no narrower than the card it shows.
    return kit::column({picture, kit::stretch()}, 0, kit::margins(20));
}

QWidget* runningPage(const Context&)
{
    const MtSamples& samples = mtSamples();
    if (!samples.problem.isEmpty())
        return new kit::Label(samples.problem);
    // A run that lasts until the page closes.
    auto held = [](const std::filesystem::path&) -> MtHaplogroupResult {
        while (!jobCancelled())
            QThread::msleep(5);
        throw TaskCancelled();
    };
    return scrolled(new MtHaplogroupCard(summaryOf(samples.full), false, held));
}

QWidget* errorPage(const Context&)
{
    return cardPage(&MtSamples::unaligned, false);
}

QWidget* resultPage(const Context&)
{
    return cardPage(&MtSamples::full, false);
}

QWidget* detailsPage(const Context&)
{
    return cardPage(&MtSamples::full, true);
}

/// The open card in a narrow pane: the lineage and the chips wrap, the long German texts too.
QWidget* narrowPage(const Context& context)
{
    return detailsPage(context);
}

QWidget* partialPage(const Context&)
{
    return cardPage(&MtSamples::partial, true);
}

} // namespace

SORVID_GALLERY_PAGE("mt-card-idle", 820, 420, idlePage);
SORVID_GALLERY_PAGE("mt-card-running", 820, 420, runningPage);
SORVID_GALLERY_PAGE("mt-card-error", 820, 460, errorPage);
SORVID_GALLERY_PAGE("mt-card-result", 820, 900, resultPage);
SORVID_GALLERY_PAGE("mt-card-details", 820, 1300, detailsPage);
SORVID_GALLERY_PAGE("mt-card-partial", 820, 1200, partialPage);
SORVID_GALLERY_PAGE("mt-card-narrow", 460, 1700, narrowPage);

} // namespace sorvid::gallery
