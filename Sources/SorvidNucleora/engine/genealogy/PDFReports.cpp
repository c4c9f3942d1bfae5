#include "engine/genealogy/PDFReports.h"

#include "engine/bigy/BigYExplainer.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace sorvid::PDFReports {

namespace {

const QString dash = QStringLiteral("\u2013");
const QString rightArrow = QStringLiteral(" \u2192 ");

QString tr(const char* key, AppLanguage language)
{
    return Localization::t(std::string_view(key), language);
}

QString tr(std::string_view key, AppLanguage language)
{
    return Localization::t(key, language);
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

double totalCM(const std::vector<IBDSegment>& segments)
{
    return std::accumulate(segments.begin(), segments.end(), 0.0,
                           [](double sum, const IBDSegment& segment) { return sum + segment.centiMorgan; });
}

QString chromosomeName(int chromosome)
{
    if (chromosome == 23)
        return QStringLiteral("X");
    if (chromosome == 26)
        return QStringLiteral("MT");
    return QString::number(chromosome);
}

const char* xPathKey(InferredSex a, InferredSex b)
{
    if (a == InferredSex::unknown || b == InferredSex::unknown)
        return "x.path.unknown";
    if (a == InferredSex::male && b == InferredSex::male)
        return "x.path.maleMale";
    if (a == InferredSex::female && b == InferredSex::female)
        return "x.path.femaleFemale";
    return "x.path.maleFemale";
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

QString closing(const QString& text)
{
    return element("p", text, "muted") + QStringLiteral("</body></html>");
}

QString checks(const QString& title, const std::vector<VariantCheck>& list, AppLanguage language)
{
    if (list.empty())
        return {};
    std::vector<QStringList> rows;
    rows.reserve(list.size());
    for (const VariantCheck& check : list) {
        const QString depth = check.site && check.site->depth ? plain(*check.site->depth) : dash;
        rows.push_back({check.name.value_or(dash), grouped(check.position, language),
                        check.ancestral + QStringLiteral("\u2192") + check.derived, depth,
                        tr(verdictKey(check.verdict), language)});
    }
    return element("h2", title)
         + table({tr("bigy.col.variant", language), tr("position", language), tr("bigy.col.change", language),
                  QStringLiteral("DP"), tr("bigy.col.verdict", language)},
                 rows);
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
                          "padding: 3pt; text-align: left; font-size: 9.5pt; }\n"
                          "</style></head><body>");
}

QString header(const QString& title, AppLanguage language)
{
    const QLocale locale(rawValue(language));
    const QDateTime now = QDateTime::currentDateTime();
    const QString date =
        locale.toString(now.date(), QLocale::LongFormat) + u' ' + locale.toString(now.time(), QLocale::ShortFormat);
    return element("h1", title) + QStringLiteral("<p class=\"muted\">") + escaped(tr("report.created", language)) + u' '
         + date + QStringLiteral(" \u00b7 Sorvid Nucleora</p>");
}

QString table(const QStringList& headers, const std::vector<QStringList>& rows)
{
    QString out = QStringLiteral("<table><tr>");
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

QString comparisonHTML(const FileComparisonResult& result, const DNAFileSummary& a, const DNAFileSummary& b,
                       AppLanguage language)
{
    QString out = head() + header(tr("pdf.comparison.title", language), language) + files(a, b, language);
    out += element("h2", tr("compare.result", language));
    out += std::visit([language](const auto& value) { return autosomalBlock(value, language); }, result);
    return out + closing(tr("report.privacy", language));
}

QString bigYHTML(const BigYReport& report, AppLanguage language, bool includeNames, std::optional<int> birthYear)
{
    QString title = tr("pdf.bigy.title", language);
    if (report.files.kit)
        title += QStringLiteral(" \u00b7 Kit ") + *report.files.kit;
    QString out = head() + header(title, language);
    if (report.haplogroup) {
        QStringList path;
        for (const YPathStep& step : report.haplogroup->path)
            path << step.name;
        out += element("p", report.haplogroup->haplogroup, "big") + element("p", path.join(rightArrow));
    }

    const Translator translate = [language](const char* key) { return tr(key, language); };
    for (const BigYExplanationSection& section : BigYExplainer::sections(report, birthYear, includeNames, translate)) {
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
             report.callableBases ? formatText(QStringLiteral("%.2f Mb"), {double(*report.callableBases) / 1'000'000.0})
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
    out += element("p", formatText(tr("pdf.bigy.namedConfirmed", language),
                                   {BigYReport::count(report.namedChecks, Verdict::confirmed),
                                    std::int64_t(report.namedChecks.size())}));
    std::vector<VariantCheck> problems;
    for (const VariantCheck& check : report.namedChecks)
        if (check.verdict != Verdict::confirmed && problems.size() < namedProblemRows)
            problems.push_back(check);
    out += checks(tr("pdf.bigy.namedProblems", language), problems, language);

    if (report.matchCount > 0) {
        QStringList groups;
        for (const auto& [haplogroup, count] : report.matchHaplogroupsByCount())
            groups << haplogroup + QStringLiteral(" (") + plain(count) + u')';
        out += element(
            "p", formatText(tr("bigy.matchesInfo", language), {report.matchCount, groups.join(QStringLiteral(", "))}));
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
