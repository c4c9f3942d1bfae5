// The ancient matches as the haplogroup cards show them, from an invented catalogue in the layout of the
// published annotation table: a man of R-L21 on the embedded Y backbone (collapsed and with every row),
// a woman of H1a1 on the embedded mt phylogeny, no match at all, and the world map alone.

#include "Gallery.h"
#include "engine/haplogroups/AncientDNACatalog.h"
#include "engine/haplogroups/AncientMatcher.h"
#include "engine/haplogroups/YTree.h"
#include "views/haplogroups/AncientMatchesView.h"
#include "views/kit/Cards.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/kit/WorldMapView.h"

#include <QScrollArea>

namespace sorvid::gallery {

namespace {

// Genetic ID, Individual ID, Publication, Date mean in BP, Full Date, Group ID, Locality, Political Entity,
// Lat., Long., Y terminal, mtDNA, ASSESSMENT. Invented individuals at real places.
const char* const fixtureRows[][13] = {
    {"GAL01", "GAL01", "Fixture2024a", "3950", "2026-1534 calBCE", "Ireland_EBA", "Rathlin Island", "United Kingdom",
     "55.29", "-6.20", "R1b1a1b1a1a2c1a-M222", "H1a1", "PASS"},
    {"GAL02", "GAL02", "Fixture2024a", "4300", "2470-2280 calBCE", "England_BellBeaker", "Amesbury", "United Kingdom",
     "51.17", "-1.78", "R1b1a1b1a1a2c1-L21", "U5b2a1a", "PASS"},
    {"GAL03", "GAL03", "Fixture2024b", "3650", "1700-1600 BCE", "Scotland_BA", "Achavanich", "United Kingdom", "58.42",
     "-3.42", "R1b1a1b1a1a2c-L21", "H1a1a", "PASS"},
    {"GAL04", "GAL04", "Fixture2024b", "4400", "2500-2400 BCE", "France_BellBeaker", "Rouffach", "France", "47.96",
     "7.30", "R1b1a1b1a1a2-P312", "H1", "PASS"},
    {"GAL05", "GAL05", "Fixture2024c", "4350", "2460-2340 calBCE", "Germany_BellBeaker", "Alburg", "Germany", "48.86",
     "12.56", "R1b1a1b1a1a2b-U152", "K1a", "PASS"},
    {"GAL06", "GAL06", "Fixture2024c", "3850", "1900-1800 BCE", "Spain_BA", "Castillejo del Bonete", "Spain", "38.80",
     "-2.60", "R1b1a1b1a1a2a-DF27", "H3", "PASS"},
    {"GAL07", "GAL07", "Fixture2024a", "4200", "2300-2200 BCE", "Netherlands_BellBeaker", "Oostwoud", "Netherlands",
     "52.71", "5.07", "R1b1a1b1a1a1-U106", "H1a1", "PASS"},
    {"GAL08", "GAL08", "Fixture2024d", "4600", "2700-2600 BCE", "Czechia_CordedWare", "Vliněves", "Czechia", "50.37",
     "14.40", "R1a1a1-M417", "U5a1", "PASS"},
    {"GAL09", "GAL09", "Fixture2024d", "5000", "3100-3000 calBCE", "Russia_Samara_EBA_Yamnaya", "Lopatino", "Russia",
     "53.60", "50.50", "R1b1a1b2-Z2103", "W3a", "PASS"},
    {"GAL10", "GAL10", "Fixture2024d", "4800", "2900-2800 calBCE", "Hungary_Yamnaya", "Ketegyháza", "Hungary", "46.55",
     "21.18", "R1b1a1b2-Z2103", "T2a1b", "PASS"},
    {"GAL11", "GAL11", "Fixture2024e", "7500", "5600-5500 calBCE", "Sweden_Mesolithic", "Motala", "Sweden", "58.54",
     "15.04", "I2a1b-M423", "U5a2d", "PASS"},
    {"GAL12", "GAL12", "Fixture2024e", "3500", "1600-1500 BCE", "Italy_North_BA", "", "Italy", "45.40", "11.00",
     "R1b1a1b1a1a2b-U152", "H1a", "PASS"},
    {"GAL13", "GAL13", "Fixture2024b", "3400", "1500-1400 BCE", "Wales_MBA", "Great Orme", "United Kingdom", "53.33",
     "-3.86", "R1b1a1b1a1a2c-L21", "H1b", "PASS"},
    {"GAL14", "GAL14", "Fixture2024f", "..", "", "Ireland_Medieval", "Ballyhanna", "Ireland", "54.50", "-8.18",
     "R1b-L21", "J1c", "PASS"},
    {"GAL15", "GAL15", "Fixture2024f", "3700", "1800-1700 BCE", "Portugal_BA", "", "Portugal", "..", "..",
     "R1b1a1b1a1a2a-DF27", "H1a1", "PASS"},
    {"GAL16", "GAL16", "Fixture2024f", "800", "1100-1200 CE", "France_Medieval", "Saint-Laurent", "France", "46.10", "",
     "R1b1a1b1a1a2-P312", "H1e", "PASS"},
    {"GAL17", "GAL17", "Fixture2024f", "4100", "2200-2100 BCE", "Germany_BellBeaker", "Landau", "Germany", "48.67",
     "12.69", "R1b1a1b1a1a2-P312", "H1a1", "FAIL (contamination)"},
};

const std::vector<AncientSample>& fixtureCatalogue()
{
    static const std::vector<AncientSample> samples = [] {
        QStringList lines = {QStringLiteral("Genetic ID\tIndividual ID\tPublication abbreviation\tDate mean in BP in "
                                            "years before 1950 CE\tFull Date\tGroup ID\tLocality\tPolitical "
                                            "Entity\tLat.\tLong.\tY haplogroup in terminal mutation notation "
                                            "automatically called\tmtDNA haplogroup if >2x or published\tASSESSMENT")};
        for (const auto& row : fixtureRows) {
            QStringList cells;
            for (const char* cell : row)
                cells << QString::fromUtf8(cell);
            lines << cells.join(QLatin1Char('\t'));
        }
        return AncientDNACatalog::parse(lines.join(QLatin1Char('\n')));
    }();
    return samples;
}

QWidget* scrolled(QWidget* content)
{
    auto* panel = new kit::RoundedPanel;
    panel->setLayout(kit::vbox({content}, 0, kit::margins(16)));
    auto* scroller = new QScrollArea;
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidget(kit::column({panel, kit::stretch()}, 0, kit::margins(20)));
    return scroller;
}

std::vector<AncientMatch> yFixtureMatches()
{
    const YTree& tree = YTree::backbone();
    const auto user = tree.node(QStringLiteral("R-L21"));
    return user ? AncientMatcher::yMatches(fixtureCatalogue(), tree, *user) : std::vector<AncientMatch>{};
}

QWidget* yPage(const Context&)
{
    return scrolled(new AncientMatchesView(yFixtureMatches()));
}

QWidget* yAllPage(const Context&)
{
    auto* view = new AncientMatchesView(yFixtureMatches());
    view->setShowAll(true);
    return scrolled(view);
}

QWidget* mtPage(const Context&)
{
    return scrolled(new AncientMatchesView(AncientMatcher::mtMatches(fixtureCatalogue(), QStringLiteral("H1a1"))));
}

/// The same list in a narrow card: places are cut, details wrap.
QWidget* yNarrowPage(const Context& context)
{
    return yPage(context);
}

QWidget* nonePage(const Context&)
{
    return scrolled(new AncientMatchesView({}));
}

QWidget* worldPage(const Context&)
{
    auto* map = new kit::WorldMapView;
    map->setMarkers({{64.13, -21.90, QStringLiteral("Reykjavík"), kit::Tint::red},
                     {-33.92, 18.42, QStringLiteral("Cape Town"), kit::Tint::orange},
                     {35.68, 139.69, QStringLiteral("Tokyo"), kit::Tint::orange},
                     {-34.60, -58.38, QStringLiteral("Buenos Aires"), kit::Tint::orange},
                     {61.22, -149.90, QStringLiteral("Anchorage"), kit::Tint::orange},
                     {-36.85, 174.76, QStringLiteral("Auckland"), kit::Tint::red}});
    map->setFixedHeight(380);
    return scrolled(map);
}

} // namespace

SORVID_GALLERY_PAGE("ancient-matches", 720, 820, yPage);
SORVID_GALLERY_PAGE("ancient-matches-all", 720, 1200, yAllPage);
SORVID_GALLERY_PAGE("ancient-matches-mt", 720, 820, mtPage);
SORVID_GALLERY_PAGE("ancient-matches-none", 720, 260, nonePage);
SORVID_GALLERY_PAGE("ancient-matches-narrow", 420, 900, yNarrowPage);
SORVID_GALLERY_PAGE("world-map", 820, 460, worldPage);

} // namespace sorvid::gallery
