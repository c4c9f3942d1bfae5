#include "Random.h"
#include "Sequencing.h"
#include "TextSink.h"
#include "engine/haplogroups/PhyloTreeMT.h"

#include <QJsonArray>

#include <map>

namespace sorvid::sample {

namespace {

constexpr int fastaLineLength = 70;
constexpr std::uint64_t firstMtKit = 200001;

// The hypervariable regions that a control-region test reads, as 1-based rCRS ranges with both ends included.
constexpr std::pair<std::int32_t, std::int32_t> hvr1 = {16001, 16569};
constexpr std::pair<std::int32_t, std::int32_t> hvr2 = {1, 574};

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

QJsonObject writeMtFASTA(const KitContext& kit, FastaStyle style)
{
    const Person& person = kit.who();
    const MtLine& line = kit.lineages.mtOf(kit.family, kit.person);
    const std::vector<std::string> mutations = line.mutations();
    const ReadSequence read = applyDifferences(mtReference(), mutations);

    // A full sequence covers the whole reference; the control-region test reads HVR1 and HVR2 alone, as
    // two records.
    std::vector<std::pair<std::int32_t, std::int32_t>> covered = {{1, std::int32_t(mtLength)}};
    if (style == FastaStyle::controlRegion)
        covered = {hvr1, hvr2};
    auto isCovered = [&](std::int64_t position) {
        for (const auto& [first, last] : covered)
            if (first <= position && position <= last)
                return true;
        return false;
    };

    const std::string kitNumber = "B" + std::to_string(firstMtKit + std::uint64_t(kit.person));
    const std::string fileName = style == FastaStyle::plain ? person.name + "_mtDNA.fasta" : kitNumber + "-FASTA.fasta";
    TextSink fasta(kit.folder() / fileName);
    std::int64_t written = 0;
    auto writeRecord = [&](const std::string& header, std::int32_t first, std::int32_t last) {
        fasta << '>' << header << '\n';
        std::string bases;
        for (std::size_t i = 0; i < read.bases.size(); ++i)
            if (first <= read.positions[i] && read.positions[i] <= last)
                bases.push_back(read.bases[i]);
        for (std::size_t i = 0; i < bases.size(); i += fastaLineLength)
            fasta << std::string_view(bases).substr(i, fastaLineLength) << '\n';
        written += std::int64_t(bases.size());
    };
    switch (style) {
    case FastaStyle::plain: writeRecord(person.name + " mtDNA complete sequence", 1, std::int32_t(mtLength)); break;
    case FastaStyle::fullSequence: writeRecord(kitNumber + ",HVR1,HVR2,CR", 1, std::int32_t(mtLength)); break;
    case FastaStyle::controlRegion:
        writeRecord(kitNumber + ",HVR1", hvr1.first, hvr1.second);
        writeRecord(kitNumber + ",HVR2", hvr2.first, hvr2.second);
        break;
    }
    fasta.close();

    QJsonArray shown, privateShown, ranges;
    for (const std::string& m : mutations)
        if (isCovered(PhyloTreeMT::leadingNumber(m)))
            shown.append(QString::fromStdString(m));
    for (const std::string& m : line.privateMutations)
        if (isCovered(PhyloTreeMT::leadingNumber(m)))
            privateShown.append(QString::fromStdString(m));
    for (const auto& [first, last] : covered)
        ranges.append(QJsonArray{first, last});
    QJsonObject json;
    json[u"type"] = QStringLiteral("fasta");
    json[u"path"] = kit.relative(fileName);
    json[u"length"] = double(written);
    json[u"haplogroup"] =
        line.haplogroup.empty() ? QJsonValue::Null : QJsonValue(QString::fromStdString(line.haplogroup));
    json[u"covered"] = ranges;
    json[u"mutations"] = shown;
    json[u"privateMutations"] = privateShown;
    if (style != FastaStyle::plain)
        json[u"kitNumber"] = QString::fromStdString(kitNumber);
    return json;
}

} // namespace sorvid::sample
