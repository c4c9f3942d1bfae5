// sorvid-sample: writes an invented family's raw-data files, one folder per person, and truth.json beside them
// with what is true of the family (people, parents, lineages and haplogroups, files, errors written on
// purpose, and the shared segments of every pair). The same seed and size always give the same bytes.

#include "FamilyTree.h"
#include "Kit.h"
#include "Sequencing.h"
#include "TextSink.h"
#include "Truth.h"
#include "YFiles.h"
#include "platform/text/Numbers.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

using namespace sorvid;
using namespace sorvid::sample;
namespace fs = std::filesystem;

namespace {

struct Options {
    std::uint64_t seed = 1;
    SampleSize size = SampleSize::small;
    fs::path out;
    bool force = false;
};

void usage()
{
    std::fputs("usage: sorvid-sample --seed N --size small|real --out DIR [--force]\n"
               "  Writes an invented family with known truth into DIR, which must be empty unless --force.\n"
               "  N is a whole number (default 1); small has 80,000 markers (the default), real 650,000.\n",
               stderr);
}

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--force") {
            options.force = true;
        } else if (arg == "--seed" && hasValue) {
            const auto seed = parseUnsigned(argv[++i]);
            if (!seed)
                return false;
            options.seed = *seed;
        } else if (arg == "--size" && hasValue) {
            const std::string_view size = argv[++i];
            if (size == "small")
                options.size = SampleSize::small;
            else if (size == "real")
                options.size = SampleSize::real;
            else
                return false;
        } else if (arg == "--out" && hasValue) {
            options.out = argv[++i];
        } else {
            return false;
        }
    }
    return !options.out.empty();
}

QJsonObject conventions()
{
    return {
        {QStringLiteral("positions"), QStringLiteral("1-based; a segment's start and end are both included")},
        {QStringLiteral("halfIdentical"),
         QStringLiteral("maximal runs in which the pair shares at least one copy by descent")},
        {QStringLiteral("fullyIdentical"),
         QStringLiteral("maximal runs in which the pair shares both copies by descent")},
        {QStringLiteral("cM"),
         QStringLiteral("segment length in bp times the chromosome's uniform rate lengthCM / lengthBP")},
        {QStringLiteral("halfIdenticalCM"),
         QStringLiteral("sum over the autosomes of the half-identical segments, of any length")},
        {QStringLiteral("markers"),
         QStringLiteral("markers of the marker set inside a segment; firstMarker and lastMarker are their positions")},
        {QStringLiteral("X"),
         QStringLiteral("a man has one X, from his mother; a father's X goes to his daughters unchanged")},
        {QStringLiteral("miscalls"),
         QStringLiteral("calls written wrongly on purpose; true is the person's genotype, written what the file says")},
        {QStringLiteral("mtDNA"),
         QStringLiteral("differences from the rCRS (mtReference) in PhyloTree's notation, 1-based; 3107d stands for "
                        "the reference's placeholder N, which no sequence has; haplogroups are PhyloTree Build 17 "
                        "branches")},
        {QStringLiteral("ySNPs"),
         QStringLiteral("derived SNP names along a path of the embedded Y backbone; their positions and alleles "
                        "are markers of the invented Y, not of a published assembly")},
        {QStringLiteral("ySTR"),
         QStringLiteral("37-marker haplotypes; each son differs from his father by the steps listed with him")},
    };
}

// The files beyond the chip kit that each person has.
struct ExtraFiles {
    const char* person;
    bool vcf = false;
    bool yReads = false;
    std::optional<FastaStyle> fasta;
    std::optional<SNPListLayout> ySNPs;
    std::optional<YSTRLayout> ystr;
    bool bigY = false; // the rest of a Big Y download beside the named variants
};
const ExtraFiles extraFiles[] = {
    {"Heinrich", false, false, std::nullopt, std::nullopt, YSTRLayout::rowPerKit},
    {"Peter", true, true, std::nullopt, SNPListLayout::namedVariants, YSTRLayout::rowPerKit},
    {"Sabine", false, false, FastaStyle::plain, std::nullopt, std::nullopt},
    {"Claire", false, false, FastaStyle::plain, std::nullopt, std::nullopt},
    {"Emma", true, false, FastaStyle::fullSequence, std::nullopt, std::nullopt},
    {"Willem", false, false, std::nullopt, std::nullopt, YSTRLayout::rowPerKit},
    {"Lukas", false, false, std::nullopt, SNPListLayout::namedVariants, YSTRLayout::transposed, true},
    {"Jonas", false, false, std::nullopt, SNPListLayout::resultWords, YSTRLayout::transposed},
    {"Lea", false, false, FastaStyle::controlRegion, std::nullopt, std::nullopt},
    {"Noah", false, false, FastaStyle::fullSequence, SNPListLayout::resultSigns, YSTRLayout::transposed},
    {"Viktor", false, false, FastaStyle::plain, SNPListLayout::namedVariants, YSTRLayout::rowPerKit, true},
};

const ExtraFiles* extraFilesOf(const std::string& person)
{
    for (const ExtraFiles& files : extraFiles)
        if (person == files.person)
            return &files;
    return nullptr;
}

QJsonArray textArray(const std::vector<std::string>& texts)
{
    QJsonArray out;
    for (const std::string& text : texts)
        out.append(QString::fromStdString(text));
    return out;
}

QJsonObject lineageJson(const Lineages& lineages)
{
    QJsonArray maternal, paternal;
    for (const MtLine& line : lineages.mt)
        maternal.append(QJsonObject{
            {QStringLiteral("founder"), QString::fromStdString(line.founder)},
            {QStringLiteral("haplogroup"),
             line.haplogroup.empty() ? QJsonValue::Null : QJsonValue(QString::fromStdString(line.haplogroup))},
            {QStringLiteral("mutations"), textArray(line.mutations())},
            {QStringLiteral("privateMutations"), textArray(line.privateMutations)},
        });
    for (const auto& line : lineages.y) {
        if (!line)
            continue;
        QJsonArray path;
        for (const YBranchStep& step : line->path)
            path.append(QJsonObject{{QStringLiteral("branch"), QString::fromStdString(step.branch)},
                                    {QStringLiteral("snps"), textArray(step.snps)}});
        paternal.append(QJsonObject{{QStringLiteral("founder"), QString::fromStdString(line->founder)},
                                    {QStringLiteral("haplogroup"), QString::fromStdString(line->haplogroup)},
                                    {QStringLiteral("path"), path},
                                    {QStringLiteral("negatives"), textArray(line->negatives)}});
    }
    return {{QStringLiteral("maternal"), maternal}, {QStringLiteral("paternal"), paternal}};
}

QJsonArray ystrStepsJson(const YSTRHaplotype& haplotype)
{
    QJsonArray steps;
    for (const YSTRStep& step : haplotype.steps)
        steps.append(QJsonObject{{QStringLiteral("marker"), QString::fromUtf8(ystrPanel()[step.marker].name)},
                                 {QStringLiteral("from"), step.from},
                                 {QStringLiteral("to"), step.to}});
    return steps;
}

QJsonArray chromosomeTable()
{
    QJsonArray table;
    for (const Chromosome& c : chromosomes())
        table.append(QJsonObject{{QStringLiteral("name"), QString::fromUtf8(c.name)},
                                 {QStringLiteral("lengthBP"), double(c.lengthBP)},
                                 {QStringLiteral("lengthCM"), c.lengthCM}});
    return table;
}

QJsonValue founderName(const Family& family, int haplotype)
{
    if (haplotype < 0)
        return QJsonValue::Null;
    for (const Person& p : family.people)
        if (p.founder == haplotype / 2)
            return QString::fromStdString(p.name);
    return QJsonValue::Null;
}

std::uintmax_t folderBytes(const fs::path& root)
{
    std::uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            total += entry.file_size();
    return total;
}

void run(const Options& options)
{
    const Family family = simulateFamily(options.seed);
    Lineages lineages = founderLineages(family);
    const MarkerSet markers = makeMarkerSet(options.size, lineages);
    drawLineageDetails(lineages, family, markers, options.seed);
    auto founderAlleles = drawFounderAlleles(options.seed, family.founderCount, markers);
    inheritLineageAlleles(founderAlleles, family, lineages, markers);

    QJsonArray people;
    for (int i = 0; i < int(family.people.size()); ++i) {
        const Person& person = family.people[std::size_t(i)];
        const GenotypeCodes codes = genotypes(family, i, markers, founderAlleles);
        const KitContext kit{family, i, markers, lineages, codes, options.seed, options.out};
        fs::create_directories(kit.folder());

        QJsonArray files;
        files.append(writeChipKit(kit, person.name == "Sabine"));
        if (const ExtraFiles* extra = extraFilesOf(person.name)) {
            if (extra->vcf)
                files.append(writeVCF(kit));
            if (extra->yReads) {
                const auto [bam, bed] = writeYReads(kit, options.size);
                files.append(bam);
                files.append(bed);
            }
            if (extra->fasta)
                files.append(writeMtFASTA(kit, *extra->fasta));
            if (extra->ySNPs)
                files.append(writeYSNPList(kit, *extra->ySNPs));
            if (extra->ystr)
                files.append(writeYSTR(kit, *extra->ystr));
            if (extra->bigY)
                for (const QJsonValue& file : writeBigYSet(kit, options.size))
                    files.append(file);
        }

        QJsonObject json;
        json[u"name"] = QString::fromStdString(person.name);
        json[u"surname"] = QString::fromStdString(person.surname);
        json[u"sex"] = person.sex == Sex::male ? QStringLiteral("male") : QStringLiteral("female");
        json[u"father"] = person.father < 0
                            ? QJsonValue::Null
                            : QJsonValue(QString::fromStdString(family.people[std::size_t(person.father)].name));
        json[u"mother"] = person.mother < 0
                            ? QJsonValue::Null
                            : QJsonValue(QString::fromStdString(family.people[std::size_t(person.mother)].name));
        json[u"founder"] = person.founder >= 0;
        json[u"yLineage"] = founderName(family, person.yFrom);
        json[u"mtLineage"] = founderName(family, person.mtFrom);
        const MtLine& mt = lineages.mtOf(family, i);
        json[u"mtHaplogroup"] =
            mt.haplogroup.empty() ? QJsonValue::Null : QJsonValue(QString::fromStdString(mt.haplogroup));
        const YLine* y = lineages.yOf(family, i);
        json[u"yHaplogroup"] = y ? QJsonValue(QString::fromStdString(y->haplogroup)) : QJsonValue::Null;
        if (const auto& ystr = lineages.ystr[std::size_t(i)])
            json[u"ystrSteps"] = ystrStepsJson(*ystr);
        json[u"folder"] = QString::fromStdString(person.name);
        json[u"files"] = files;
        people.append(json);
    }

    QJsonObject markerJson;
    markerJson[u"count"] = double(markers.markers.size());
    markerJson[u"firstRsid"] = QStringLiteral("rs%1").arg(MarkerSet::rsNumber(0));
    QJsonObject perChromosome;
    for (int c = 0; c < chromosomeCount; ++c)
        perChromosome[QString::fromUtf8(chromosomes()[std::size_t(c)].name)] = double(markers.count(c));
    markerJson[u"perChromosome"] = perChromosome;
    QJsonObject ySNPs;
    for (const auto& [snp, m] : markers.ySNP)
        ySNPs[QString::fromStdString(snp)] =
            QJsonObject{{QStringLiteral("rsid"), QStringLiteral("rs%1").arg(MarkerSet::rsNumber(m))},
                        {QStringLiteral("position"), double(markers.markers[m].position)},
                        {QStringLiteral("ancestral"), QString(QLatin1Char(markers.markers[m].ref))},
                        {QStringLiteral("derived"), QString(QLatin1Char(markers.markers[m].alt))}};
    markerJson[u"ySNPs"] = ySNPs;

    QJsonObject truth;
    truth[u"generator"] = QStringLiteral("sorvid-sample");
    truth[u"seed"] = QString::number(options.seed);
    truth[u"size"] = options.size == SampleSize::real ? QStringLiteral("real") : QStringLiteral("small");
    truth[u"build"] = QStringLiteral("GRCh37");
    truth[u"conventions"] = conventions();
    truth[u"chromosomes"] = chromosomeTable();
    truth[u"markers"] = markerJson;
    truth[u"mtReference"] = QString::fromStdString(mtReference());
    truth[u"lineages"] = lineageJson(lineages);
    truth[u"people"] = people;
    truth[u"pairs"] = pairTruth(family, markers);
    truth[u"tree"] = writeFamilyTrees(family, options.out);
    writeWholeFile(options.out / "truth.json", QJsonDocument(truth).toJson(QJsonDocument::Indented).toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    std::error_code error;
    if (fs::exists(options.out, error)) {
        if (!fs::is_directory(options.out, error)) {
            std::fprintf(stderr, "sorvid-sample: %s is not a folder\n", options.out.c_str());
            return 1;
        }
        if (!options.force && !fs::is_empty(options.out, error)) {
            std::fprintf(stderr, "sorvid-sample: %s is not empty (use --force to write into it)\n",
                         options.out.c_str());
            return 1;
        }
    }
    const auto started = std::chrono::steady_clock::now();
    try {
        fs::create_directories(options.out);
        run(options);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "sorvid-sample: %s\n", failure.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("wrote %s: %s bytes in %s s\n", options.out.c_str(), std::to_string(folderBytes(options.out)).c_str(),
                formatFixed(seconds, 2).c_str());
    return 0;
}
