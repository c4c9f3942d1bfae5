#include "engine/intake/ProvenanceDetector.h"

#include "engine/foundation/BAIIndexReader.h"
#include "engine/foundation/BAMHeaderReader.h"
#include "engine/foundation/BuildLabels.h"
#include "engine/foundation/LineReader.h"
#include "engine/intake/ProvenanceRules.h"
#include "platform/folders/AppFolders.h"
#include "platform/text/TextUtil.h"

#include <QHash>
#include <QRegularExpression>

#include <map>
#include <set>
#include <system_error>

namespace sorvid::ProvenanceDetector {

using namespace detail;
using Confidence = FileProvenance::Confidence;

namespace {

// What the detector reads of a file: the text prefix (twice for a BED file), or the BAM header within this
// much compressed data.
constexpr std::int64_t textPrefixBytes = 65'536;
constexpr std::int64_t bamHeaderBudgetBytes = 33'554'432;

// The BED rule looks at this many data lines, and names at most this many Big Y neighbours.
constexpr qsizetype bedLinesExamined = 200;
constexpr qsizetype siblingsNamed = 3;

QString spacesForUnderscores(QString text)
{
    return text.replace(QLatin1Char('_'), QLatin1Char(' '));
}

/// "GRCh37 (hg19)" for the two digits "37", "Build NN" for any other: the build number of a vendor's name.
QString buildFromFileName(const QString& twoDigits)
{
    return twoDigits == QLatin1String("37") ? grch37Label : QStringLiteral("Build ") + twoDigits;
}

// ---- File-name rules -------------------------------------------------------------------------------

/// The vendors' naming schemes; name is the file name without its last extension, full the whole name,
/// noted as evidence when a scheme matches. Returns whether one matched.
bool applyNamingScheme(const QString& name, const QString& full, FileProvenance& p)
{
    auto matched = [&](const QString& pattern) {
        auto groups = match(name, pattern);
        if (groups)
            p.add(QStringLiteral("evidence.fileName"), full);
        return groups;
    };
    if (auto g = matched(QStringLiteral("^([A-Z]{0,3}\\d{3,8})_BigY_([A-Za-z_]+?)_(\\d{8})$"))) {
        p.provider = ftdnaProvider;
        p.product = QStringLiteral("Big Y \u00B7 ") + spacesForUnderscores(g->at(1));
        p.kitNumber = g->at(0);
        p.createdAt = formatDate8(g->at(2));
        p.raise(Confidence::high);
        return true;
    }
    if (auto g = matched(QStringLiteral("^(\\d{2})_(.+?)_Chrom_Autoso_(\\d{8})$"))) {
        p.provider = ftdnaProvider;
        p.product = familyFinderProduct;
        p.referenceBuild = buildFromFileName(g->at(0));
        p.personName = spacesForUnderscores(g->at(1));
        p.createdAt = formatDate8(g->at(2));
        p.raise(Confidence::high);
        return true;
    }
    if (auto g = matched(QStringLiteral("^([A-Z]{0,3}\\d{4,8})_Autosomal_o(\\d{2})_Results_(\\d{8})$"))) {
        p.provider = ftdnaProvider;
        p.product = familyFinderProduct;
        p.kitNumber = g->at(0);
        p.referenceBuild = buildFromFileName(g->at(1));
        p.createdAt = formatDate8(g->at(2));
        // Transferred kits carry the prefix in upper case; the pattern itself ignores case.
        if (g->at(0).startsWith(QLatin1String("IN")))
            p.add(QStringLiteral("evidence.kitPrefixIN"), g->at(0));
        p.raise(Confidence::high);
        return true;
    }
    if (auto g = matched(QStringLiteral("^([A-Z]{0,3}\\d{3,8})_YDNA_DYS_Results_(\\d{8})$"))) {
        p.provider = ftdnaProvider;
        p.product = QStringLiteral("Y-STR (DYS)");
        p.kitNumber = g->at(0);
        p.createdAt = formatDate8(g->at(1));
        p.raise(Confidence::high);
        return true;
    }
    if (auto g = matched(QStringLiteral("^SNP_Results_([A-Z]{0,3}\\d{3,8})_(\\d{2})-(\\d{2})-(\\d{4})$"))) {
        p.provider = ftdnaProvider;
        p.product = ySNPProduct;
        p.kitNumber = g->at(0);
        p.createdAt = g->at(3) + QLatin1Char('-') + g->at(1) + QLatin1Char('-') + g->at(2);
        p.raise(Confidence::high);
        return true;
    }
    if (auto g = matched(QStringLiteral("^([A-Z]{0,3}\\d{3,8})[-_]FASTA$"))) {
        p.provider = ftdnaProvider;
        p.product = QStringLiteral("mtDNA (FASTA)");
        p.kitNumber = g->at(0);
        p.raise(Confidence::medium);
        return true;
    }
    if (auto g = matched(QStringLiteral("^genome_(.+?)_v(\\d+)_Full_(\\d{8})\\d*$"))) {
        p.provider = QStringLiteral("23andMe");
        p.product = QStringLiteral("23andMe Chip v") + g->at(1);
        p.personName = spacesForUnderscores(g->at(0));
        p.createdAt = formatDate8(g->at(2));
        p.raise(Confidence::high);
        return true;
    }
    return false;
}

void applyFileName(const QString& name, const QString& full, FileProvenance& p)
{
    if (applyNamingScheme(name, full, p))
        return;
    const QString lower = name.toLower();
    std::optional<QString> provider;
    if (lower.contains(QLatin1String("myheritage")))
        provider = QStringLiteral("MyHeritage");
    else if (lower.contains(QLatin1String("ancestrydna")))
        provider = QStringLiteral("AncestryDNA");
    else if (lower.contains(QLatin1String("livingdna")) || lower.contains(QLatin1String("living_dna")))
        provider = QStringLiteral("Living DNA");
    if (provider) {
        p.provider = provider;
        p.add(QStringLiteral("evidence.fileName"), full);
        p.raise(Confidence::medium);
    }
    if (auto g = match(lower, QStringLiteral("([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})"))) {
        p.sampleID = g->at(0);
        p.add(QStringLiteral("evidence.sampleUUID"), g->at(0));
        p.raise(Confidence::low);
    }
}

// ---- SAM header rules ------------------------------------------------------------------------------

/// The TAG:value fields of one header line after its record type; a later tag replaces an earlier one.
std::map<QString, QString> headerFields(const QString& line)
{
    std::map<QString, QString> fields;
    const QStringList pieces = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        if (colon <= 0 || colon == piece.size() - 1)
            continue;
        fields[piece.left(colon)] = piece.mid(colon + 1);
    }
    return fields;
}

std::optional<QString> field(const std::map<QString, QString>& fields, const char* tag)
{
    const auto found = fields.find(QLatin1String(tag));
    if (found == fields.end())
        return std::nullopt;
    return found->second;
}

void applyReadGroup(const std::map<QString, QString>& rg, FileProvenance& p)
{
    if (auto sm = field(rg, "SM")) {
        p.add(QStringLiteral("evidence.samSample"), QStringLiteral("SM:") + *sm);
        if (!p.sampleID)
            p.sampleID = sm;
    }
    if (auto lb = field(rg, "LB")) {
        p.add(QStringLiteral("evidence.samLibrary"), QStringLiteral("LB:") + *lb);
        if (lb->contains(QLatin1String("big y"), Qt::CaseInsensitive)) {
            p.provider = ftdnaProvider;
            p.product = QString(*lb).remove(QLatin1String("unknown-library-")) + QStringLiteral(" \u00B7 BAM");
            p.raise(Confidence::high);
        }
    }
    if (auto cn = field(rg, "CN")) {
        p.add(QStringLiteral("evidence.samCenter"), QStringLiteral("CN:") + *cn);
        if (!p.provider) {
            p.provider = cn;
            p.raise(Confidence::medium);
        }
    }
    if (auto dt = field(rg, "DT"); dt && !p.createdAt)
        p.createdAt = dt;
    if (auto pl = field(rg, "PL"))
        p.add(QStringLiteral("evidence.samPlatform"), QStringLiteral("PL:") + *pl);
}

// ---- BAM and BAI -----------------------------------------------------------------------------------

/// The header of the BAM file, or nullopt when it cannot be read within the budget. A file that is no
/// regular file (a pipe, a folder) is not opened: reading a pipe would stall the scan.
std::optional<BAMHeader> readBAMHeader(const std::filesystem::path& bam)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(bam, error))
        return std::nullopt;
    try {
        return BAMHeaderReader::read(bam, bamHeaderBudgetBytes);
    } catch (const std::exception&) {
        return std::nullopt; // not BGZF, not a BAM, or cut short: the name's findings stay
    }
}

void applyBAMHeader(const std::filesystem::path& bam, FileProvenance& p)
{
    if (auto header = readBAMHeader(bam))
        applySAMHeader(header->text, header->references, p);
}

void applyIndex(const std::filesystem::path& bai, FileProvenance& p)
{
    const auto bam = BAIIndexReader::bamURL(bai);
    if (!bam)
        return;
    const QString bamName = toQString(bam->filename());
    p.add(QStringLiteral("evidence.indexOf"), bamName);
    applyFileName(toQString(bam->stem()), bamName, p);
    applyBAMHeader(*bam, p);
}

// ---- BED rule --------------------------------------------------------------------------------------

void applyBEDRule(const std::filesystem::path& bed, const QStringList& siblingNames, FileProvenance& p)
{
    const auto text = prefixText(bed, textPrefixBytes);
    if (!text)
        return;
    std::set<QString> chromosomes;
    const QStringList lines = dataLines(*text);
    for (qsizetype i = 0; i < lines.size() && i < bedLinesExamined; ++i) {
        const QStringList pieces = splitAtBlanks(lines[i]);
        if (!pieces.isEmpty())
            chromosomes.insert(pieces.front());
    }
    if (chromosomes != std::set<QString>{QStringLiteral("chrY")}
        && chromosomes != std::set<QString>{QStringLiteral("Y")})
        return;
    p.add(QStringLiteral("evidence.bedChrY"),
          QStringList(chromosomes.begin(), chromosomes.end()).join(QStringLiteral(", ")));

    QStringList bigYSiblings;
    for (const QString& sibling : siblingNames) {
        const QString lower = sibling.toLower();
        if (lower.endsWith(QLatin1String(".vcf")) || lower.contains(QLatin1String("bigy")))
            bigYSiblings.append(sibling);
    }
    if (bigYSiblings.isEmpty())
        return;
    p.provider = ftdnaProvider;
    p.product = QStringLiteral("Big Y \u2013 BED (callable regions)");
    p.add(QStringLiteral("evidence.siblings"), bigYSiblings.mid(0, siblingsNamed).join(QStringLiteral(", ")));
    p.raise(Confidence::low);
}

} // namespace

// ---- Shared line helpers ---------------------------------------------------------------------------

QStringList detail::splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i <= size; ++i) {
        const bool atEnd = i == size;
        const char16_t c = atEnd ? u'\n' : text.at(i).unicode();
        const bool isBreak =
            c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == u'\u0085' || c == u'\u2028' || c == u'\u2029';
        if (!isBreak)
            continue;
        if (i > start)
            lines.append(text.mid(start, i - start));
        // CR LF is one break; an empty line between them would be dropped anyway.
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    return lines;
}

QStringList detail::dataLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : splitLines(text))
        if (!line.startsWith(QLatin1Char('#')) && !line.startsWith(QLatin1String("track"))
            && !line.startsWith(QLatin1String("browser")))
            lines.append(line);
    return lines;
}

QRegularExpression detail::caseInsensitive(const QString& pattern)
{
    // Compiled once per thread: a scan asks the same few dozen patterns of every file, and compiling
    // them again for each one cost more than reading the files.
    thread_local QHash<QString, QRegularExpression> compiled;
    const auto found = compiled.constFind(pattern);
    if (found != compiled.cend())
        return *found;
    return *compiled.insert(pattern, QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
}

std::optional<QStringList> detail::captures(const QRegularExpression& expression, const QString& text)
{
    if (!expression.isValid())
        return std::nullopt;
    const QRegularExpressionMatch found = expression.match(text);
    if (!found.hasMatch())
        return std::nullopt;
    const int groups = expression.captureCount();
    if (groups == 0)
        return QStringList{found.captured(0)};
    QStringList groupTexts;
    groupTexts.reserve(groups);
    // A group that took no part in the match gives the empty text.
    for (int i = 1; i <= groups; ++i)
        groupTexts.append(found.hasCaptured(i) ? found.captured(i) : QString(QLatin1String("")));
    return groupTexts;
}

QStringList detail::splitAtBlanks(const QString& text)
{
    QStringList pieces;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool blank = i == text.size() || text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t');
        if (!blank && start < 0)
            start = i;
        if (blank && start >= 0) {
            pieces.append(text.mid(start, i - start));
            start = -1;
        }
    }
    return pieces;
}

// ---- Public operations -----------------------------------------------------------------------------

FileProvenance detect(const std::filesystem::path& file, const QStringList& siblingNames)
{
    FileProvenance provenance = FileProvenance::unknown();
    const std::string ext = lowerExtension(file);
    applyFileName(toQString(file.stem()), toQString(file.filename()), provenance);
    if (ext == "bam") {
        applyBAMHeader(file, provenance);
    } else if (ext == "bai") {
        applyIndex(file, provenance);
    } else if (const auto text = prefixText(file, textPrefixBytes)) {
        applyContent(*text, QString::fromStdString(ext), provenance);
    }
    if (ext == "bed" && !provenance.provider)
        applyBEDRule(file, siblingNames, provenance);
    return provenance;
}

std::optional<QString> prefixText(const std::filesystem::path& file, std::int64_t maxBytes)
{
    // Only regular files (links to them included) are opened: a pipe in the data folder would block.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    const auto bytes = FileStreamingReader::readPrefix(file, maxBytes);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    std::string_view view(bytes->constData(), std::size_t(bytes->size()));
    if (view.size() >= 2 && (unsigned char)view[0] == 0x1F && (unsigned char)view[1] == 0x8B)
        return std::nullopt; // gzip (and so BGZF): no text to read
    // A byte-order mark would otherwise sit in front of the first header line and hide it from every rule.
    if (view.size() >= 3 && (unsigned char)view[0] == 0xEF && (unsigned char)view[1] == 0xBB
        && (unsigned char)view[2] == 0xBF)
        view.remove_prefix(3);
    if (view.empty())
        return std::nullopt;
    return decodeUtf8(view);
}

std::optional<QString> formatDate8(const QString& text)
{
    QString digits;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    if (digits.size() < 8)
        return std::nullopt;
    const int month = digits.mid(4, 2).toInt();
    const int day = digits.mid(6, 2).toInt();
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    return digits.left(4) + QLatin1Char('-') + digits.mid(4, 2) + QLatin1Char('-') + digits.mid(6, 2);
}

std::optional<QStringList> match(const QString& text, const QString& pattern)
{
    return captures(caseInsensitive(pattern), text);
}

void applySAMHeader(const QString& headerText, const std::vector<BAMReferenceSequence>& references,
                    FileProvenance& provenance)
{
    const QStringList lines = splitLines(headerText);

    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("@RG"))) {
            applyReadGroup(headerFields(line), provenance);
            break; // the first read group speaks for the file
        }
    }

    QStringList programs;
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1String("@PG")))
            continue;
        const auto pg = headerFields(line);
        QString program = field(pg, "PN").value_or(field(pg, "ID").value_or(QStringLiteral("?")));
        if (auto vn = field(pg, "VN"))
            program += QLatin1Char(' ') + *vn;
        programs.append(program);
    }
    if (!programs.isEmpty())
        provenance.pipeline = programs.join(QStringLiteral(" \u2192 "));

    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1String("@SQ")))
            continue;
        if (auto assembly = field(headerFields(line), "AS")) {
            provenance.referenceBuild = normalizeBuild(*assembly).value_or(*assembly);
            return;
        }
        break; // only the first @SQ line is asked for its assembly
    }
    if (auto build = referenceBuild(references))
        provenance.referenceBuild = build;
}

} // namespace sorvid::ProvenanceDetector
