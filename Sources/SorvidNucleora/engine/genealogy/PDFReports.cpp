#include "engine/genealogy/PDFReports.h"

#include "engine/bigy/BigYExplainer.h"
#include "engine/comparison/XInheritance.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"

#include <QDateTime>

#include <algorithm>
#include <type_traits>

namespace sorvid::PDFReports {

namespace {

const QString dash = QStringLiteral("\u2013");
const QString rightArrow = QStringLiteral(" \u2192 ");
const QString megabases = QStringLiteral(" Mb");

QString tr(const char* key, AppLanguage language)
{
    return Localization::t(std::string_view(key), language);
}

QString tr(std::string_view key, AppLanguage language)
{
    return Localization::t(key, language);
}

QString tr(const QString& key, AppLanguage language)
{
    const QByteArray utf8 = key.toUtf8();
    return Localization::t(std::string_view(utf8.constData(), std::size_t(utf8.size())), language);
}

QString grouped(std::int64_t value, AppLanguage language)
{
    return groupedNumber(value, rawValue(language));
}

QString plain(std::int64_t value)
{
    return QString::number(value);
}

QString element(const char* tag, const QString& text, const char* cls = nullptr)
{
    const QString name = QString::fromLatin1(tag);
    QString open = u'<' + name;
    if (cls)
        open += QStringLiteral(" class=\"") + QString::fromLatin1(cls) + u'"';
    return open + u'>' + escaped(text) + QStringLiteral("</") + name + u'>';
}

QString measures(const std::vector<QStringList>& rows, AppLanguage language)
{
    return table({tr("pdf.measure", language), tr("pdf.value", language)}, rows);
}

QString chromosomeName(int chromosome)
{
    if (chromosome == 23)
        return QStringLiteral("X");
    if (chromosome == 26)
        return QStringLiteral("MT");
    return QString::number(chromosome);
}

QString autosomalBlock(const AutosomalComparison& c, AppLanguage language)
{
    const std::string_view key = c.relationshipKey();
    QString out = element("p", tr(key, language), "big");
    out += element("p", Localization::t(relationshipExplanationKey(key).toStdString(), language));
    const QString xValue =
        c.xOverlap < xMarkersForFigures
            ? dash
            : formatText(QStringLiteral("%.0f cM (%d)"), {totalCM(c.xSegments), std::int64_t(c.xSegments.size())});
    out += measures(
        {
            {tr("cmp.sharedCM", language), formatText(QStringLiteral("%.0f cM"), {totalCM(c.halfIdentical)})},
            {tr("cmp.segments", language), plain(std::int64_t(c.halfIdentical.size()))},
            {tr("cmp.largest", language), formatText(QStringLiteral("%.1f cM"), {c.largestCM()})},
            {tr("cmp.fir", language), formatText(QStringLiteral("%.0f cM"), {totalCM(c.fullyIdentical)})},
            {tr("cmp.overlap", language), grouped(c.overlap, language)},
            {tr("x.sharedCM", language), xValue},
        },
        language);
    out += element("p", tr(c.geneticMapUsed ? "cmp.cmFromMap" : "cmp.cmApproximate", language), "muted");

    std::vector<IBDSegment> segments = c.halfIdentical;
    segments.insert(segments.end(), c.xSegments.begin(), c.xSegments.end());
    if (!segments.empty()) {
        std::stable_sort(segments.begin(), segments.end(),
                         [](const IBDSegment& x, const IBDSegment& y) { return x.centiMorgan > y.centiMorgan; });
        std::vector<QStringList> rows;
        rows.reserve(segments.size());
        for (const IBDSegment& s : segments)
            rows.push_back({chromosomeName(s.chromosome), grouped(s.start, language), grouped(s.end, language),
                            grouped(s.snps, language), formatText(QStringLiteral("%.1f"), {s.centiMorgan})});
        out += element("h2", tr("cmp.segmentTable", language));
        out += table({tr("chromosome", language), tr("cmp.start", language), tr("cmp.end", language),
                      QStringLiteral("SNPs"), QStringLiteral("cM")},
                     rows);
    }
    if (c.xOverlap >= xMarkersForFigures)
        out += element("p", tr(xPathKey(c.sexA, c.sexB), language));
    out += element("p", tr("cmp.disclaimer", language), "muted");
    return out;
}

/// At most this many variants of each side, and of Y-STR entries, are printed.
constexpr std::size_t variantRows = 200;
constexpr std::size_t ystrRows = 300;

QString variantBlock(const VariantSetComparison& v, AppLanguage language)
{
    QString out = measures(
        {
            {tr("cmp.y.countA", language), grouped(v.countA, language)},
            {tr("cmp.y.countB", language), grouped(v.countB, language)},
            {tr("cmp.y.shared", language), grouped(v.shared, language)},
            {tr("cmp.y.onlyA", language), grouped(std::int64_t(v.onlyA.size()), language)},
            {tr("cmp.y.onlyB", language), grouped(std::int64_t(v.onlyB.size()), language)},
        },
        language);
    if (v.haplogroupA && v.haplogroupB)
        out += element("p", v.haplogroupA->haplogroup + QStringLiteral(" \u00b7 ") + v.haplogroupB->haplogroup);
    std::vector<QStringList> rows;
    const auto add = [&](const QString& side, const std::vector<VariantSetComparison::Entry>& list) {
        for (std::size_t i = 0; i < list.size() && i < variantRows; ++i) {
            const auto& entry = list[i];
            rows.push_back({side, entry.position > 0 ? grouped(entry.position, language) : QString(),
                            entry.name.value_or(QString()), entry.derived});
        }
    };
    add(QStringLiteral("A"), v.onlyA);
    add(QStringLiteral("B"), v.onlyB);
    if (!rows.empty())
        out += table({QString(), tr("position", language), QStringLiteral("SNP"), tr("pdf.derived", language)}, rows);
    return out;
}

QString mtBlock(const MtComparison& m, AppLanguage language)
{
    const auto joined = [](const std::vector<std::string>& list) {
        QStringList texts;
        for (const std::string& item : list)
            texts << QString::fromStdString(item);
        return texts.join(u' ');
    };
    return measures({{QStringLiteral("A"), m.haplogroupA.best.name},
                     {QStringLiteral("B"), m.haplogroupB.best.name},
                     {tr("pdf.geneticDistance", language), plain(m.geneticDistance)}},
                    language)
         + element("p", QStringLiteral("A: ") + joined(m.onlyA))
         + element("p", QStringLiteral("B: ") + joined(m.onlyB));
}

QString regionBlock(const RegionComparison& r, AppLanguage language)
{
    const auto bases = [language](std::int64_t value) { return grouped(value, language) + QStringLiteral(" bp"); };
    return measures({{QStringLiteral("A"), bases(r.lengthA)},
                     {QStringLiteral("B"), bases(r.lengthB)},
                     {QStringLiteral("A \u2229 B"), bases(r.intersection)},
                     {QStringLiteral("Jaccard"), formatText(QStringLiteral("%.3f"), {r.jaccard()})}},
                    language);
}

QString matchListBlock(const MatchListComparison& m, AppLanguage language)
{
    return measures({{tr("pdf.sharedMatches", language), grouped(std::int64_t(m.common.size()), language)},
                     {QStringLiteral("A"), grouped(std::int64_t(m.onlyA.size()), language)},
                     {QStringLiteral("B"), grouped(std::int64_t(m.onlyB.size()), language)}},
                    language);
}

QString ystrBlock(const YSTRComparison& y, AppLanguage language)
{
    std::vector<QStringList> rows;
    for (std::size_t i = 0; i < y.entries.size() && i < ystrRows; ++i) {
        const YSTRComparisonEntry& entry = y.entries[i];
        // A kit the file names neither way reads as a missing value, not as its row number.
        const QString who = entry.profile.label().value_or(dash);
        rows.push_back({who, plain(entry.compared), plain(entry.distance), tr(entry.relationshipKey(), language)});
    }
    return table(
        {QStringLiteral("Kit / Name"), tr("pdf.markers", language), tr("pdf.geneticDistance", language), QString()},
        rows);
}

QString block(const FileComparisonResult& result, AppLanguage language)
{
    return std::visit(
        [language](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, AutosomalComparison>)
                return autosomalBlock(value, language);
            else if constexpr (std::is_same_v<T, VariantSetComparison>)
                return variantBlock(value, language);
            else if constexpr (std::is_same_v<T, MtComparison>)
                return mtBlock(value, language);
            else if constexpr (std::is_same_v<T, RegionComparison>)
                return regionBlock(value, language);
            else if constexpr (std::is_same_v<T, MatchListComparison>)
                return matchListBlock(value, language);
            else
                return ystrBlock(value, language);
        },
        result);
}

QString closing(const QString& text)
{
    return element("p", text, "muted") + QStringLiteral("</body></html>");
}

QString checks(const QString& title, const std::vector<VariantCheck>& list, AppLanguage language)
{
    if (list.empty())
        return {};
    // Private variants have no names: their table leaves out a column that would hold only dashes.
    const bool named = std::any_of(list.begin(), list.end(), [](const VariantCheck& check) { return check.name; });
    std::vector<QStringList> rows;
    rows.reserve(list.size());
    for (const VariantCheck& check : list) {
        const QString depth = check.site && check.site->depth ? plain(*check.site->depth) : dash;
        QStringList row{grouped(check.position, language), check.ancestral + QStringLiteral("\u2192") + check.derived,
                        depth, tr(verdictKey(check), language)};
        if (named)
            row.prepend(check.name.value_or(dash));
        rows.push_back(row);
    }
    QStringList headers{tr("position", language), tr("bigy.col.change", language), QStringLiteral("DP"),
                        tr("bigy.col.verdict", language)};
    if (named)
        headers.prepend(tr("bigy.col.variant", language));
    return element("h2", title) + table(headers, rows);
}

} // namespace

QString escaped(const QString& text)
{
    return htmlEscape(text);
}

QString head()
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><style>\n"
                          "body { font-family: Helvetica, Arial, sans-serif; font-size: 10.5pt; color: #222; }\n"
                          "h1 { font-size: 20pt; margin-bottom: 2pt; } h2 { font-size: 14pt; color: #1f5fa8; "
                          "margin-top: 16pt; border-bottom: 1px solid #ccc; }\n"
                          ".muted { color: #666; font-size: 9pt; } .big { font-size: 17pt; font-weight: bold; }\n"
                          "table { border-collapse: collapse; width: 100%; } td, th { border: 1px solid #ccc; "
                          "text-align: left; font-size: 9.5pt; }\n"
                          "</style></head><body>");
}

QString header(const QString& title, AppLanguage language)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString date = longDate(now.date(), rawValue(language)) + u' ' + shortTime(now.time(), rawValue(language));
    return element("h1", title) + QStringLiteral("<p class=\"muted\">") + escaped(tr("report.created", language)) + u' '
         + date + QStringLiteral(" \u00b7 Sorvid Nucleora</p>");
}

QString table(const QStringList& headers, const std::vector<QStringList>& rows)
{
    // Width, cell padding and the space below go on the element: the rich-text engine reads them there.
    QString out =
        QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"4\" style=\"margin-bottom: 8px\"><tr>");
    for (const QString& heading : headers)
        out += element("th", heading);
    out += QStringLiteral("</tr>");
    for (const QStringList& row : rows) {
        out += QStringLiteral("<tr>");
        for (const QString& cell : row)
            out += element("td", cell);
        out += QStringLiteral("</tr>");
    }
    return out + QStringLiteral("</table>");
}

QString files(const DNAFileSummary& a, const DNAFileSummary& b, AppLanguage language)
{
    const auto row = [](const DNAFileSummary& file) {
        return QStringList{file.name, file.owner, file.provenance.kitNumber.value_or(dash),
                           file.provenance.referenceBuild.value_or(dash)};
    };
    return table({tr("file", language), tr("person", language), QStringLiteral("Kit"), tr("pdf.reference", language)},
                 {row(a), row(b)});
}

namespace {

/// The paragraph that names a file ending in a record cut short, as its summary warns.
QString cutOffWarning(const QString& fileName, AppLanguage language)
{
    return element("p", fileName + QStringLiteral(": ") + tr("warning.fileCutOff", language));
}

} // namespace

QString cutOffWarnings(const std::vector<const DNAFileSummary*>& files, AppLanguage language)
{
    QString out;
    for (const DNAFileSummary* file : files)
        if (file->seemsCutOff)
            out += cutOffWarning(file->name, language);
    return out;
}

QString comparisonHTML(const FileComparisonResult& result, const DNAFileSummary& a, const DNAFileSummary& b,
                       AppLanguage language)
{
    QString out = head() + header(tr("pdf.comparison.title", language), language) + files(a, b, language)
                + cutOffWarnings({&a, &b}, language);
    out += element("h2", tr("compare.result", language));
    out += block(result, language);
    return out + closing(tr("report.privacy", language));
}

QString bigYHTML(const BigYReport& report, AppLanguage language, bool includeNames, std::optional<int> birthYear)
{
    QString title = tr("pdf.bigy.title", language);
    if (report.files.kit)
        title += QStringLiteral(" \u00b7 Kit ") + *report.files.kit;
    QString out = head() + header(title, language);
    for (const QString& name : report.cutOffFiles)
        out += cutOffWarning(name, language);
    if (report.haplogroup) {
        out += element("p", report.haplogroup->haplogroup, "big")
             + element("p", report.haplogroup->lineage().join(rightArrow));
    }

    const Translator translate = [language](const char* key) { return tr(key, language); };
    for (const BigYExplanationSection& section :
         BigYExplainer::sections(report, birthYear, includeNames, translate, language)) {
        out += element("h2", section.title);
        for (const QString& paragraph : section.paragraphs)
            out += element("p", paragraph);
        if (!section.tableRows.empty())
            out += table(section.tableHeaders, section.tableRows);
        for (const QString& line : section.closing)
            out += element("p", line);
        if (!section.source.isEmpty())
            out += element("p", section.source, "muted");
    }

    const auto optionalGrouped = [language](const std::optional<std::int64_t>& value) {
        return value ? grouped(*value, language) : dash;
    };
    out += element("h2", tr("bigy.x.mode.numbers", language));
    out += measures(
        {
            {tr("bigy.callable", language),
             report.callableBases ? BigYExplainer::callableMillions(*report.callableBases, language) + megabases
                                  : dash},
            {tr("bigy.vcfPass", language),
             grouped(report.vcfPass, language) + QStringLiteral(" / ") + grouped(report.vcfSites, language)},
            {tr("bigy.derivedPass", language), grouped(report.vcfDerivedPass, language)},
            {tr("bigy.het", language), grouped(report.vcfHeterozygousPass, language)},
            {tr("bigy.depth", language), report.medianDepthDerived ? plain(*report.medianDepthDerived) : dash},
            {tr("bigy.reads", language), optionalGrouped(report.chrYReads)},
        },
        language);

    out += checks(formatText(tr("bigy.privateTitle", language), {std::int64_t(report.privateChecks.size())}),
                  report.privateChecks, language);
    out += element("h2", formatText(tr("bigy.namedTitle", language), {report.namedTotal, report.namedOnTree}));
    // A confirmed call in a region that is hard to read is doubtful, here as in the explanation.
    out += element("p", formatText(tr("pdf.bigy.namedConfirmed", language),
                                   {std::int64_t(std::count_if(report.namedChecks.begin(), report.namedChecks.end(),
                                                               isClearlyConfirmed)),
                                    std::int64_t(report.namedChecks.size())}));
    std::vector<VariantCheck> problems;
    for (const VariantCheck& check : report.namedChecks)
        if (!isClearlyConfirmed(check) && problems.size() < namedProblemRows)
            problems.push_back(check);
    out += checks(tr("pdf.bigy.namedProblems", language), problems, language);

    if (report.matchCount > 0) {
        QStringList groups;
        for (const auto& [haplogroup, count] : report.matchHaplogroupsByCount())
            groups << haplogroup + QStringLiteral(" (") + plain(count) + u')';
        out += element("p", formatText(tCounted("bigy.matchesInfo", double(report.matchCount), language),
                                       {report.matchCount, groups.join(QStringLiteral(", "))}));
    }
    return out + closing(tr("bigy.explain", language));
}

QString comparisonFileName()
{
    return QStringLiteral("Sorvid-Vergleich.pdf");
}

QString bigYFileName(const BigYReport& report)
{
    return QStringLiteral("Sorvid-BigY-") + report.files.kit.value_or(QStringLiteral("Kit")) + QStringLiteral(".pdf");
}

} // namespace sorvid::PDFReports
