#include "BamWriter.h"
#include "Random.h"
#include "Sequencing.h"
#include "TextSink.h"

#include <QJsonArray>

#include <algorithm>
#include <set>

namespace sorvid::sample {

namespace {

constexpr int readLength = 100;
// Every tenth (real) or twentieth (small) Y marker and every named Y-SNP gets a covered window of 500 bases
// around it, read to a depth of about eight by single-end reads that start 9 to 15 bases apart.
constexpr std::size_t realMarkerStep = 10, smallMarkerStep = 20;
constexpr std::int64_t windowHalf = 250;
constexpr std::int64_t minReadStep = 9, readStepSpread = 7;
// Reads numbered n % 53 == 7 carry a 2-base deletion, n % 53 == 30 a 3-base insertion, n % 11 == 3 or 8 a clip.
constexpr std::int64_t indelCycle = 53, deletionRead = 7, insertionRead = 30;
constexpr std::int64_t clipCycle = 11, clipStartRead = 3, clipEndRead = 8;
constexpr std::uint8_t mapq = 60;
constexpr int placedUnmappedReads = 3;
constexpr int unplacedReads = 5;
constexpr std::uint16_t flagReverse = 16, flagUnmapped = 4;

std::string randomBases(Random& random, int count)
{
    static const char bases[] = "ACGT";
    std::string out;
    for (int i = 0; i < count; ++i)
        out.push_back(bases[random.below(4)]);
    return out;
}

std::string qualities(Random& random, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(char(25 + random.below(16)));
    return out;
}

} // namespace

std::pair<QJsonObject, QJsonObject> writeYReads(const KitContext& kit, SampleSize size, YReadNames names)
{
    const Person& person = kit.who();
    const MarkerSet& markers = kit.markers;
    const std::size_t yFirst = markers.begin[chromY], yEnd = markers.begin[chromY + 1];
    const std::size_t every = size == SampleSize::real ? realMarkerStep : smallMarkerStep;

    // The person's Y in a window: the invented reference, with the person's allele at each marker.
    auto baseAt = [&](std::int64_t position0) {
        const auto it = std::lower_bound(markers.markers.begin() + std::ptrdiff_t(yFirst),
                                         markers.markers.begin() + std::ptrdiff_t(yEnd), position0 + 1,
                                         [](const Marker& m, std::int64_t p) { return m.position < p; });
        if (it != markers.markers.begin() + std::ptrdiff_t(yEnd) && it->position == position0 + 1) {
            const std::size_t m = std::size_t(it - markers.markers.begin());
            return (kit.codes[m] & 1) ? it->alt : it->ref;
        }
        return yReferenceBase(position0 + 1);
    };

    std::vector<ReferenceSequence> references;
    std::string header = "@HD\tVN:1.6\tSO:coordinate\n";
    for (const Chromosome& c : chromosomes()) {
        references.push_back({std::string(c.name), c.lengthBP});
        header += "@SQ\tSN:" + std::string(c.name) + "\tLN:" + std::to_string(c.lengthBP) + "\tAS:GRCh37\n";
    }
    header += "@RG\tID:" + person.name + "-1\tSM:" + person.name + "\tLB:" + person.name + "-Y-1\tPL:ILLUMINA\n";
    header += "@PG\tID:sorvid-sample\tPN:sorvid-sample\tVN:1.0\n";

    const std::string bamName = names.bam.empty() ? person.name + "_Y.bam" : names.bam;
    const std::string baiName = names.bai.empty() ? bamName + ".bai" : names.bai;
    const std::string bedName = names.bed.empty() ? person.name + "_Y_regions.bed" : names.bed;
    BamWriter bam(kit.folder() / bamName, header, references);
    TextSink bed(kit.folder() / bedName);

    Random random(kit.seed, Stream::reads, std::uint64_t(kit.person));
    std::int64_t readNumber = 0, mapped = 0, softClipped = 0, deletions = 0, insertions = 0, reverse = 0;
    std::int64_t totalSpan = 0, regions = 0;
    int placedUnmapped = 0;
    QJsonArray sites;
    auto nextName = [&] {
        const std::string number = std::to_string(++readNumber);
        return person.name + "_r" + std::string(number.size() < 6 ? 6 - number.size() : 0, '0') + number;
    };

    std::set<std::size_t> windows;
    for (std::size_t m = yFirst; m < yEnd; m += every)
        windows.insert(m);
    for (const auto& named : markers.ySNP)
        windows.insert(named.second);
    for (const std::size_t m : windows) {
        const Marker& marker = markers.markers[m];
        const std::int64_t windowStart = marker.position - 1 - windowHalf;
        const std::int64_t windowEnd = marker.position - 1 + windowHalf;
        bed << "Y\t";
        bed.number(windowStart) << '\t';
        bed.number(windowEnd) << '\n';
        totalSpan += windowEnd - windowStart;
        ++regions;

        int depth = 0;
        const std::int64_t site = marker.position - 1;
        for (std::int64_t start = windowStart; start + readLength + 10 <= windowEnd;
             start += minReadStep + std::int64_t(random.below(readStepSpread))) {
            Alignment read;
            read.reference = chromY;
            read.position = std::int32_t(start);
            read.mapq = mapq;
            read.name = nextName();
            // Clips, a deletion and an insertion now and then; every read keeps 100 bases.
            const std::int64_t kind = readNumber % indelCycle;
            std::int64_t ref = start;
            auto aligned = [&](int count) {
                read.cigar.emplace_back('M', std::uint32_t(count));
                for (int i = 0; i < count; ++i, ++ref) {
                    read.bases.push_back(baseAt(ref));
                    if (ref == site)
                        ++depth;
                }
            };
            if (kind == deletionRead) {
                aligned(48);
                read.cigar.emplace_back('D', 2);
                ref += 2;
                aligned(52);
                ++deletions;
            } else if (kind == insertionRead) {
                aligned(47);
                read.cigar.emplace_back('I', 3);
                read.bases += randomBases(random, 3);
                aligned(50);
                ++insertions;
            } else if (readNumber % clipCycle == clipStartRead) {
                read.cigar.emplace_back('S', 5);
                read.bases += randomBases(random, 5);
                aligned(95);
                ++softClipped;
            } else if (readNumber % clipCycle == clipEndRead) {
                aligned(92);
                read.cigar.emplace_back('S', 8);
                read.bases += randomBases(random, 8);
                ++softClipped;
            } else {
                aligned(readLength);
            }
            if (readNumber % 2 == 0) {
                read.flag = flagReverse;
                ++reverse;
            }
            read.qualities = qualities(random, read.bases.size());
            bam.add(read);
            ++mapped;
            // A few reads whose mate mapped but which did not themselves: placed, yet unmapped.
            if (start == windowStart && placedUnmapped < placedUnmappedReads) {
                Alignment lost;
                lost.reference = chromY;
                lost.position = std::int32_t(start);
                lost.flag = flagUnmapped;
                lost.name = nextName();
                lost.bases = randomBases(random, readLength);
                lost.qualities = qualities(random, lost.bases.size());
                bam.add(lost);
                ++placedUnmapped;
            }
        }
        QJsonObject siteJson;
        siteJson[u"rsid"] = QStringLiteral("rs%1").arg(MarkerSet::rsNumber(m));
        siteJson[u"position"] = double(marker.position);
        siteJson[u"base"] = QString(QLatin1Char((kit.codes[m] & 1) ? marker.alt : marker.ref));
        siteJson[u"depth"] = depth;
        sites.append(siteJson);
    }
    for (int i = 0; i < unplacedReads; ++i) {
        Alignment lost;
        lost.flag = flagUnmapped;
        lost.name = nextName();
        lost.bases = randomBases(random, readLength);
        lost.qualities = qualities(random, lost.bases.size());
        bam.add(lost);
    }
    bam.close(kit.folder() / baiName);
    bed.close();

    QJsonObject bamJson;
    bamJson[u"type"] = QStringLiteral("bam");
    bamJson[u"path"] = kit.relative(bamName);
    bamJson[u"index"] = kit.relative(baiName);
    bamJson[u"records"] = double(readNumber);
    bamJson[u"mapped"] = QJsonObject{{QStringLiteral("Y"), double(mapped)}};
    bamJson[u"unmappedPlaced"] = QJsonObject{{QStringLiteral("Y"), placedUnmapped}};
    bamJson[u"unplaced"] = unplacedReads;
    bamJson[u"softClipped"] = double(softClipped);
    bamJson[u"withDeletion"] = double(deletions);
    bamJson[u"withInsertion"] = double(insertions);
    bamJson[u"reverse"] = double(reverse);
    bamJson[u"readLength"] = readLength;
    bamJson[u"sites"] = sites;

    QJsonObject bedJson;
    bedJson[u"type"] = QStringLiteral("bed");
    bedJson[u"path"] = kit.relative(bedName);
    bedJson[u"regions"] = double(regions);
    bedJson[u"totalSpan"] = double(totalSpan);
    return {bamJson, bedJson};
}

} // namespace sorvid::sample
