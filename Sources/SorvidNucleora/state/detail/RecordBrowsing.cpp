#include "state/detail/RecordBrowsing.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace sorvid::browsing {

Page page(std::int64_t items, std::int64_t storedPage, std::int64_t pageSize)
{
    Page p;
    items = std::max<std::int64_t>(items, 0);
    p.count = std::max<std::int64_t>(1, (items + pageSize - 1) / pageSize);
    p.shown = std::min(p.count, std::max<std::int64_t>(storedPage, 1));
    p.first = (p.shown - 1) * pageSize;
    p.end = p.first < items ? std::min(items, p.first + pageSize) : p.first;
    return p;
}

// --- BED ----------------------------------------------------------------------------------------------

namespace {

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

/// Whether the lower-cased field holds query (lower case). A keystroke filters every region on the main
/// thread, so the common case, ASCII on both sides, is compared in place without a lowered copy.
bool containsLowered(const QString& field, const QString& query, bool queryIsAscii)
{
    if (queryIsAscii && isAscii(field))
        return field.contains(query, Qt::CaseInsensitive);
    return field.toLower().contains(query);
}

/// Whether the decimal text of value holds digits, written without a string of its own.
bool numberContains(std::int64_t value, const QByteArray& digits)
{
    char text[24];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc()
        && std::string_view(text, std::size_t(end - text)).find(digits.constData()) != std::string_view::npos;
}

} // namespace

std::vector<const BEDRegionRecord*> filterBed(const std::vector<BEDRegionRecord>& regions,
                                              const QString& selectedChromosome, const QString& searchText)
{
    const bool everyChromosome = selectedChromosome == allChromosomes;
    // Not trimmed: a search of blanks looks for blanks.
    const QString query = searchText.toLower();
    const bool queryIsAscii = isAscii(query);
    // Only digits and a sign can occur in the decimal text of a coordinate.
    const bool searchCoordinates =
        std::all_of(query.begin(), query.end(), [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'-'; });
    const QByteArray digits = searchCoordinates ? query.toLatin1() : QByteArray();
    std::vector<const BEDRegionRecord*> kept;
    for (const auto& region : regions) {
        if (!everyChromosome && region.chromosome.compare(selectedChromosome, Qt::CaseInsensitive) != 0)
            continue;
        if (!query.isEmpty()) {
            const bool hit =
                containsLowered(region.chromosome, query, queryIsAscii)
                || (region.name && containsLowered(*region.name, query, queryIsAscii))
                || (searchCoordinates
                    && (numberContains(region.chromStart, digits) || numberContains(region.chromEnd, digits)));
            if (!hit)
                continue;
        }
        kept.push_back(&region);
    }
    return kept;
}

std::int64_t regionLength(const BEDRegionRecord& region)
{
    // A damaged line may hold extreme values; a difference beyond 64 bits is shown as 0, not as garbage.
    std::int64_t length = 0;
    if (region.chromEnd <= region.chromStart || __builtin_sub_overflow(region.chromEnd, region.chromStart, &length))
        return 0;
    return length;
}

namespace {

QString scoreText(double score)
{
    QString text = QString::fromStdString(formatShortest(score));
    const bool wholeDigits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isDigit() || c == QLatin1Char('-');
    });
    if (wholeDigits)
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QString bedLine(const BEDRegionRecord& region)
{
    QStringList fields{region.chromosome, QString::number(region.chromStart), QString::number(region.chromEnd)};
    if (region.name)
        fields << *region.name;
    if (region.score)
        fields << scoreText(*region.score);
    if (region.strand)
        fields << *region.strand;
    return fields.join(QLatin1Char('\t'));
}

// --- FASTA --------------------------------------------------------------------------------------------

QString formattedSequence(const QString& bases, std::int64_t offset)
{
    QString out;
    const qsizetype n = bases.size();
    out.reserve(n + (n / fastaLineLength + 1) * 10);
    for (qsizetype start = 0; start < n; start += fastaLineLength) {
        const std::int64_t number = offset + start + 1;
        QString label = QString::number(number);
        if (label.size() < 7)
            label = QString(7 - label.size(), QLatin1Char('0')) + label;
        out += label;
        out += QStringLiteral(": ");
        out += QStringView(bases).mid(start, fastaLineLength);
        out += QLatin1Char('\n');
    }
    return out;
}

namespace {

/// A whole decimal number: an optional sign, then ASCII digits only.
std::optional<std::int64_t> wholeNumber(const QString& text)
{
    QString digits = text;
    bool negative = false;
    if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))) {
        negative = digits.front() == QLatin1Char('-');
        digits.remove(0, 1);
    }
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const auto value = parseInt64((negative ? QStringLiteral("-") + digits : digits).toStdString());
    return value;
}

} // namespace

MotifOutcome searchFastaMotif(const QString& field, const QString& preview)
{
    QString query;
    for (const QChar c : field.toUpper())
        if (!c.isSpace())
            query += c;
    MotifOutcome outcome;
    if (query.isEmpty())
        return outcome;
    if (const auto number = wholeNumber(query); number && *number > 0) {
        outcome.position = *number;
        // A position the preview does not hold cannot be shown: saying "jumped" there would be false.
        if (*number > preview.size()) {
            outcome.kind = MotifOutcome::Kind::notFound;
            return outcome;
        }
        outcome.kind = MotifOutcome::Kind::jumped;
        outcome.page = (*number - 1) / fastaPageSize + 1;
        return outcome;
    }
    const qsizetype hit = preview.indexOf(query, 0, Qt::CaseSensitive);
    if (hit < 0) {
        outcome.kind = MotifOutcome::Kind::notFound;
        return outcome;
    }
    outcome.kind = MotifOutcome::Kind::found;
    outcome.page = std::int64_t(hit) / fastaPageSize + 1;
    outcome.position = std::int64_t(hit) + 1;
    return outcome;
}

// --- BAM ----------------------------------------------------------------------------------------------

std::vector<BAMReferenceSequence> sortedContigs(const BAMMetadata& metadata)
{
    if (metadata.mappedReads.empty())
        return metadata.referenceSequences;
    std::vector<BAMReferenceSequence> withReads, rest;
    for (const auto& contig : metadata.referenceSequences) {
        const auto it = metadata.mappedReads.find(contig.name);
        (it != metadata.mappedReads.end() && it->second > 0 ? withReads : rest).push_back(contig);
    }
    withReads.insert(withReads.end(), rest.begin(), rest.end());
    return withReads;
}

std::optional<std::int64_t> lookupPosition(const QString& field)
{
    // "chr1:12345" names position 12345; the digits of the chromosome before the colon are not part of it.
    const qsizetype colon = field.lastIndexOf(QLatin1Char(':'));
    const QString number = colon < 0 ? field : field.mid(colon + 1);
    std::string digits;
    for (const char32_t code : number.toUcs4()) {
        if (!QChar::isNumber(code))
            continue;
        if (code < U'0' || code > U'9')
            return std::nullopt; // a fraction or a digit of another script is no ASCII decimal
        digits.push_back(char(code));
    }
    if (digits.empty())
        return std::nullopt;
    return parseInt64(digits);
}

std::filesystem::path lookupBam(const std::filesystem::path& file,
                                const std::function<bool(const std::filesystem::path&)>& exists)
{
    if (QString::fromStdString(file.extension().string()).toLower() != QStringLiteral(".bai"))
        return file;
    std::filesystem::path stem = file;
    stem.replace_extension();
    if (QString::fromStdString(stem.extension().string()).toLower() == QStringLiteral(".bam") && exists(stem))
        return stem;
    stem += ".bam";
    return stem;
}

// --- Pile-up ------------------------------------------------------------------------------------------

std::optional<char> majorityBase(const PileupResult& result)
{
    if (result.depth() < 1)
        return std::nullopt;
    static constexpr std::array<char, 5> preferred{'A', 'C', 'G', 'T', '-'};
    std::optional<char> best;
    std::int64_t bestCount = 0;
    const auto visit = [&](char base, std::int64_t count) {
        if (count > bestCount) {
            best = base;
            bestCount = count;
        }
    };
    for (const char base : preferred)
        if (const auto it = result.counts.find(base); it != result.counts.end())
            visit(base, it->second);
    for (const auto& [base, count] : result.counts)
        if (std::find(preferred.begin(), preferred.end(), base) == preferred.end())
            visit(base, count);
    return best;
}

QString pileupVerdict(const PileupResult& result, const std::optional<QString>& expectedDerived)
{
    const auto base = majorityBase(result);
    if (!base)
        return t("pileup.noReads");
    const std::int64_t depth = result.depth();
    const double share = double(result.counts.at(*base)) / double(depth) * 100.0;
    const QString majority = QString(QLatin1Char(*base));
    QString sentence = formatText(t("pileup.majority"), {majority, share, depth});
    if (expectedDerived && !expectedDerived->isEmpty()) {
        const auto codes = expectedDerived->toUcs4();
        const char32_t first = codes.front();
        const QString expected = QString::fromUcs4(&first, 1);
        const char* key = expected == majority ? "pileup.expectedYes" : "pileup.expectedNo";
        sentence += QLatin1Char(' ') + formatText(t(key), {expected});
    }
    return sentence;
}

std::int64_t targetColumn(const PileupResult& result)
{
    return std::max<std::int64_t>(0, result.position - result.windowStart);
}

QString pileupRuler(std::int64_t column, std::int64_t width)
{
    QString line(qsizetype(std::max(width, column + 1)), QLatin1Char(' '));
    line[qsizetype(column)] = QChar(0x25BC);
    return line;
}

} // namespace sorvid::browsing
