#include "Kit.h"
#include "Random.h"
#include "TextSink.h"
#include "ZipWriter.h"

#include <QJsonArray>

namespace sorvid::sample {

namespace {

// Each kit drops between 0.4 % and 1.2 % of its calls and reports one call in a thousand wrongly.
constexpr double minNoCallRate = 0.004;
constexpr double noCallRateSpread = 0.008;
constexpr double miscallRate = 0.001;

constexpr std::uint64_t firstFTDNAKit = 100201;

std::string underscored(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c == ' ')
            c = '_';
    return out;
}

std::string fileNameOf(const KitContext& kit, Day day)
{
    const Person& p = kit.who();
    const std::string date = compactDate(day);
    switch (p.layout) {
    case ChipLayout::twentyThreeAndMe:
        return "genome_" + p.name + "_" + underscored(p.surname) + "_v5_Full_" + date + "104207.txt";
    // Two vendors name every export alike: the kits of several people share a name and, at one marker
    // count and one sex, the size, as real downloads do.
    case ChipLayout::ancestry: return "AncestryDNA.txt";
    case ChipLayout::familyTreeDNA: return ftdnaKit(kit.person) + "_Autosomal_o37_Results_" + date + ".csv";
    case ChipLayout::myHeritage: return "MyHeritage_raw_dna_data.csv";
    }
    return {};
}

// The written genotype of a call: two letters in alphabetical order, or one for a single copy where the layout
// writes it so. alt is the number of alternative alleles.
std::string callText(const Marker& marker, int copies, int alt, const ChipLayoutRules& layout)
{
    if (copies == 1)
        return haploidCallText(alt ? marker.alt : marker.ref, layout);
    char a = alt >= 1 ? marker.alt : marker.ref;
    char b = alt == 2 ? marker.alt : marker.ref;
    if (a > b)
        std::swap(a, b);
    return {a, b};
}

} // namespace

QString KitContext::relative(const std::string& fileName) const
{
    return QString::fromStdString(who().name + "/" + fileName);
}

Day exportDay(int person)
{
    return civilFromDays(daysFromCivil({2023, 1, 9}) + std::int64_t(person) * 23);
}

std::string compactDate(Day day)
{
    return std::to_string(day.year) + twoDigits(day.month) + twoDigits(day.day);
}

std::string ftdnaKit(int person)
{
    return "B" + std::to_string(firstFTDNAKit + std::uint64_t(person));
}

QJsonObject writeChipKit(const KitContext& kit, bool zipped)
{
    const Person& person = kit.who();
    const ChipLayoutRules layout = chipLayoutRules(person.layout);
    const Day day = exportDay(kit.person);
    const std::string fileName = zipped ? "AncestryDNA.txt" : fileNameOf(kit, day);

    Random random(kit.seed, Stream::chipErrors, std::uint64_t(kit.person));
    const double noCallRate = minNoCallRate + noCallRateSpread * random.uniform();

    TextSink sink = zipped ? TextSink() : TextSink(kit.folder() / fileName);
    writeChipHeader(sink, person.layout, day);
    QJsonArray miscalls;
    std::int64_t noCalls = 0, absentY = 0;
    const std::string noCall(2, layout.noCall);
    for (int c = 0; c < chromosomeCount; ++c)
        for (std::size_t m = kit.markers.begin[std::size_t(c)]; m < kit.markers.begin[std::size_t(c) + 1]; ++m) {
            const Marker& marker = kit.markers.markers[m];
            const std::uint8_t code = kit.codes[m];
            std::string written;
            const double u = random.uniform();
            if (copies(code) == 0) {
                written = noCall;
                ++absentY;
            } else if (u < noCallRate) {
                written = noCall;
            } else {
                const int trueAlt = altCount(code);
                written = callText(marker, copies(code), trueAlt, layout);
                if (u < noCallRate + miscallRate) {
                    // Any other genotype of the marker, each equally likely.
                    const int choices = copies(code) == 1 ? 1 : 2;
                    int wrongAlt = int(random.below(std::uint64_t(choices)));
                    if (copies(code) == 1)
                        wrongAlt = 1 - trueAlt;
                    else if (wrongAlt >= trueAlt)
                        ++wrongAlt;
                    const std::string wrong = callText(marker, copies(code), wrongAlt, layout);
                    QJsonObject miscall;
                    miscall[u"rsid"] = QStringLiteral("rs%1").arg(MarkerSet::rsNumber(m));
                    miscall[u"chromosome"] = QString::fromUtf8(chromosomes()[std::size_t(c)].name);
                    miscall[u"position"] = double(marker.position);
                    miscall[u"true"] = QString::fromStdString(written);
                    miscall[u"written"] = QString::fromStdString(wrong);
                    miscalls.append(miscall);
                    written = wrong;
                }
            }
            if (written == noCall)
                ++noCalls;
            writeChipRow(sink, layout, MarkerSet::rsNumber(m), chromosomes()[std::size_t(c)].name, marker.position,
                         written);
        }

    QJsonObject json;
    json[u"type"] = QStringLiteral("chip");
    json[u"layout"] = QString::fromUtf8(chipLayoutKey(person.layout));
    json[u"provider"] = QString::fromUtf8(layout.provider);
    json[u"markers"] = double(kit.markers.markers.size());
    json[u"noCalls"] = double(noCalls);
    json[u"noCallsWithoutY"] = double(absentY);
    json[u"noCallRate"] = noCallRate;
    json[u"miscallRate"] = miscallRate;
    json[u"miscalls"] = miscalls;
    if (zipped) {
        const std::string zipName =
            "dna-data-" + std::to_string(day.year) + "-" + twoDigits(day.month) + "-" + twoDigits(day.day) + ".zip";
        writeZip(kit.folder() / zipName, fileName, sink.text());
        json[u"path"] = kit.relative(zipName);
        json[u"member"] = QString::fromStdString(fileName);
    } else {
        sink.close();
        json[u"path"] = kit.relative(fileName);
    }
    return json;
}

} // namespace sorvid::sample
