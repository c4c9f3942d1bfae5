// The genome-coordinate views: the chromosome overview card on a chip file and a VCF of the sample family,
// and band strips drawn from an invented band table that the page installs through the cytoband store.

#include "Gallery.h"
#include "engine/content/Localization.h"
#include "engine/coordinates/ChromosomeLengths.h"
#include "engine/coordinates/CytobandStore.h"
#include "engine/foundation/ContentReaders.h"
#include "platform/tasks/Cancellation.h"
#include "views/coordinates/CytobandStrip.h"
#include "views/coordinates/IdeogramCard.h"
#include "views/kit/Cards.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QScrollArea>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace sorvid::gallery {

namespace {
std::string inventedBandTable();
} // namespace

/// Installs the invented table into a support folder of the gallery's own, never into the user's.
std::shared_ptr<const CytobandMap> installedBands()
{
    static QTemporaryDir home;
    static std::shared_ptr<const CytobandMap> map = [] {
        useOwnSupportFolder();
        const std::filesystem::path source = std::filesystem::path(home.path().toStdString()) / "cytoBand.txt";
        std::ofstream(source) << inventedBandTable();
        CytobandStore::shared().importFile(source, GenomeBuild::grch37);
        return CytobandStore::shared().map(GenomeBuild::grch37);
    }();
    return map;
}

namespace {

QWidget* scrolled(QWidget* content)
{
    auto* scroller = new QScrollArea;
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidget(kit::column({content, kit::stretch()}, 0, kit::margins(20)));
    return scroller;
}

QWidget* ideogramPage(const Context& context, const std::vector<std::string>& extensions)
{
    const auto path = firstFile(context, extensions);
    if (!path)
        return new kit::Label(QStringLiteral("Run the gallery with --data and the sample family."));
    DNAFileSummary file;
    file.url = *path;
    file.id = *path;
    file.name = QString::fromStdString(path->filename().string());
    file.size = std::int64_t(std::filesystem::file_size(*path));
    const auto content =
        std::make_shared<const LoadedContent>(contentReaderFor(*path).read(*path, noProgress, [] { return false; }));
    if (!IdeogramCard::isAvailable(content))
        return new kit::Label(QStringLiteral("The file has no positions to draw."));
    return scrolled(new IdeogramCard(file, content));
}

QWidget* chipPage(const Context& context)
{
    return ideogramPage(context, {".txt", ".csv"});
}

/// The same card in a narrow pane: the text wraps and the bars keep their scale.
QWidget* narrowChipPage(const Context& context)
{
    return chipPage(context);
}

QWidget* vcfPage(const Context& context)
{
    return ideogramPage(context, {".vcf"});
}

/// An invented table in the UCSC layout with the GRCh37 lengths: per chromosome a few stained bands on
/// each arm around a two-band centromere at two fifths of its length.
std::string inventedBandTable()
{
    static const char* const stains[] = {"gneg", "gpos25", "gneg", "gpos50", "gvar", "gpos75", "gneg", "gpos100"};
    std::string table;
    const auto& lengths = ChromosomeLengths::forBuild(GenomeBuild::grch37);
    for (int c = 1; c <= 23; ++c) {
        const QString name = c == 23 ? QStringLiteral("X") : QString::number(c);
        const std::int64_t length = lengths.at(name);
        const std::int64_t centre = length * 2 / 5;
        const std::int64_t halfCentromere = 1'500'000;
        const std::string chrom = "chr" + name.toStdString();
        auto line = [&](std::int64_t start, std::int64_t end, const std::string& band, const char* stain) {
            table +=
                chrom + "\t" + std::to_string(start) + "\t" + std::to_string(end) + "\t" + band + "\t" + stain + "\n";
        };
        const int armBands = 6;
        const std::int64_t pEnd = centre - halfCentromere;
        for (int b = 0; b < armBands; ++b)
            line(pEnd * b / armBands, pEnd * (b + 1) / armBands, "p" + std::to_string(armBands - b) + "1.1",
                 stains[(b + c) % 8]);
        line(pEnd, centre, "p11", "acen");
        line(centre, centre + halfCentromere, "q11", "acen");
        const std::int64_t qStart = centre + halfCentromere;
        for (int b = 0; b < armBands + 2; ++b)
            line(qStart + (length - qStart) * b / (armBands + 2), qStart + (length - qStart) * (b + 1) / (armBands + 2),
                 "q" + std::to_string(b + 1) + "2.1", b == 0 && c == 9 ? "stalk" : stains[(b + 2 * c) % 8]);
    }
    return table;
}

QWidget* stripPage(const Context&)
{
    const auto map = installedBands();
    if (!map)
        return new kit::Label(QStringLiteral("The band table did not install."));
    const auto& lengths = ChromosomeLengths::forBuild(GenomeBuild::grch37);
    auto* strips = new QWidget;
    auto* layout = kit::vbox({}, 10);
    for (const int c : {1, 9, 13, 23}) {
        const QString name = c == 23 ? QStringLiteral("X") : QString::number(c);
        const auto& bands = map->bands[std::size_t(c - 1)];
        auto* title = (new kit::Label(name, kit::TextStyle::caption))->bold();
        const double length = double(lengths.at(name));
        layout->addWidget(title);
        layout->addWidget(new CytobandStrip(bands, length, true));
        layout->addWidget(new CytobandStrip(bands, length, false));
    }
    // A narrow strip: no band is wide enough for its name, and none vanishes.
    auto* narrow = new CytobandStrip(map->bands[0], double(lengths.at(QStringLiteral("1"))), true);
    narrow->setFixedWidth(180);
    layout->addWidget(narrow);
    strips->setLayout(layout);
    return scrolled(
        new kit::CardBox(QStringLiteral("Cytobands"), QStringLiteral("chart.bar.xaxis"), kit::Tint::blue, strips));
}

} // namespace

SORVID_GALLERY_PAGE("ideogram-chip", 820, 760, chipPage);
SORVID_GALLERY_PAGE("ideogram-vcf", 820, 760, vcfPage);
SORVID_GALLERY_PAGE("ideogram-narrow", 440, 760, narrowChipPage);
SORVID_GALLERY_PAGE("cytoband-strip", 820, 470, stripPage);

} // namespace sorvid::gallery
