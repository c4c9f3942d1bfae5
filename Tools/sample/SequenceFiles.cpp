#include "Random.h"
#include "Sequencing.h"
#include "TextSink.h"

#include <QJsonArray>

#include <map>

namespace sorvid::sample {

namespace {

constexpr int fastaLineLength = 70;
constexpr std::uint64_t firstMtKit = 200001;

std::string twoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

QJsonObject writeVCF(const KitContext& kit)
{
    const Person& person = kit.who();
    const Day day = exportDay(kit.person);
    const std::string fileName = person.name + "_genome.vcf";
    TextSink vcf(kit.folder() / fileName);
    vcf << "##fileformat=VCFv4.2\n"
        << "##fileDate=" << std::to_string(day.year) << twoDigits(day.month) << twoDigits(day.day) << '\n'
        << "##source=sorvid-sample\n"
        << "##reference=GRCh37\n";
    for (const Chromosome& c : chromosomes()) {
        vcf << "##contig=<ID=" << c.name << ",length=";
        vcf.number(c.lengthBP) << ",assembly=GRCh37>\n";
    }
    vcf << "##INFO=<ID=DP,Number=1,Type=Integer,Description=\"Read depth at the site\">\n"
        << "##FORMAT=<ID=GT,Number=1,Type=String,Description=\"Genotype\">\n"
        << "##FORMAT=<ID=DP,Number=1,Type=Integer,Description=\"Read depth of the sample\">\n"
        << "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\t" << person.name << '\n';

    Random random(kit.seed, Stream::reads, 1000 + std::uint64_t(kit.person));
    std::int64_t sites = 0;
    std::map<QString, double> perChromosome;
    for (int c = 0; c < chromosomeCount; ++c)
        for (std::size_t m = kit.markers.begin[std::size_t(c)]; m < kit.markers.begin[std::size_t(c) + 1]; ++m) {
            const std::uint8_t code = kit.codes[m];
            // Like a genome's variant calls, the file lists only the sites where the person differs from the reference.
            if (copies(code) == 0 || altCount(code) == 0)
                continue;
            const Marker& marker = kit.markers.markers[m];
            const std::int64_t depth = 15 + std::int64_t(random.below(31));
            vcf << chromosomes()[std::size_t(c)].name << '\t';
            vcf.number(marker.position) << "\trs";
            vcf.number(std::int64_t(MarkerSet::rsNumber(m)))
                << '\t' << marker.ref << '\t' << marker.alt << "\t50\tPASS\tDP=";
            vcf.number(depth) << "\tGT:DP\t";
            if (copies(code) == 1)
                vcf << char('0' + (code & 1));
            else
                vcf << char('0' + (code & 1)) << '/' << char('0' + ((code >> 1) & 1));
            vcf << ':';
            vcf.number(depth) << '\n';
            ++sites;
            perChromosome[QString::fromUtf8(chromosomes()[std::size_t(c)].name)] += 1;
        }
    vcf.close();

    QJsonObject counts;
    for (const auto& [name, count] : perChromosome)
        counts[name] = count;
    QJsonObject json;
    json[u"type"] = QStringLiteral("vcf");
    json[u"path"] = kit.relative(fileName);
    json[u"sites"] = double(sites);
    json[u"perChromosome"] = counts;
    json[u"genotypes"] =
        QStringLiteral("the person's true calls at every marker where they carry an alternative allele; a "
                       "marker not listed is homozygous for its reference allele; no no-calls, no miscalls");
    return json;
}

QJsonObject writeMtFASTA(const KitContext& kit, bool ftdnaStyle)
{
    const Person& person = kit.who();
    std::string sequence = mtReference();
    for (std::size_t m = kit.markers.begin[chromMT]; m < kit.markers.begin[chromMT + 1]; ++m)
        if (kit.codes[m] & 1)
            sequence[std::size_t(kit.markers.markers[m].position - 1)] = kit.markers.markers[m].alt;
    // Differences of the maternal line that no chip marker sees: a few a founder, shared by all descendants.
    Random random(kit.seed, Stream::mtPrivate, std::uint64_t(person.mtFrom));
    const int privateCount = 4 + int(random.below(5));
    std::vector<bool> isMarker(std::size_t(mtLength), false);
    for (std::size_t m = kit.markers.begin[chromMT]; m < kit.markers.begin[chromMT + 1]; ++m)
        isMarker[std::size_t(kit.markers.markers[m].position - 1)] = true;
    for (int i = 0; i < privateCount; ++i) {
        const std::size_t at = std::size_t(random.below(std::uint64_t(mtLength)));
        if (!isMarker[at]) // the chip's MT calls and the sequence must agree
            sequence[at] = transition(mtReference()[at]);
    }

    const std::string kitNumber = "B" + std::to_string(firstMtKit + std::uint64_t(kit.person));
    const std::string fileName = ftdnaStyle ? kitNumber + "-FASTA.fasta" : person.name + "_mtDNA.fasta";
    TextSink fasta(kit.folder() / fileName);
    if (ftdnaStyle)
        fasta << '>' << kitNumber << ",HVR1,HVR2,CR\n";
    else
        fasta << '>' << person.name << " mtDNA complete sequence\n";
    for (std::size_t i = 0; i < sequence.size(); i += fastaLineLength)
        fasta << std::string_view(sequence).substr(i, fastaLineLength) << '\n';
    fasta.close();

    QJsonArray differences;
    for (std::size_t i = 0; i < sequence.size(); ++i)
        if (sequence[i] != mtReference()[i])
            differences.append(QJsonObject{{QStringLiteral("position"), double(i + 1)},
                                           {QStringLiteral("reference"), QString(QLatin1Char(mtReference()[i]))},
                                           {QStringLiteral("base"), QString(QLatin1Char(sequence[i]))}});
    QJsonObject json;
    json[u"type"] = QStringLiteral("fasta");
    json[u"path"] = kit.relative(fileName);
    json[u"length"] = double(sequence.size());
    json[u"differencesFromReference"] = differences;
    if (ftdnaStyle)
        json[u"kitNumber"] = QString::fromStdString(kitNumber);
    return json;
}

} // namespace sorvid::sample
