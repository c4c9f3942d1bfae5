#include "views/interpretation/ReferenceDataView.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "state/coordinates/GeneticMapStatus.h"
#include "state/coordinates/LiftOverStatus.h"
#include "state/haplogroups/YSNPPositionStatus.h"
#include "state/haplogroups/YTreeStatus.h"
#include "views/haplogroups/YTreeControls.h"
#include "views/interpretation/MoreReferenceDataCards.h"
#include "views/interpretation/ReferenceFileRow.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Buttons.h"
#include "views/kit/Cards.h"
#include "views/kit/FileChooser.h"
#include "views/kit/FocusRing.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QPushButton>
#include <QScrollArea>

namespace sorvid {

using namespace kit;

namespace {

constexpr int outerMargin = 22;
constexpr int stackSpacing = 16;
constexpr int cardRowSpacing = 10;
constexpr int chainLabelWidth = 260;
constexpr int checkSize = 15;
constexpr int scrollGap = 10; ///< between the cards and the scroll bar

/// The mitochondrial tree and reference built into the application; a name, the same in every language.
const QString mtBuiltIn = QStringLiteral("PhyloTree Build 17 + rCRS (mtDNA)");

QString buildName(GenomeBuild build)
{
    return build == GenomeBuild::grch37 ? QStringLiteral("GRCh37 (hg19)") : QStringLiteral("GRCh38 (hg38)");
}

GenomeBuild otherBuild(GenomeBuild build)
{
    return build == GenomeBuild::grch37 ? GenomeBuild::grch38 : GenomeBuild::grch37;
}

Label* explanation(std::string_view key)
{
    auto* label = translated(key, TextStyle::caption);
    label->secondary()->wrap();
    return label;
}

Label* errorLine()
{
    return (new Label({}, TextStyle::caption))->tinted(Tint::orange)->wrap()->selectable();
}

void showError(Label* label, const std::optional<QString>& error)
{
    label->setVisible(error.has_value());
    label->setText(localizedFailure(error.value_or(QString())));
}

/// A green line with the check mark: something that is there.
QWidget* presentLine(Label* text)
{
    QLabel* check = symbolLabel(
        QStringLiteral("checkmark.circle.fill"), [] { return Theme::current().tint(Tint::green); }, checkSize);
    text->tinted(Tint::green);
    return row({check, grow(text)}, 6);
}

} // namespace

ReferenceDataView::ReferenceDataView(Settings& settings, QWidget* parent)
    : QWidget(parent)
    , m_ok(translatedButton("ok", {}, ButtonKind::prominent))
{
    QLabel* icon = symbolLabel(
        QStringLiteral("externaldrive.fill.badge.checkmark"), [] { return Theme::current().text(); },
        TextStyle::title2);
    auto* title = translated("refdata.title", TextStyle::title2);
    title->bold();
    setDefaultAction(m_ok);
    connect(m_ok, &QPushButton::clicked, this, [this] { closeWindow(this); });

    auto* intro = translated("refdata.intro", TextStyle::callout);
    intro->wrap();
    m_more = new MoreReferenceDataCards(settings);
    auto* stack =
        column({intro, builtInCard(), yTreeCard(), liftOverCard(), geneticMapCard(), ySNPCard(), m_more, stretch()},
               stackSpacing, QMargins(0, 0, scrollGap, 0));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(stack);
    // Tab stops at the text so that the page keys scroll it; frameless, it shows the stop by a ring.
    new FocusRing(scroll);

    setLayout(vbox({row({icon, grow(title), m_ok}, 8), grow(scroll)}, stackSpacing, margins(outerMargin)));
    setMinimumSize(620, 600);
    setAutoFillBackground(true);

    connect(&LiftOverStatus::shared(), &LiftOverStatus::changed, this, [this] { refreshChains(); });
    connect(&GeneticMapStatus::shared(), &GeneticMapStatus::changed, this, [this] { refreshGeneticMap(); });
    connect(&YSNPPositionStatus::shared(), &YSNPPositionStatus::changed, this, [this] { refreshYSNPs(); });
    onLanguageChanged(this, [this] {
        for (GenomeBuild build : allGenomeBuilds)
            m_chains.at(build)->setSubject(chainDirection(build));
        m_map->setSubject(t("refdata.geneticMap"));
        m_ySNPs->setSubject(t("refdata.ybrowse"));
        // A failure on screen and the installed dates follow the language too.
        refreshChains();
        refreshGeneticMap();
        refreshYSNPs();
    });
}

QString ReferenceDataView::chainDirection(GenomeBuild build)
{
    return buildName(build) + QStringLiteral(" \u2192 ") + buildName(otherBuild(build));
}

QWidget* ReferenceDataView::builtInCard()
{
    auto* backbone = translated("refdata.backbone", TextStyle::body);
    return translatedCard("refdata.builtIn", QStringLiteral("shippingbox.fill"), Tint::blue,
                          column({presentLine(new Label(mtBuiltIn, TextStyle::body)), presentLine(backbone)}, 8));
}

QWidget* ReferenceDataView::yTreeCard()
{
    m_yTree = new YTreeControls(YTreeStatus::shared());
    return translatedCard("refdata.yfull", QStringLiteral("tree.fill"), Tint::orange, m_yTree);
}

QWidget* ReferenceDataView::liftOverCard()
{
    auto* content = vbox({explanation("refdata.liftover.explain")}, cardRowSpacing);
    LiftOverStatus& status = LiftOverStatus::shared();
    for (GenomeBuild build : allGenomeBuilds) {
        auto* direction = (new Label(chainDirection(build), TextStyle::callout))->bold();
        direction->setFixedWidth(chainLabelWidth);
        // The chooser's answer carries the build it was opened for, whatever happens in between.
        auto* chainRow =
            new ReferenceFileRow("refdata.download",
                                 {.download = [&status, build] { status.download(build); },
                                  .importFile =
                                      [this, &status, build] {
                                          chooseFile({}, [&status, build](const std::filesystem::path& file) {
                                              status.importFile(build, file);
                                          });
                                      },
                                  .remove = [&status, build] { status.remove(build); }},
                                 direction);
        m_chains[build] = chainRow;
        content->addWidget(chainRow);
    }
    m_chainError = errorLine();
    content->addWidget(m_chainError);
    auto* body = new QWidget;
    body->setLayout(content);
    return translatedCard("refdata.liftover", QStringLiteral("arrow.triangle.2.circlepath"), Tint::blue, body);
}

QWidget* ReferenceDataView::geneticMapCard()
{
    GeneticMapStatus& status = GeneticMapStatus::shared();
    // "Load" rather than the chain card's "Download from UCSC": the maps come from another server.
    m_map = new ReferenceFileRow(
        "refdata.load", {.download = [&status] { status.download(); },
                         .importFile =
                             [this, &status] {
                                 chooseFile({QStringLiteral("ZIP (*.zip)")},
                                            [&status](const std::filesystem::path& file) { status.importFile(file); });
                             },
                         .remove = [&status] { status.remove(); }});
    m_mapError = errorLine();
    return translatedCard("refdata.geneticMap", QStringLiteral("ruler"), Tint::purple,
                          column({explanation("refdata.geneticMap.explain"), m_map, m_mapError}, cardRowSpacing));
}

QWidget* ReferenceDataView::ySNPCard()
{
    YSNPPositionStatus& status = YSNPPositionStatus::shared();
    m_ySNPs =
        new ReferenceFileRow("refdata.load", {.download = [&status] { status.download(); },
                                              .importFile =
                                                  [this, &status] {
                                                      chooseFile({}, [&status](const std::filesystem::path& file) {
                                                          status.importFile(file);
                                                      });
                                                  },
                                              .remove = [&status] { status.remove(); }});
    m_ySNPError = errorLine();
    return translatedCard("refdata.ybrowse", QStringLiteral("mappin.and.ellipse"), Tint::orange,
                          column({explanation("chipHg.needPositions"), m_ySNPs, m_ySNPError}, cardRowSpacing));
}

void ReferenceDataView::refreshChains()
{
    const LiftOverStatus& status = LiftOverStatus::shared();
    for (GenomeBuild build : allGenomeBuilds)
        m_chains.at(build)->show(status.installed().count(build) > 0, status.isBusy(build));
    showError(m_chainError, status.error());
}

void ReferenceDataView::refreshGeneticMap()
{
    const GeneticMapStatus& status = GeneticMapStatus::shared();
    m_map->show(status.isInstalled(), status.isBusy());
    showError(m_mapError, status.error());
}

void ReferenceDataView::refreshYSNPs()
{
    const YSNPPositionStatus& status = YSNPPositionStatus::shared();
    m_ySNPs->show(status.isInstalled(), status.isBusy());
    showError(m_ySNPError, status.error());
}

QFileDialog* ReferenceDataView::importer() const
{
    return m_importer;
}

void ReferenceDataView::chooseFile(const QStringList& nameFilters,
                                   std::function<void(const std::filesystem::path&)> chosen)
{
    if (m_importer)
        return; // one chooser at a time
    m_importer = chooseExistingFile(this, t("hg.y.import"), nameFilters, std::move(chosen));
}

} // namespace sorvid
