#include "state/detail/DetailRules.h"

#include "engine/bigy/BigYReport.h"
#include "engine/content/Localization.h"
#include "engine/foundation/BuildLabels.h"
#include "engine/haplogroups/YHaplogroupClassifier.h"
#include "engine/intake/CompareCategory.h"
#include "engine/intake/GuideTopic.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sorvid::DetailRules {

PageWindow pageWindow(std::size_t count, int storedPage, int rowsPerPage)
{
    PageWindow window;
    const auto perPage = std::size_t(std::max(rowsPerPage, 1));
    window.pageCount = int(std::max<std::size_t>(1, (count + perPage - 1) / perPage));
    window.pageShown = std::min(window.pageCount, std::max(storedPage, 1));
    window.first = std::size_t(window.pageShown - 1) * perPage;
    window.end = window.first < count ? std::min(count, window.first + perPage) : window.first;
    return window;
}

int previousPage(const PageWindow& window)
{
    return std::max(1, window.pageShown - 1);
}

int nextPage(const PageWindow& window)
{
    return std::min(window.pageCount, window.pageShown + 1);
}

namespace {

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char lowerByte(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

/// needle is lower-case ASCII. A hit among hay's bytes is a hit in its lowered text too: the bytes of a
/// character beyond ASCII are all above 0x7F and never equal an ASCII byte.
bool containsLowered(std::string_view hay, std::string_view needle)
{
    if (needle.size() > hay.size())
        return false;
    for (std::size_t start = 0; start + needle.size() <= hay.size(); ++start) {
        std::size_t i = 0;
        while (i < needle.size() && lowerByte(hay[start + i]) == needle[i])
            ++i;
        if (i == needle.size())
            return true;
    }
    return false;
}

/// Whether the decimal text of a number can hold needle at all.
bool couldBeInNumber(std::string_view needle)
{
    return std::all_of(needle.begin(), needle.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

/// Full Unicode lowering for the rare field that is not ASCII.
bool containsUnicode(std::string_view hay, const QString& needle)
{
    return QString::fromUtf8(hay.data(), qsizetype(hay.size())).toLower().contains(needle);
}

bool fieldMatches(std::string_view field, const std::string& asciiNeedle, const QString& needle, bool needleIsAscii)
{
    if (needleIsAscii && containsLowered(field, asciiNeedle))
        return true;
    // Beyond ASCII, lowering can make letters of the needle out of other characters (the Kelvin sign
    // lowers to "k"); such a field is compared as lowered text.
    return !isAscii(field) && containsUnicode(field, needle);
}

bool chromosomeMatches(std::string_view chromosome, const QString& wanted, const std::string& wantedAscii,
                       bool wantedIsAscii)
{
    if (wantedIsAscii && isAscii(chromosome))
        return equalsNoCase(chromosome, wantedAscii);
    return QString::fromUtf8(chromosome.data(), qsizetype(chromosome.size())).compare(wanted, Qt::CaseInsensitive) == 0;
}

} // namespace

std::vector<std::uint32_t> filterVariants(const VariantList& records, const VariantQuery& query,
                                          const std::function<bool()>& shouldStop)
{
    std::vector<std::uint32_t> rows;
    const bool everyChromosome = query.chromosome == allChromosomes;
    const QByteArray wantedBytes = query.chromosome.toUtf8();
    const std::string wantedAscii(wantedBytes.constData(), std::size_t(wantedBytes.size()));
    const bool wantedIsAscii = isAscii(wantedAscii);

    const QString needle = query.search.toLower();
    const QByteArray needleBytes = needle.toUtf8();
    const std::string asciiNeedle(needleBytes.constData(), std::size_t(needleBytes.size()));
    const bool needleIsAscii = isAscii(asciiNeedle);
    const bool search = !needle.isEmpty();
    const bool searchPositions = needleIsAscii && couldBeInNumber(asciiNeedle);

    // The chromosome test depends only on the few distinct names; decide each once.
    std::vector<std::pair<std::string_view, bool>> chromosomeVerdicts;
    auto chromosomePasses = [&](std::string_view chromosome) {
        for (const auto& [name, verdict] : chromosomeVerdicts)
            if (name.data() == chromosome.data() && name.size() == chromosome.size())
                return verdict;
        const bool verdict = chromosomeMatches(chromosome, query.chromosome, wantedAscii, wantedIsAscii);
        chromosomeVerdicts.emplace_back(chromosome, verdict);
        return verdict;
    };

    constexpr std::size_t stopCheckInterval = 65536;
    char digits[24];
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (shouldStop && i % stopCheckInterval == 0 && shouldStop())
            return rows;
        if (!everyChromosome && !chromosomePasses(records.chromosome(i)))
            continue;
        if (search) {
            bool found = fieldMatches(records.name(i), asciiNeedle, needle, needleIsAscii)
                      || fieldMatches(records.genotype(i), asciiNeedle, needle, needleIsAscii);
            if (!found && searchPositions) {
                const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, records.position(i));
                found = ec == std::errc()
                     && containsLowered(std::string_view(digits, std::size_t(end - digits)), asciiNeedle);
            }
            if (!found)
                continue;
        }
        rows.push_back(std::uint32_t(i));
    }
    return rows;
}

GenotypeTone genotypeTone(bool isNoCall, std::string_view genotype, std::string_view reference)
{
    if (isNoCall)
        return GenotypeTone::noCall;
    if (genotype.find("0/0") != std::string_view::npos || genotype == reference)
        return GenotypeTone::reference;
    return GenotypeTone::variant;
}

QString lowerExtension(const std::filesystem::path& url)
{
    QString extension = QString::fromStdString(url.extension().string()).toLower();
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    return extension;
}

QString relativeName(const DNAFileSummary& file)
{
    return file.relativeFolder.isEmpty() ? file.name : file.relativeFolder + QLatin1Char('/') + file.name;
}

QString folderOrOwner(const DNAFileSummary& file)
{
    return file.relativeFolder.isEmpty() ? file.owner : file.relativeFolder;
}

ExplanationTopic explanationTopic(const DNAFileSummary& file)
{
    const QString extension = lowerExtension(file.url);
    if (extension == QLatin1String("vcf"))
        return ExplanationTopic::vcf;
    if (extension == QLatin1String("bam") || extension == QLatin1String("bai"))
        return ExplanationTopic::bam;
    if (extension == QLatin1String("bed") || file.kind == DNAFileKind::regions)
        return ExplanationTopic::bed;
    if (extension == QLatin1String("fasta") || extension == QLatin1String("fa") || extension == QLatin1String("fas")
        || extension == QLatin1String("fna"))
        return ExplanationTopic::fasta;
    if (file.kind == DNAFileKind::yDNA) {
        switch (GuideTopic::topic(file)) {
        case GuideTopic::yMatches: return ExplanationTopic::yMatches;
        case GuideTopic::ystr: return ExplanationTopic::generic;
        default: return ExplanationTopic::yDnaVariants;
        }
    }
    if (file.kind == DNAFileKind::autosomal)
        return ExplanationTopic::autosomal;
    return ExplanationTopic::generic;
}

QString explanationTitleKey(ExplanationTopic topic)
{
    switch (topic) {
    case ExplanationTopic::vcf: return QStringLiteral("explain.vcf.title");
    case ExplanationTopic::bam: return QStringLiteral("explain.bam.title");
    case ExplanationTopic::bed: return QStringLiteral("explain.bed.title");
    case ExplanationTopic::fasta: return QStringLiteral("explain.fasta.title");
    case ExplanationTopic::yDnaVariants: return QStringLiteral("explain.yDnaVariants.title");
    case ExplanationTopic::yMatches: return QStringLiteral("explain.yMatches.title");
    case ExplanationTopic::autosomal: return QStringLiteral("explain.autosomal.title");
    case ExplanationTopic::generic: break;
    }
    return QStringLiteral("meaning");
}

std::vector<std::pair<QString, QString>> explanationKeys(ExplanationTopic topic, const QString& explanationKey)
{
    auto pairs = [](std::initializer_list<std::pair<const char*, const char*>> list) {
        std::vector<std::pair<QString, QString>> out;
        for (const auto& [heading, text] : list)
            out.emplace_back(QString::fromLatin1(heading), QString::fromLatin1(text));
        return out;
    };
    switch (topic) {
    case ExplanationTopic::vcf:
        return pairs({{"explain.head.refAlt", "explain.vcf.refAlt"},
                      {"explain.head.gt", "explain.vcf.genotype"},
                      {"explain.head.qual", "explain.vcf.qual"},
                      {"explain.head.filter", "explain.vcf.filter"},
                      {"explain.head.info", "explain.vcf.info"},
                      {"explain.head.formatFields", "explain.vcf.format"}});
    case ExplanationTopic::bam:
        return pairs({{"explain.head.bamReads", "explain.bam.reads"},
                      {"explain.head.bamIndex", "explain.bam.index"},
                      {"explain.head.bamHeader", "explain.bam.header"},
                      {"explain.head.bamUse", "explain.bam.use"}});
    case ExplanationTopic::bed:
        return pairs({{"explain.head.bedCoordinates", "bedZeroBasedExplanation"},
                      {"explain.head.regionsMeaning", "regions.explain"}});
    case ExplanationTopic::fasta:
        return pairs({{"explain.head.maternal", "explain.fasta.lineage"},
                      {"explain.head.fastaFormat", "explain.fasta.format"},
                      {"gcContent", "explain.fasta.gc"},
                      {"unknownBases", "explain.fasta.unknown"},
                      {"explain.head.fileMeaning", "mitochondrial.explain"}});
    case ExplanationTopic::yDnaVariants:
        return pairs({{"explain.head.ancestral", "explain.yDnaVariants.ancestral"},
                      {"explain.head.derived", "explain.yDnaVariants.derived"},
                      {"explain.head.private", "explain.yDnaVariants.private"},
                      {"explain.head.named", "explain.yDnaVariants.named"},
                      {"explain.head.onHaplotree", "explain.yDnaVariants.onHaplotree"}});
    case ExplanationTopic::yMatches:
        return pairs({{"explain.head.matchList", "explain.yMatches.list"},
                      {"explain.head.geneticDistance", "explain.yMatches.distance"},
                      {"explain.head.nonMatchingSNPs", "explain.yMatches.snps"},
                      {"explain.head.paternalAncestor", "explain.yMatches.ancestor"}});
    case ExplanationTopic::autosomal:
        return pairs({{"explain.head.rsid", "explain.autosomal.rsid"},
                      {"explain.head.chromPos", "explain.autosomal.chromPos"},
                      {"genotype", "explain.autosomal.genotype"},
                      {"explain.head.nocall", "explain.autosomal.nocall"},
                      {"explain.head.fileMeaning", "autosomal.explain"}});
    case ExplanationTopic::generic: break;
    }
    return {{QStringLiteral("meaning"), explanationKey}};
}

std::optional<QString> liftLabel(const DNAFileSummary& file, const LoadedContent* content)
{
    if (file.provenance.referenceBuild)
        return file.provenance.referenceBuild;
    if (content)
        return content->summary().detectedReference;
    return std::nullopt;
}

QStringList glossaryTerms(GuideTopic topic)
{
    switch (topic) {
    case GuideTopic::autosomal:
        return {QStringLiteral("rsid"),         QStringLiteral("genotype"),  QStringLiteral("nocall"),
                QStringLiteral("heterozygous"), QStringLiteral("reference"), QStringLiteral("cm"),
                QStringLiteral("match")};
    case GuideTopic::yVariants:
        return {QStringLiteral("snp"),     QStringLiteral("ref"),        QStringLiteral("alt"),
                QStringLiteral("private"), QStringLiteral("haplogroup"), QStringLiteral("reference")};
    case GuideTopic::yMatches:
        return {QStringLiteral("match"), QStringLiteral("geneticdistance"), QStringLiteral("str"),
                QStringLiteral("haplogroup")};
    case GuideTopic::ystr:
        return {QStringLiteral("str"), QStringLiteral("geneticdistance"), QStringLiteral("haplogroup")};
    case GuideTopic::mtFasta:
        return {QStringLiteral("fasta"), QStringLiteral("rcrs"), QStringLiteral("haplogroup"),
                QStringLiteral("private")};
    case GuideTopic::vcf:
        return {QStringLiteral("vcf"),  QStringLiteral("ref"),      QStringLiteral("alt"), QStringLiteral("gt"),
                QStringLiteral("qual"), QStringLiteral("filter"),   QStringLiteral("dp"),  QStringLiteral("ad"),
                QStringLiteral("gq"),   QStringLiteral("reference")};
    case GuideTopic::bam:
        return {QStringLiteral("bam"), QStringLiteral("read"), QStringLiteral("dp"), QStringLiteral("mq"),
                QStringLiteral("reference")};
    case GuideTopic::bed: return {QStringLiteral("bed"), QStringLiteral("reference"), QStringLiteral("read")};
    case GuideTopic::sequence:
    case GuideTopic::unknown: return {QStringLiteral("snp"), QStringLiteral("reference")};
    }
    return {};
}

std::optional<GenomeBuild> liftSourceBuild(const QString& label)
{
    static const QRegularExpression otherAssembly(
        QStringLiteral("(^|[^0-9])36([^0-9]|$)|hg18|t2t|chm13|(^|[^a-z0-9])hs1([^a-z0-9]|$)"),
        QRegularExpression::CaseInsensitiveOption);
    if (otherAssembly.match(label).hasMatch())
        return std::nullopt;
    if (label.contains(QLatin1String("37")) || label.contains(QLatin1String("19")))
        return GenomeBuild::grch37;
    if (label.contains(QLatin1String("38")))
        return GenomeBuild::grch38;
    return GenomeBuild::grch37;
}

bool isMitochondrial(std::string_view chromosome)
{
    std::string_view name = trimAscii(chromosome);
    if (startsWithNoCase(name, "chr"))
        name.remove_prefix(3);
    return equalsNoCase(name, "M") || equalsNoCase(name, "MT");
}

std::optional<LiftedLine> liftedLine(const QString& chromosome, std::int64_t position,
                                     const std::optional<QString>& label, const Lifter& lifter)
{
    if (position < 1 || !label || !lifter)
        return std::nullopt;
    const QByteArray chromosomeBytes = chromosome.toUtf8();
    if (isMitochondrial(std::string_view(chromosomeBytes.constData(), std::size_t(chromosomeBytes.size()))))
        return std::nullopt;
    const auto source = liftSourceBuild(*label);
    if (!source)
        return std::nullopt;
    const auto lifted = lifter(chromosome, position, *source);
    if (!lifted)
        return std::nullopt;
    const QString target =
        *source == GenomeBuild::grch37 ? ProvenanceDetector::grch38Label : ProvenanceDetector::grch37Label;
    return LiftedLine{target, lifted->chromosome, lifted->position};
}

QString liftedLineText(const LiftedLine& line)
{
    return formatText(t("liftover.position"),
                      {line.targetBuild, line.chromosome + QLatin1Char(':') + groupedNumber(line.position)});
}

std::optional<QString> liftedPositionText(const QString& chromosome, std::int64_t position,
                                          const std::optional<QString>& label, const Lifter& lifter)
{
    const auto line = liftedLine(chromosome, position, label, lifter);
    return line ? std::optional<QString>(liftedLineText(*line)) : std::nullopt;
}

QString percentText(double progress)
{
    const double clamped = std::clamp(progress, 0.0, 1.0);
    return QString::number(int(std::trunc(clamped * 100.0))) + QStringLiteral(" %");
}

QString noCallText(std::int64_t count, double rate)
{
    return groupedNumber(count) + QStringLiteral(" (") + decimalNumber(rate * 100.0, 1) + QStringLiteral(" %)");
}

QString fileSizeText(std::int64_t bytes, const QString& languageCode)
{
    return sizeUnitsText(byteSizeText(bytes, languageCode == QLatin1String("en") ? QLatin1Char('.') : QLatin1Char(',')),
                         languageCode);
}

QString fileSizeText(std::int64_t bytes)
{
    return fileSizeText(bytes, rawValue(Localization::shared().language()));
}

QString sizeUnitsText(const QString& text, const QString& languageCode)
{
    if (languageCode != QLatin1String("fr"))
        return text;
    // French counts octets: o, Ko, Mo, Go.
    static const QRegularExpression unit(QStringLiteral("\\b([KMGTP]?)B\\b"));
    QString out = text;
    return out.replace(unit, QStringLiteral("\\1o"));
}

std::optional<std::string> lineageHintKey(const QString& hint)
{
    static const std::pair<const char*, const char*> fixed[] = {
        {"Y-DNA Variant Set", "summary.hint.yVariantSet"},
        {"Y-DNA sequencing reads (e.g. Big Y)", "summary.hint.yReads"},
        {"Mitochondrial sequence (direct maternal lineage)", "summary.hint.mtSequence"},
    };
    for (const auto& [text, key] : fixed)
        if (hint == QLatin1String(text))
            return std::string(key);
    return std::nullopt;
}

FileCards fileCards(const DNAFileSummary& file)
{
    const std::optional<CompareCategory> category = CompareCategory::of(file);
    // The chip and ancestry cards stand for chip raw data only, and always together.
    const bool chip = isChipRawData(file);
    return {category == CompareCategory::mtSequence,
            YHaplogroupClassifier::isSNPNameList(file),
            GuideTopic::topic(file) == GuideTopic::ystr,
            chip,
            chip,
            BigYDatasetFiles::isYRelated(file) || file.kind == DNAFileKind::yDNA || file.kind == DNAFileKind::regions};
}

bool isChipRawData(const DNAFileSummary& file)
{
    return CompareCategory::of(file) == CompareCategory::autosomal && lowerExtension(file.url) != QLatin1String("vcf");
}

} // namespace sorvid::DetailRules
