#include "engine/foundation/DataFolderModel.h"

#include "platform/folders/AppFolders.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

namespace sorvid {

QString rawValue(DNAFileKind kind)
{
    switch (kind) {
    case DNAFileKind::autosomal: return QStringLiteral("autosomal");
    case DNAFileKind::mitochondrial: return QStringLiteral("mitochondrial");
    case DNAFileKind::yDNA: return QStringLiteral("yDNA");
    case DNAFileKind::regions: return QStringLiteral("regions");
    case DNAFileKind::sequence: return QStringLiteral("sequence");
    case DNAFileKind::unknown: return QStringLiteral("unknown");
    }
    return {};
}

std::optional<DNAFileKind> dnaFileKindFromRaw(const QString& raw)
{
    for (DNAFileKind kind : allDNAFileKinds)
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

void FileProvenance::add(const QString& key, const QString& detail)
{
    const QString cut = leftCharacters(detail, 240);
    for (const ProvenanceEvidence& existing : evidence)
        if (existing.key == key && existing.detail == cut)
            return;
    evidence.push_back({key, cut});
}

std::optional<FileProvenance::Confidence> confidenceFromRaw(int raw)
{
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return FileProvenance::Confidence(raw);
}

QString DNAFileSummary::typeCode() const
{
    const std::string ext = lowerExtension(url);
    const QString label = (name + QLatin1Char(' ') + provenance.product.value_or(QString())).toLower();
    const QString folder = relativeFolder.toLower();
    auto has = [](const QString& text, std::initializer_list<const char*> needles) {
        for (const char* needle : needles)
            if (text.contains(QLatin1String(needle)))
                return true;
        return false;
    };
    const bool namedBigY = has(label, {"bigy", "big y", "big-y"});
    const bool bigYFolder = has(folder, {"y-dna", "ydna", "bigy"});
    switch (kind) {
    case DNAFileKind::autosomal: return QStringLiteral("atDNA");
    case DNAFileKind::mitochondrial: return QStringLiteral("mtDNA");
    case DNAFileKind::yDNA:
        if (namedBigY || ext == "bam" || ext == "bai" || ext == "vcf" || ext == "cram")
            return QStringLiteral("Big Y");
        if (has(label, {"dys", "y-str", "ystr"}))
            return QStringLiteral("Y-STR");
        if (has(label, {"snp_results", "snp results"}))
            return QStringLiteral("Y-SNP");
        return QStringLiteral("Y-DNA");
    case DNAFileKind::regions: return namedBigY || bigYFolder ? QStringLiteral("Big Y") : QStringLiteral("BED");
    case DNAFileKind::sequence: return bigYFolder ? QStringLiteral("Big Y") : QStringLiteral("Seq.");
    case DNAFileKind::unknown:
        return has(label, {"chromosome_browser", "chromosome browser"}) ? QStringLiteral("segments")
                                                                        : QStringLiteral("~");
    }
    return QStringLiteral("~");
}

QDateTime DNAFileSummary::modifiedSortValue() const
{
    // The most distant past that QDateTime can hold, so that undated files sort first.
    static const QDateTime distantPast(QDate(-4713, 1, 2), QTime(0, 0), Qt::UTC);
    return modifiedAt.value_or(distantPast);
}

bool FileScanner::isSupportedExtension(std::string_view lowerExtension)
{
    for (std::string_view ext : supportedExtensions)
        if (ext == lowerExtension)
            return true;
    return false;
}

std::string lowerExtension(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    if (!ext.empty() && ext.front() == '.')
        ext.erase(0, 1);
    return lowerAscii(ext);
}

QString creationDateText(const QString& created, const QString& languageCode)
{
    static const QRegularExpression cStyle(
        QStringLiteral("^(?:Mon|Tue|Wed|Thu|Fri|Sat|Sun) +(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) +"
                       "(\\d{1,2}) +(\\d{2}:\\d{2}:\\d{2}) +(\\d{4})$"));
    // "2023-08-27", "2023-08-04 08:30:00" or "2023-08-04T08:30:00".
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}:\\d{2}(?::\\d{2})?))?$"));
    // American headers write the month first: "07/12/2023 09:15:30 UTC" is the twelfth of July.
    static const QRegularExpression monthFirst(
        QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})(?: +(\\d{2}:\\d{2}(?::\\d{2})?))?( +UTC)?$"));
    static const QStringList months = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                       QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                       QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                       QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    const QString trimmed = created.trimmed();
    QDate date;
    QString time;
    QString zone;
    if (const QRegularExpressionMatch match = cStyle.match(trimmed); match.hasMatch()) {
        date = QDate(match.captured(4).toInt(), int(months.indexOf(match.captured(1))) + 1, match.captured(2).toInt());
        time = match.captured(3);
    } else if (const QRegularExpressionMatch isoMatch = iso.match(trimmed); isoMatch.hasMatch()) {
        date = QDate(isoMatch.captured(1).toInt(), isoMatch.captured(2).toInt(), isoMatch.captured(3).toInt());
        time = isoMatch.captured(4);
    } else if (const QRegularExpressionMatch us = monthFirst.match(trimmed); us.hasMatch()) {
        date = QDate(us.captured(3).toInt(), us.captured(1).toInt(), us.captured(2).toInt());
        time = us.captured(4);
        zone = us.captured(5);
    }
    // A date that is no day of the calendar is shown as the file wrote it.
    if (!date.isValid())
        return created;
    QString shown = numericDate(date, languageCode);
    if (!time.isEmpty())
        shown += QLatin1Char(' ') + time;
    return shown + zone;
}

} // namespace sorvid

namespace {

template <typename T>
std::size_t hashOptional(std::size_t seed, const std::optional<T>& value)
{
    if (!value)
        return qHashMulti(seed, 0);
    return qHashMulti(seed, 1, *value);
}

/// hash_value agrees with the paths' own equality, which compares them part by part ("a//b" is "a/b").
std::size_t hashPath(std::size_t seed, const std::filesystem::path& path)
{
    return qHashMulti(seed, std::filesystem::hash_value(path));
}

} // namespace

std::size_t std::hash<sorvid::ProvenanceEvidence>::operator()(const sorvid::ProvenanceEvidence& evidence) const
{
    return qHashMulti(0, evidence.key, evidence.detail);
}

std::size_t std::hash<sorvid::FileProvenance>::operator()(const sorvid::FileProvenance& p) const
{
    std::size_t seed = 0;
    for (const std::optional<QString>* text : {&p.provider, &p.product, &p.kitNumber, &p.personName, &p.sampleID,
                                               &p.createdAt, &p.referenceBuild, &p.pipeline})
        seed = hashOptional(seed, *text);
    seed = qHashMulti(seed, p.evidence.size());
    for (const sorvid::ProvenanceEvidence& evidence : p.evidence)
        seed = qHashMulti(seed, evidence.key, evidence.detail);
    return qHashMulti(seed, int(p.confidence));
}

std::size_t std::hash<sorvid::DNAFileSummary>::operator()(const sorvid::DNAFileSummary& s) const
{
    std::size_t seed = hashPath(0, s.id);
    seed = hashPath(seed, s.url);
    seed = qHashMulti(seed, s.name, sorvid::rawValue(s.kind), s.size);
    seed = hashOptional(seed, s.modifiedAt);
    seed = hashOptional(seed, s.records);
    seed = qHashMulti(seed, s.detail, s.explanationKey);
    seed = hashOptional(seed, s.warningKey);
    seed = qHashMulti(seed, s.isLoaded, s.owner, s.relativeFolder, std::hash<sorvid::FileProvenance>()(s.provenance),
                      s.isPossibleDuplicate, s.archiveURL.has_value(), s.seemsCutOff);
    if (s.archiveURL)
        seed = hashPath(seed, *s.archiveURL);
    return seed;
}
