// The help window, a file's guide with its next steps (open and closed), and the glossary strip with an
// open card.

#include "Gallery.h"
#include "platform/settings/Settings.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "views/content/FileGuideView.h"
#include "views/content/GlossaryViews.h"
#include "views/content/HelpView.h"
#include "views/content/NextStepsCard.h"
#include "views/kit/Cards.h"
#include "views/kit/Disclosure.h"
#include "views/kit/Layout.h"
#include "views/shell/ShellWindows.h"

#include <QDir>
#include <QScrollArea>

namespace sorvid::gallery {

namespace {

DNAFileSummary sampleFile(const char* name, DNAFileKind kind, const char* owner)
{
    DNAFileSummary file;
    file.url = file.id = std::filesystem::path("/data") / owner / name;
    file.name = QString::fromLatin1(name);
    file.kind = kind;
    file.owner = QString::fromLatin1(owner);
    return file;
}

DNAFileAnalyzer& analyzer()
{
    static Settings settings(temporaryFolder("settings") / "sorvid-gallery-content.ini");
    static DNAFileAnalyzer instance(settings);
    return instance;
}

QWidget* detailColumn(const DNAFileSummary& file, bool open)
{
    auto* guide = new FileGuideView(file);
    guide->disclosure()->setExpanded(open);
    auto* column = kit::column({guide, new NextStepsCard(file, analyzer()), kit::stretch()}, 16, kit::margins(20));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(column);
    return scroll;
}

QWidget* help(const Context&)
{
    auto* view = new HelpView;
    view->setMinimumSize(ShellWindows::Smallest::help);
    return view;
}
QWidget* helpSmallest(const Context& context)
{
    return help(context);
}

QWidget* guideOpen(const Context&)
{
    return detailColumn(sampleFile("Anna_raw_data.csv", DNAFileKind::autosomal, "Anna"), true);
}

QWidget* guideClosed(const Context&)
{
    return detailColumn(sampleFile("Karl_Y-STR_results.csv", DNAFileKind::yDNA, "Karl"), false);
}

QWidget* guideBam(const Context&)
{
    return detailColumn(sampleFile("BigY.bam", DNAFileKind::yDNA, ""), true);
}

QWidget* glossary(const Context&)
{
    auto* strip = new GlossaryStrip({QStringLiteral("snp"), QStringLiteral("centimorgan"), QStringLiteral("haplogroup"),
                                     QStringLiteral("read"), QStringLiteral("coverage"), QStringLiteral("liftover"),
                                     QStringLiteral("GT"), QStringLiteral("DP")});
    auto* button = new GlossaryButton(QStringLiteral("geneticdistance"));
    auto* cardFrame = new kit::RoundedPanel;
    cardFrame->setFill([] { return kit::Theme::current().controlBackground(); });
    cardFrame->setStroke([] { return kit::Theme::current().separator(); });
    cardFrame->setRadius(10);
    cardFrame->setLayout(kit::vbox({new GlossaryCard(QStringLiteral("read"))}, 0));
    cardFrame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    auto* sheet =
        kit::column({strip,
                     kit::row({new kit::Label(glossaryTitle(Glossary::entry(QStringLiteral("geneticdistance")), {},
                                                            Localization::shared().language())),
                               button, kit::stretch()},
                              4),
                     kit::aligned(cardFrame, Qt::AlignLeft), kit::stretch()},
                    16, kit::margins(20));
    sheet->setAutoFillBackground(true);
    return sheet;
}

} // namespace

SORVID_GALLERY_PAGE("help", 820, 760, help);
SORVID_GALLERY_PAGE("help-smallest", 680, 560, helpSmallest);
SORVID_GALLERY_PAGE("guide-autosomal", 760, 1100, guideOpen);
SORVID_GALLERY_PAGE("guide-closed-ystr", 760, 460, guideClosed);
SORVID_GALLERY_PAGE("guide-bam-no-person", 560, 1200, guideBam);
SORVID_GALLERY_PAGE("glossary", 620, 400, glossary);

} // namespace sorvid::gallery
