// A man's Big Y download. Positions are those of the invented Y; the VCF names the chromosome "Y" as the
// reads and the regions do. The lists and the VCF are laid out so that every verdict a dataset with a VCF
// can give, and every read caution, occurs at a position the truth names.

#include "Random.h"
#include "Sequencing.h"
#include "TextSink.h"

#include <QJsonObject>

#include <fstream>
#include <map>
#include <sstream>

namespace sorvid::sample {

namespace {

struct Region {
    std::int64_t start; // 0-based
    std::int64_t end; // excluded
};

std::vector<Region> readRegions(const std::filesystem::path& bed)
{
    std::vector<Region> regions;
    std::ifstream in(bed);
    std::string chrom;
    Region region{};
    while (in >> chrom >> region.start >> region.end)
        regions.push_back(region);
    return regions;
}

bool covered(const std::vector<Region>& regions, std::int64_t position1)
{
    for (const Region& r : regions)
        if (r.start <= position1 - 1 && position1 - 1 < r.end)
            return true;
    return false;
}

char otherBase(char base)
{
    return base == 'A' ? 'G' : base == 'G' ? 'A' : base == 'C' ? 'T' : 'C';
}

/// One VCF record as a line: GT, DP and AD of the one sample, MQ and MQ0 when given.
struct Call {
    char ref = 'N';
    char alt = 'N';
    std::string genotype;
    std::string filter = "PASS";
    std::int64_t depth = 0;
    std::int64_t referenceReads = 0;
    double mq = 60.0;
    std::int64_t mq0 = 0;
};

std::string vcfLine(std::int64_t position, const Call& call)
{
    std::ostringstream line;
    const std::int64_t altReads = call.depth - call.referenceReads;
    line << "Y\t" << position << "\t.\t" << call.ref << '\t' << call.alt << "\t" << (call.depth * 3 + 20) << '\t'
         << call.filter << "\tMQ=" << int(call.mq) << '.' << int(call.mq * 10) % 10 << ";MQ0=" << call.mq0
         << "\tGT:DP:AD\t" << call.genotype << ':' << call.depth << ':' << call.referenceReads << ',' << altReads
         << '\n';
    return line.str();
}

/// The private variants and what the check must make of each.
struct PrivateCase {
    const char* verdict;
    const char* caution; // nullptr: none
    bool inRegions;
    bool inVCF;
    Call call; // ref and alt filled in below
};

} // namespace

QJsonArray writeBigYSet(const KitContext& kit, SampleSize size)
{
    const Person& person = kit.who();
    const YLine* line = kit.lineages.yOf(kit.family, kit.person);
    if (!line)
        throw std::runtime_error(person.name + " has no Y chromosome");
    const std::string stem = ftdnaKit(kit.person) + "_BigY_";
    const std::string date = compactDate(exportDay(kit.person));
    const YReadNames names{stem + "Reads_" + date + ".bam", stem + "Reads_" + date + ".bai",
                           stem + "Regions_" + date + ".bed"};
    const auto [bamTruth, bedTruth] = writeYReads(kit, size, names);
    const std::vector<Region> regions = readRegions(kit.folder() / names.bed);
    Random random(kit.seed, Stream::reads, 1000 + std::uint64_t(kit.person));

    std::map<std::int64_t, std::string> records;
    QJsonObject verdicts, cautions;

    // Every tenth Y marker in the regions as the man's own call, the ground the median depth stands on.
    const MarkerSet& markers = kit.markers;
    for (std::size_t m = markers.begin[chromY]; m < markers.begin[chromY + 1]; m += 10) {
        const Marker& marker = markers.markers[m];
        if (!covered(regions, marker.position))
            continue;
        Call call{marker.ref, marker.alt, (kit.codes[m] & 1) ? "1" : "0"};
        call.depth = 24 + std::int64_t(random.below(13));
        call.referenceReads = (kit.codes[m] & 1) ? 0 : call.depth;
        records[marker.position] = vcfLine(marker.position, call);
    }
    // A heterozygous call and a filtered one among them, as a real caller leaves.
    std::int64_t noisy = 0;
    for (auto& [position, text] : records) {
        if (noisy == 2)
            break;
        Call call{yReferenceBase(position), otherBase(yReferenceBase(position)), noisy == 0 ? "0/1" : "1"};
        call.filter = noisy == 0 ? "PASS" : "LowQual";
        call.depth = 20;
        call.referenceReads = 10;
        text = vcfLine(position, call);
        ++noisy;
    }

    // The named variants: confirmed, except one filtered call and one whose derived allele is the
    // reference base of the assembly (called as allele 0).
    std::vector<std::pair<std::int64_t, std::string>> named;
    for (const std::string& snp : line->derived())
        named.emplace_back(markers.markers[markers.ySNP.at(snp)].position, snp);
    std::sort(named.begin(), named.end());
    for (std::size_t i = 0; i < named.size(); ++i) {
        const auto& [position, snp] = named[i];
        const Marker& marker = markers.markers[markers.ySNP.at(snp)];
        Call call{marker.ref, marker.alt, "1"};
        call.depth = 30 + std::int64_t(i % 7);
        const char* verdict = "confirmed";
        if (i == 1) {
            call.filter = "LowQual";
            verdict = "weak";
        } else if (i + 1 == named.size()) {
            call = Call{marker.alt, marker.ref, "0"};
            call.depth = 33;
            call.referenceReads = 33;
        }
        records[position] = vcfLine(position, call);
        verdicts[QString::number(position)] = QString::fromLatin1(verdict);
    }

    // The private variants, each a few bases beside a region's first base, so that they lie inside it; the
    // outside ones lie past the end of the last region.
    std::vector<PrivateCase> cases{
        {"confirmed", nullptr, true, true, {'N', 'N', "1", "PASS", 31, 0}},
        {"confirmed", "lowMappingQuality", true, true, {'N', 'N', "1", "PASS", 30, 0, 25.0}},
        {"confirmed", "manyUnmappable", true, true, {'N', 'N', "1", "PASS", 40, 0, 45.0, 8}},
        {"confirmed", "mixedReads", true, true, {'N', 'N', "1", "PASS", 30, 6}},
        {"confirmed", "excessDepth", true, true, {'N', 'N', "1", "PASS", 140, 0}},
        {"weak", nullptr, true, true, {'N', 'N', "1", "PASS", 7, 0}},
        {"weak", nullptr, true, true, {'N', 'N', "0/1", "PASS", 30, 15}},
        {"contradicted", nullptr, true, true, {'N', 'N', "0", "PASS", 30, 30}},
        {"notInVCF", nullptr, true, false, {}},
        {"outsideRegions", nullptr, false, true, {'N', 'N', "1", "PASS", 30, 0}},
        {"outsideRegions", nullptr, false, false, {}},
    };
    const std::string privateName = stem + "Private_Variants_" + date + ".csv";
    TextSink privateList(kit.folder() / privateName);
    privateList << "Position,Ancestral,Derived\n";
    std::vector<std::int64_t> privatePositions;
    std::size_t inside = regions.size() / 3, outside = 0;
    for (PrivateCase& c : cases) {
        std::int64_t position = 0;
        if (c.inRegions) {
            // A region's start plus a few bases: no marker of the invented Y stands there.
            do {
                position = regions[inside++ % regions.size()].start + 17;
            } while (records.count(position));
        } else {
            position = regions.back().end + 5000 + std::int64_t(outside++) * 7919;
        }
        const char ancestral = yReferenceBase(position);
        const char derived = otherBase(ancestral);
        privateList.number(position) << ',' << ancestral << ',' << derived << '\n';
        privatePositions.push_back(position);
        if (c.inVCF) {
            c.call.ref = ancestral;
            c.call.alt = derived;
            records[position] = vcfLine(position, c.call);
        }
        verdicts[QString::number(position)] = QString::fromLatin1(c.verdict);
        if (c.caution)
            cautions[QString::number(position)] = QString::fromLatin1(c.caution);
    }
    privateList.close();

    const std::string vcfName = stem + "Variants_" + date + ".vcf";
    TextSink vcf(kit.folder() / vcfName);
    vcf << "##fileformat=VCFv4.2\n##contig=<ID=Y,length=59373566>\n"
        << "##FILTER=<ID=PASS,Description=\"All filters passed\">\n"
        << "##FILTER=<ID=LowQual,Description=\"Low quality\">\n"
        << "##INFO=<ID=MQ,Number=1,Type=Float,Description=\"RMS mapping quality\">\n"
        << "##INFO=<ID=MQ0,Number=1,Type=Integer,Description=\"Reads with mapping quality 0\">\n"
        << "##FORMAT=<ID=GT,Number=1,Type=String,Description=\"Genotype\">\n"
        << "##FORMAT=<ID=DP,Number=1,Type=Integer,Description=\"Read depth\">\n"
        << "##FORMAT=<ID=AD,Number=R,Type=Integer,Description=\"Reads per allele\">\n"
        << "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\t" << ftdnaKit(kit.person) << '\n';
    std::int64_t pass = 0;
    for (const auto& [position, text] : records) {
        vcf << text;
        pass += text.find("\tPASS\t") != std::string::npos;
    }
    vcf.close();

    // The match list: the closest match shares the man's branch and differs in one of his named variants,
    // two of his private ones, a position his test did not read and two variants of his own line.
    const std::string matchName = stem + "Matches_" + date + ".csv";
    TextSink matches(kit.folder() / matchName);
    const std::string parent = line->path.size() >= 2 ? line->path[line->path.size() - 2].branch : line->haplogroup;
    const std::int64_t unread = regions.back().end + 90'000;
    matches << "Full_Name,Match_Date,Haplogroup,Non_Matching_Known_SNPs,Y37_Genetic_Distance,Y67_Genetic_"
               "Distance,Y111_Genetic_Distance,Big_Y_STR_Difference,Paternal_Ancestor\n";
    matches << "Anton Brandt,2023-03-14," << line->haplogroup << ",\"" << named.front().second << ", ";
    matches.number(privatePositions[0]) << ", ";
    matches.number(privatePositions[3]) << ", ";
    matches.number(unread) << ", FT" << std::to_string(400000 + kit.person) << ", BY"
                           << std::to_string(90000 + kit.person) << "\",1,2,3,5 of 389,\"Johann Brandt, b. 1702\"\n";
    matches << "Bernd Keller,2024-01-09," << parent << ",\"FT1, FT2, FT3, FT4, FT5, FT6, FT7\",2,4,,9 of 389,\n";
    matches << "Carl Meyer,2021-11-30," << parent << ",\"FT1; FT2; FT3; FT4; FT5; FT6; FT7; FT8; FT9\",3,5,8,,\n";
    matches << ",2022-06-01," << line->haplogroup << ",\"FT11, FT12, FT13, FT14, FT15, FT16, FT17, FT18\",-,-,-,-,\n";
    matches << "Dora Vogel,2020-02-29," << parent << ",\"FT21, FT22, FT23, FT24, FT25, FT26, FT27, FT28, FT29, FT30\","
            << "4,7,11,14 of 389,Unknown\n";
    matches.close();

    QJsonArray files;
    files.append(bamTruth);
    files.append(bedTruth);
    files.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("bigYPrivateVariants")},
                             {QStringLiteral("path"), kit.relative(privateName)},
                             {QStringLiteral("rows"), double(cases.size())}});
    files.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("bigYVCF")},
                             {QStringLiteral("path"), kit.relative(vcfName)},
                             {QStringLiteral("sites"), double(records.size())},
                             {QStringLiteral("pass"), double(pass)},
                             {QStringLiteral("verdicts"), verdicts},
                             {QStringLiteral("cautions"), cautions}});
    files.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("bigYMatches")},
                             {QStringLiteral("path"), kit.relative(matchName)},
                             {QStringLiteral("matches"), 5},
                             {QStringLiteral("closest"), QStringLiteral("Anton Brandt")}});
    return files;
}

} // namespace sorvid::sample
