// The detail pane on files of the sample family: before loading, loaded with a record inspected, and
// after a cancelled read.

#include "Gallery.h"
#include "platform/settings/Settings.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "views/detail/BEDRegionBrowser.h"
#include "views/detail/GenomicDetailView.h"
#include "views/detail/VariantBrowser.h"
#include "views/kit/Table.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>

#include <functional>

namespace sorvid::gallery {

namespace {

enum class State { unloaded, loaded, inspected, cancelled };

/// The pane with an analyzer of its own on the sample family.
class DetailPage : public QWidget {
public:
    DetailPage(const Context& context, const char* fileName, State state)
        : m_analyzer(Settings::shared())
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        if (context.dataFolder.empty()) {
            layout->addWidget(new QLabel(QStringLiteral("--data is needed for this page")));
            return;
        }
        m_analyzer.load(context.dataFolder);
        waitFor([this] { return !m_analyzer.overview().files.empty(); });
        std::optional<DNAFileSummary> file;
        for (const DNAFileSummary& candidate : m_analyzer.overview().files)
            if (candidate.name == QString::fromUtf8(fileName))
                file = candidate;
        if (!file) {
            layout->addWidget(new QLabel(QStringLiteral("no such file in the sample family")));
            return;
        }
        m_analyzer.select(file->url);
        auto* pane = new GenomicDetailView(*file, m_analyzer);
        layout->addWidget(pane);
        if (state == State::unloaded)
            return;
        m_analyzer.loadFile(*file);
        if (state == State::cancelled) {
            m_analyzer.cancelLoading();
            return;
        }
        waitFor([this] { return m_analyzer.loadedContent() != nullptr && !m_analyzer.isLoadingFile(); });
        if (state == State::inspected && pane->variantBrowser()) {
            pane->variantBrowser()->table()->selectRow(2);
            waitFor([pane] { return pane->variantBrowser()->inspector() != nullptr; });
        }
        if (state == State::inspected && pane->bedBrowser())
            pane->bedBrowser()->table()->selectRow(1);
    }

private:
    DNAFileAnalyzer m_analyzer;
};

QWidget* chipUnloaded(const Context& context)
{
    return new DetailPage(context, "genome_Peter_Berger_v5_Full_20230619104207.txt", State::unloaded);
}
QWidget* chipInspected(const Context& context)
{
    return new DetailPage(context, "genome_Peter_Berger_v5_Full_20230619104207.txt", State::inspected);
}
QWidget* vcfInspected(const Context& context)
{
    return new DetailPage(context, "Peter_genome.vcf", State::inspected);
}
QWidget* bamUnloaded(const Context& context)
{
    return new DetailPage(context, "Peter_Y.bam", State::unloaded);
}
QWidget* myHeritageCancelled(const Context& context)
{
    return new DetailPage(context, "MyHeritage_raw_dna_data.csv", State::cancelled);
}
QWidget* fastaLoaded(const Context& context)
{
    return new DetailPage(context, "Claire_mtDNA.fasta", State::loaded);
}
QWidget* ftdnaFastaLoaded(const Context& context)
{
    return new DetailPage(context, "B200013-FASTA.fasta", State::loaded);
}
QWidget* ancestryLoaded(const Context& context)
{
    return new DetailPage(context, "AncestryDNA.txt", State::loaded);
}
QWidget* myHeritageLoaded(const Context& context)
{
    return new DetailPage(context, "MyHeritage_raw_dna_data.csv", State::loaded);
}
QWidget* ftdnaLoaded(const Context& context)
{
    return new DetailPage(context, "B100212_Autosomal_o37_Results_20230919.csv", State::loaded);
}
QWidget* archiveLoaded(const Context& context)
{
    return new DetailPage(context, "dna-data-2023-07-12.zip \u203a AncestryDNA.txt", State::loaded);
}
QWidget* bamLoaded(const Context& context)
{
    return new DetailPage(context, "Peter_Y.bam", State::loaded);
}
QWidget* baiLoaded(const Context& context)
{
    return new DetailPage(context, "Peter_Y.bam.bai", State::loaded);
}
QWidget* bedInspected(const Context& context)
{
    return new DetailPage(context, "Peter_Y_regions.bed", State::inspected);
}

QWidget* ystrLoaded(const Context& context)
{
    return new DetailPage(context, "B100208_YDNA_DYS_Results_20230619.csv", State::loaded);
}
QWidget* snpResultsLoaded(const Context& context)
{
    return new DetailPage(context, "SNP_Results_B100212_09-19-2023.csv", State::loaded);
}
QWidget* namedVariantsInspected(const Context& context)
{
    return new DetailPage(context, "B100208_BigY_Named_Variants_20230619.csv", State::inspected);
}

} // namespace

SORVID_GALLERY_PAGE("detail-chip-unloaded", 900, 1700, chipUnloaded);
SORVID_GALLERY_PAGE("detail-chip-inspected", 900, 3400, chipInspected);
SORVID_GALLERY_PAGE("detail-vcf-inspected", 900, 3600, vcfInspected);
SORVID_GALLERY_PAGE("detail-bam-unloaded", 900, 1700, bamUnloaded);
SORVID_GALLERY_PAGE("detail-cancelled", 900, 1700, myHeritageCancelled);
SORVID_GALLERY_PAGE("detail-fasta-loaded", 900, 2400, fastaLoaded);
SORVID_GALLERY_PAGE("detail-ftdna-fasta-loaded", 900, 3000, ftdnaFastaLoaded);
SORVID_GALLERY_PAGE("detail-ancestry-loaded", 900, 3600, ancestryLoaded);
SORVID_GALLERY_PAGE("detail-myheritage-loaded", 900, 3600, myHeritageLoaded);
SORVID_GALLERY_PAGE("detail-ftdna-loaded", 900, 3600, ftdnaLoaded);
SORVID_GALLERY_PAGE("detail-archive-loaded", 900, 3600, archiveLoaded);
SORVID_GALLERY_PAGE("detail-bam-loaded", 900, 3600, bamLoaded);
SORVID_GALLERY_PAGE("detail-bai-loaded", 900, 3600, baiLoaded);
SORVID_GALLERY_PAGE("detail-bed-inspected", 900, 3400, bedInspected);
SORVID_GALLERY_PAGE("detail-ystr-loaded", 900, 2600, ystrLoaded);
SORVID_GALLERY_PAGE("detail-snp-results-loaded", 900, 2600, snpResultsLoaded);
SORVID_GALLERY_PAGE("detail-named-variants-inspected", 900, 3400, namedVariantsInspected);

} // namespace sorvid::gallery
