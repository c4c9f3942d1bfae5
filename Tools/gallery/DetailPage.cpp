// The record sections of the detail pane on the files of the sample family, and the pile-up window at
// the middle of the first covered region of its BAM file.

#include "Gallery.h"
#include "engine/foundation/ContentReaders.h"
#include "platform/tasks/Cancellation.h"
#include "views/detail/BAMSection.h"
#include "views/detail/BEDRegionBrowser.h"
#include "views/detail/FASTASequenceViewer.h"
#include "views/detail/FileChecksumCard.h"
#include "views/detail/PileupSheet.h"
#include "views/kit/Disclosure.h"
#include "views/kit/Layout.h"
#include "views/kit/Table.h"
#include "views/kit/Text.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>

namespace sorvid::gallery {

namespace {

DNAFileSummary summaryOf(const std::filesystem::path& file)
{
    DNAFileSummary summary;
    summary.url = file;
    summary.name = QString::fromStdString(file.filename().string());
    summary.size = std::int64_t(std::filesystem::file_size(file));
    return summary;
}

LoadedContent load(const std::filesystem::path& file)
{
    return contentReaderFor(file).read(file, noProgress, [] { return false; });
}

QWidget* page(QWidget* content)
{
    auto* scroller = new QScrollArea;
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    auto* inner = kit::column({content, kit::stretch()}, 0, kit::margins(20));
    scroller->setWidget(inner);
    return scroller;
}

/// The pane's state of a section shown without the pane; it lives as long as the page.
struct PaneState : QObject {
    DetailViewState value;
};

QWidget* withState(QWidget* shown, PaneState* state)
{
    state->setParent(shown);
    return shown;
}

QWidget* missing()
{
    return new kit::Label(QStringLiteral("Run the gallery with --data and the sample family."));
}

QWidget* bedPage(const Context& context)
{
    const auto file = firstFile(context, {".bed"});
    if (!file)
        return missing();
    const LoadedContent content = load(*file);
    auto* state = new PaneState;
    auto* browser =
        new BEDRegionBrowser(std::make_shared<const BedContent>(std::get<BedContent>(content.value)), state->value);
    browser->table()->selectRow(1);
    return withState(page(browser), state);
}

QWidget* fastaPage(const Context& context)
{
    const auto file = firstFile(context, {".fasta", ".fa", ".fas", ".fna"});
    if (!file)
        return missing();
    const LoadedContent content = load(*file);
    auto* viewer = new FASTASequenceViewer(std::get<FastaContent>(content.value));
    viewer->submit(QStringLiteral("GATC"));
    return page(viewer);
}

QWidget* bamPage(const Context& context)
{
    const auto file = firstFile(context, {".bam"});
    if (!file)
        return missing();
    const LoadedContent content = load(*file);
    auto* state = new PaneState;
    auto* section = new BAMSection(std::get<BamContent>(content.value), summaryOf(*file), state->value);
    section->headerDisclosure()->setExpanded(true);
    section->positionField()->setText(QStringLiteral("2725168"));
    return withState(page(section), state);
}

QWidget* checksumPage(const Context& context)
{
    const auto file = firstFile(context, {".bed"});
    if (!file)
        return missing();
    DNAFileSummary large = summaryOf(*file);
    large.size = FileChecksumCard::automaticLimit + 1; // shown as a large file: waits for the button
    return kit::column({new FileChecksumCard(summaryOf(*file)), new FileChecksumCard(large), kit::stretch()}, 16,
                       kit::margins(20));
}

QWidget* pileupPage(const Context& context)
{
    const auto bam = firstFile(context, {".bam"});
    const auto bed = firstFile(context, {".bed"});
    if (!bam || !bed)
        return missing();
    const LoadedContent regions = load(*bed);
    const auto& first = std::get<BedContent>(regions.value).regions.front();
    return new PileupSheet({*bam, first.chromosome, (first.chromStart + first.chromEnd) / 2, QStringLiteral("A")});
}

} // namespace

SORVID_GALLERY_PAGE("detail-bed", 900, 1000, bedPage);
SORVID_GALLERY_PAGE("detail-fasta", 900, 900, fastaPage);
SORVID_GALLERY_PAGE("detail-bam", 900, 1100, bamPage);
SORVID_GALLERY_PAGE("detail-checksum", 700, 160, checksumPage);
SORVID_GALLERY_PAGE("pileup", 900, 680, pileupPage);

} // namespace sorvid::gallery
