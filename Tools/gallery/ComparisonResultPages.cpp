// The result views of the Y variant, mtDNA, region and match-list comparisons, each computed by the
// engines from the sample family's files (--data): two men's Y-SNP lists by name, two Big Y VCFs by
// position, a named list against a VCF, the mt sequences of one maternal line and of two, the Y regions of
// two men, and two downloads of one man's match list. Without the family, each page says what it needs.

#include "Gallery.h"
#include "engine/comparison/MatchListComparison.h"
#include "engine/comparison/MtComparison.h"
#include "engine/comparison/RegionComparison.h"
#include "engine/comparison/VariantSetComparison.h"
#include "engine/intake/FileScanner.h"
#include "platform/tasks/Error.h"
#include "views/comparison/MatchComparisonView.h"
#include "views/comparison/MtComparisonView.h"
#include "views/comparison/RegionComparisonView.h"
#include "views/comparison/VariantComparisonView.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QScrollArea>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

namespace sorvid::gallery {

namespace {

namespace fs = std::filesystem;

class Page : public QScrollArea {
public:
    explicit Page(QWidget* content)
    {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setWidget(kit::column({content, kit::stretch()}, 0, kit::margins(20)));
    }
};

QWidget* message(const QString& text)
{
    return new Page((new kit::Label(text))->wrap());
}

/// The file of person whose name contains part, if the family has one.
std::optional<fs::path> familyFile(const Context& context, const char* person, const char* part)
{
    const fs::path folder = context.dataFolder / person;
    if (context.dataFolder.empty() || !fs::is_directory(folder))
        return std::nullopt;
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(part) != std::string::npos)
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    if (found.empty())
        return std::nullopt;
    return found.front();
}

DNAFileSummary summaryOf(const fs::path& path)
{
    if (auto summary = FileScanner::summary(path, std::nullopt, {}))
        return *summary;
    throw Error(QStringLiteral("not a DNA file: ") + QString::fromStdString(path.string()));
}

/// Builds the page of two family files, or says which are missing; an engine's error is shown as such.
template <typename Show>
QWidget* pair(const Context& context, std::pair<const char*, const char*> first,
              std::pair<const char*, const char*> second, Show show)
{
    useOwnSupportFolder();
    const auto a = familyFile(context, first.first, first.second);
    const auto b = familyFile(context, second.first, second.second);
    if (!a || !b)
        return message(QStringLiteral("This page needs the sample family (--data) with %1's and %2's files.")
                           .arg(QLatin1String(first.first), QLatin1String(second.first)));
    try {
        return new Page(show(*a, *b));
    } catch (const Error& error) {
        return message(error.description());
    }
}

QWidget* variantsByName(const Context& context)
{
    return pair(context, {"Lukas", "Named_Variants"}, {"Viktor", "Named_Variants"},
                [](const fs::path& a, const fs::path& b) {
                    return new VariantComparisonView(ComparisonEngine::compareVariants(summaryOf(a), summaryOf(b), {}));
                });
}

/// Father and son: the son's short SNP panel places him on the father's line, only less deep.
QWidget* variantsSameLine(const Context& context)
{
    return pair(context, {"Peter", "Named_Variants"}, {"Jonas", "SNP_Results"},
                [](const fs::path& a, const fs::path& b) {
                    return new VariantComparisonView(ComparisonEngine::compareVariants(summaryOf(a), summaryOf(b), {}));
                });
}

QWidget* variantsByPosition(const Context& context)
{
    return pair(context, {"Lukas", "BigY_Variants_"}, {"Viktor", "BigY_Variants_"},
                [](const fs::path& a, const fs::path& b) {
                    return new VariantComparisonView(ComparisonEngine::compareVariants(summaryOf(a), summaryOf(b), {}));
                });
}

QWidget* variantsMixed(const Context& context)
{
    return pair(context, {"Viktor", "Named_Variants"}, {"Lukas", ".vcf"}, [](const fs::path& a, const fs::path& b) {
        return new VariantComparisonView(ComparisonEngine::compareVariants(summaryOf(a), summaryOf(b), {}));
    });
}

QWidget* mtSameLine(const Context& context)
{
    return pair(context, {"Claire", ".fasta"}, {"Emma", ".fasta"}, [](const fs::path& a, const fs::path& b) {
        return new MtComparisonView(ComparisonEngine::compareMt(a, b, {}));
    });
}

QWidget* mtTwoLines(const Context& context)
{
    return pair(context, {"Sabine", ".fasta"}, {"Claire", ".fasta"}, [](const fs::path& a, const fs::path& b) {
        return new MtComparisonView(ComparisonEngine::compareMt(a, b, {}));
    });
}

QWidget* regions(const Context& context)
{
    return pair(context, {"Lukas", ".bed"}, {"Viktor", ".bed"}, [](const fs::path& a, const fs::path& b) {
        return new RegionComparisonView(ComparisonEngine::compareRegions(a, b, {}));
    });
}

/// A later download of a match list: the first match gone, a new one at the end.
fs::path laterDownload(const fs::path& list)
{
    static QTemporaryDir folder;
    std::ifstream in(list, std::ios::binary);
    std::string header, first, line;
    std::getline(in, header);
    std::getline(in, first);
    std::ostringstream out;
    out << header << "\n";
    while (std::getline(in, line))
        out << line << "\n";
    out << "Gerrit van der Berg,2024-05-02,R-FGC24622,\"FT9\",2,3,5,7 of 389,\"Hendrik van der Berg, b. 1688 "
           "Zeeland\"\n";
    const fs::path later = fs::path(folder.path().toStdString()) / "BigY_Matches_later.csv";
    std::ofstream(later, std::ios::binary) << out.str();
    return later;
}

QWidget* matches(const Context& context)
{
    return pair(context, {"Lukas", "Matches"}, {"Lukas", "Matches"}, [](const fs::path& a, const fs::path&) {
        return new MatchComparisonView(ComparisonEngine::compareMatches(a, laterDownload(a), {}));
    });
}

QWidget* matchesEmpty(const Context&)
{
    return new Page(new MatchComparisonView(MatchListComparison{}));
}

QWidget* regionsEmpty(const Context&)
{
    return new Page(new RegionComparisonView(RegionComparison{}));
}

} // namespace

SORVID_GALLERY_PAGE("comparison-variants-by-name", 900, 760, variantsByName);
SORVID_GALLERY_PAGE("comparison-variants-same-line", 900, 760, variantsSameLine);
SORVID_GALLERY_PAGE("comparison-variants-by-position", 900, 700, variantsByPosition);
SORVID_GALLERY_PAGE("comparison-variants-mixed", 900, 700, variantsMixed);
SORVID_GALLERY_PAGE("comparison-mt-same-line", 820, 420, mtSameLine);
SORVID_GALLERY_PAGE("comparison-mt-two-lines", 820, 560, mtTwoLines);
SORVID_GALLERY_PAGE("comparison-regions", 820, 220, regions);
SORVID_GALLERY_PAGE("comparison-regions-empty", 820, 220, regionsEmpty);
SORVID_GALLERY_PAGE("comparison-matches", 900, 640, matches);
SORVID_GALLERY_PAGE("comparison-matches-empty", 900, 360, matchesEmpty);

} // namespace sorvid::gallery
