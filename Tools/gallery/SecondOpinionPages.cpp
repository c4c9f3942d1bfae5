// The FamilyTreeDNA second opinion on two invented trees: a Y placement whose branch has its own
// countries and surnames, and an mtDNA placement whose countries come from a branch above it.

#include "Gallery.h"
#include "engine/haplogroups/FTDNATree.h"
#include "engine/haplogroups/YHaplogroupClassifier.h"
#include "views/haplogroups/FTDNASecondOpinionView.h"
#include "views/kit/Cards.h"
#include "views/kit/Layout.h"

namespace sorvid::gallery {

namespace {

struct InventedBranch {
    const char* name;
    int parent;
    int kits;
    const char* variants;
    const char* countries;
    const char* surnames;
};

/// A compact tree text of the branches, and 100 plain leaves under fillerParent so that it is a tree the
/// reader takes.
FTDNATree inventedTree(std::initializer_list<InventedBranch> branches, int fillerParent, const char* fillerName,
                       FTDNATree::Kind kind)
{
    QStringList lines;
    for (const InventedBranch& b : branches)
        lines.append(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                         .arg(QString::fromUtf8(b.name), QString::number(b.parent), QString::number(b.kits),
                              QString::fromUtf8(b.variants), QString::fromUtf8(b.countries),
                              QString::fromUtf8(b.surnames)));
    for (int i = 0; i < 100; ++i)
        lines.append(QStringLiteral("%1%2\t%3\t1\t\t\t").arg(QString::fromLatin1(fillerName)).arg(i).arg(fillerParent));
    const QByteArray text = lines.join(QLatin1Char('\n')).toUtf8();
    return FTDNATree::parse(std::string_view(text.constData(), std::size_t(text.size())), kind);
}

QWidget* secondOpinion(const FTDNATree& tree, const QStringList& derived)
{
    const auto result = YHaplogroupClassifier::classify(QSet<QString>(derived.begin(), derived.end()), tree.tree);
    if (!result)
        return new kit::Label(QStringLiteral("The invented sample has no place on the invented tree."));
    return new FTDNASecondOpinionView(*result, tree);
}

QWidget* secondOpinionPage(const Context&)
{
    const FTDNATree y = inventedTree(
        {
            {"A0-T", -1, 0, "L1085", "", ""},
            {"BT", 0, 0, "M42", "", ""},
            {"CT", 1, 0, "M168", "", ""},
            {"F", 2, 0, "M89", "", ""},
            {"K", 3, 0, "M9", "", ""},
            {"R", 4, 0, "M207", "", ""},
            {"R-M343", 5, 0, "M343", "", ""},
            {"R-M269", 6, 3, "M269",
             "Ireland:412|England:388|Scotland:301|United States:245|Germany:120|Wales:96|France:71|Netherlands:40",
             "Murphy:38|Kelly:31|Walsh:24|O'Brien:22|Ryan:19|Byrne:17|Smith:15|Doyle:12"},
            {"R-L21", 7, 0, "L21", "", ""},
            {"R-DF13", 8, 0, "DF13", "", ""},
            {"R-FGC5494", 9, 12, "FGC5494", "Ireland:7|Scotland:3|Northern Ireland:2",
             "Ó Briain:4|McCarthy & Sons:3|Ní Dhuibhir:2"},
        },
        7, "R-Y", FTDNATree::Kind::y);
    const FTDNATree mt = inventedTree(
        {
            {"L3", -1, 0, "769G", "", ""},
            {"N", 0, 0, "8701A", "", ""},
            {"R", 1, 0, "12705C", "", ""},
            {"HV", 2, 0, "14766C", "", ""},
            {"H", 3, 0, "2706A 7028C", "", ""},
            {"H1", 4, 1530, "3010A",
             "Germany:312|England:280|Poland:190|Sweden:120|Norway:98|Ireland:77|Netherlands:54|Russian Federation:31",
             ""},
            {"H1b", 5, 0, "16356C", "", ""},
            {"H1b1", 6, 2, "12633C", "", ""},
        },
        5, "H1c", FTDNATree::Kind::mt);

    auto* sheet = kit::column(
        {secondOpinion(y, {QStringLiteral("M42"), QStringLiteral("M168"), QStringLiteral("M89"), QStringLiteral("M9"),
                           QStringLiteral("M207"), QStringLiteral("M343"), QStringLiteral("M269"),
                           QStringLiteral("L21"), QStringLiteral("DF13"), QStringLiteral("FGC5494")}),
         secondOpinion(mt, {QStringLiteral("769G"), QStringLiteral("8701A"), QStringLiteral("12705C"),
                            QStringLiteral("2706A"), QStringLiteral("7028C"), QStringLiteral("3010A"),
                            QStringLiteral("16356C"), QStringLiteral("12633C")}),
         kit::stretch()},
        16, kit::margins(20));
    // The panels sit inside the haplogroup cards, on the card's background.
    auto* card = new kit::RoundedPanel;
    card->setFill([] { return kit::Theme::current().controlBackground(); });
    card->setLayout(kit::vbox({sheet}, 0));
    return card;
}

/// The same panels in a narrow card: the lineage, the chips and the note wrap.
QWidget* narrowSecondOpinionPage(const Context& context)
{
    return secondOpinionPage(context);
}

} // namespace

SORVID_GALLERY_PAGE("ftdna-second-opinion", 620, 620, secondOpinionPage);
SORVID_GALLERY_PAGE("ftdna-second-opinion-narrow", 360, 820, narrowSecondOpinionPage);

} // namespace sorvid::gallery
