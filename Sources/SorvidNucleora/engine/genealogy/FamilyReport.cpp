#include "engine/genealogy/FamilyReport.h"

#include "engine/comparison/ComparisonEngine.h"
#include "engine/genealogy/PDFReports.h"
#include "engine/genealogy/TreeCheck.h"
#include "engine/haplogroups/MtAligner.h"
#include "engine/haplogroups/YTreeStore.h"
#include "engine/intake/CompareCategory.h"
#include "engine/intake/GuideTopic.h"
#include "platform/tasks/Error.h"
#include "platform/text/Format.h"
#include "platform/text/TextUtil.h"

#include <QDate>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

namespace sorvid::FamilyReport {

namespace {

const QString rightArrow = QStringLiteral(" \u2192 ");
const QString middleDot = QStringLiteral(" \u00b7 ");
const QString emDash = QStringLiteral("\u2014");

/// Runs one analysis; a failure other than a cancellation is kept and reported as nullopt.
template <typename Work>
auto attempt(Work&& work, std::vector<Failure>& failures, Failure::Part part, const QString& subject)
    -> std::optional<decltype(work())>
{
    try {
        return work();
    } catch (const Error& error) {
        if (error.isCancellation())
            throw;
        failures.push_back({part, subject, error.description()});
    } catch (const std::exception& error) {
        failures.push_back({part, subject, QString::fromUtf8(error.what())});
    }
    return std::nullopt;
}

/// Names in the order of the window's language, as every list shows them.
bool codePointLess(const QString& a, const QString& b)
{
    return naturalLess(a, b);
}

std::vector<const DNAFileSummary*> ownFiles(const QString& owner, const std::vector<DNAFileSummary>& files)
{
    std::vector<const DNAFileSummary*> own;
    for (const DNAFileSummary& file : files)
        if (file.owner == owner)
            own.push_back(&file);
    return own;
}

QString extensionOf(const DNAFileSummary& file)
{
    return QString::fromStdString(file.url.extension().string()).mid(1);
}

void gatherMaternal(const std::vector<const DNAFileSummary*>& own, Content& content)
{
    const auto it = std::find_if(own.begin(), own.end(), [](const DNAFileSummary* file) {
        const std::optional<CompareCategory> category = CompareCategory::of(*file);
        return category && *category == CompareCategory::mtSequence;
    });
    if (it == own.end())
        return;
    const DNAFileSummary& file = **it;
    content.mtHaplogroup = attempt([&] { return MtHaplogroupClassifier::classify(MtAligner::profile(file.url)); },
                                   content.failures, Failure::Part::maternal, file.name);
}

void gatherPaternal(const std::optional<DNAFileSummary>& source, Content& content)
{
    if (!source)
        return;
    const std::optional<QSet<QString>> derived =
        attempt([&] { return YHaplogroupClassifier::derivedSNPNames(source->url); }, content.failures,
                Failure::Part::paternal, source->name);
    if (!derived)
        return;
    std::optional<std::optional<YTree>> installed =
        attempt([] { return YTreeStore::shared().detailedTree(); }, content.failures, Failure::Part::yTree, QString());
    const YTree& tree = installed && *installed ? **installed : YTree::backbone();
    content.yHaplogroup = YHaplogroupClassifier::classify(*derived, tree);
}

void gatherRelatives(const QString& owner, const std::vector<DNAFileSummary>& files, Content& content)
{
    // Each person is measured by one file, chosen as the tree check chooses it: chip data before a genome
    // VCF, which would meet another person's chip only where it differs from the reference.
    const std::optional<DNAFileSummary> mine = TreeCheck::autosomalFile(owner, files);
    if (!mine)
        return;
    QStringList others;
    for (const DNAFileSummary& file : files)
        if (!file.owner.isEmpty() && file.owner != owner && !others.contains(file.owner)
            && CompareCategory::of(file) == CompareCategory::autosomal)
            others << file.owner;
    std::stable_sort(others.begin(), others.end(), codePointLess);
    const auto chains = ComparisonEngine::installedChains();
    const auto maps = ComparisonEngine::installedMaps();
    const auto frequencies = ComparisonEngine::installedFrequencies();
    for (const QString& other : others) {
        const std::optional<DNAFileSummary> theirs = TreeCheck::autosomalFile(other, files);
        const std::optional<AutosomalComparison> comparison = attempt(
            [&] {
                return ComparisonEngine::compareAutosomal(
                    *mine, *theirs, chains, maps, [](double) {}, frequencies);
            },
            content.failures, Failure::Part::relative, other);
        if (!comparison)
            continue;
        const double cM = std::accumulate(comparison->halfIdentical.begin(), comparison->halfIdentical.end(), 0.0,
                                          [](double sum, const IBDSegment& s) { return sum + s.centiMorgan; });
        const std::string_view key = comparison->relationshipKey();
        content.relationships.push_back({other, QString::fromLatin1(key.data(), qsizetype(key.size())), cM});
    }
}

QString tr(std::string_view key, AppLanguage language)
{
    return htmlEscape(Localization::t(key, language));
}

QString tr(const char* key, AppLanguage language)
{
    return tr(std::string_view(key), language);
}

QString tr(const QString& key, AppLanguage language)
{
    const QByteArray utf8 = key.toUtf8();
    return tr(std::string_view(utf8.constData(), std::size_t(utf8.size())), language);
}

QString paragraph(const QString& escapedText, const char* cls = nullptr)
{
    return (cls ? QStringLiteral("<p class=\"") + QString::fromLatin1(cls) + QStringLiteral("\">")
                : QStringLiteral("<p>"))
         + escapedText + QStringLiteral("</p>");
}

const Failure* failureOf(const Content& content, Failure::Part part)
{
    const auto it = std::find_if(content.failures.begin(), content.failures.end(),
                                 [part](const Failure& failure) { return failure.part == part; });
    return it == content.failures.end() ? nullptr : &*it;
}

QString failureText(const char* key, const Failure& failure, AppLanguage language)
{
    return htmlEscape(formatText(Localization::t(key, language), {failure.subject, failure.description}));
}

QString styleSheet()
{
    return QStringLiteral(
        "body { font-family: Helvetica, Arial, sans-serif; font-size: 11pt; color: #222; }\n"
        "h1 { font-size: 22pt; margin-bottom: 2pt; } h2 { font-size: 15pt; color: #1f5fa8; margin-top: 18pt; "
        "border-bottom: 1px solid #ccc; }\n"
        "h3 { font-size: 12pt; margin-bottom: 2pt; } .muted { color: #666; font-size: 9pt; }\n"
        "table { border-collapse: collapse; width: 100%; } td, th { border: 1px solid #ccc; "
        "text-align: left; font-size: 10pt; }\n"
        ".big { font-size: 18pt; font-weight: bold; } .box { background: #f3f6fa; padding: 8pt; border-radius: 6pt; "
        "}\n");
}

QString testsTable(std::vector<const DNAFileSummary*> own, AppLanguage language)
{
    std::stable_sort(own.begin(), own.end(),
                     [](const DNAFileSummary* a, const DNAFileSummary* b) { return codePointLess(a->name, b->name); });
    QString out =
        QStringLiteral("<h2>") + tr("report.tests", language)
        + QStringLiteral(
            "</h2><table width=\"100%\" cellspacing=\"0\" cellpadding=\"5\" style=\"margin-bottom: 10px\"><tr><th>")
        + tr("report.col.test", language) + QStringLiteral("</th><th>") + tr("creator.provider", language)
        + QStringLiteral("</th><th>") + tr("creator.date", language) + QStringLiteral("</th></tr>");
    for (const DNAFileSummary* file : own) {
        QString product = file->provenance.product.value_or(extensionOf(*file).toUpper());
        if (product.isEmpty())
            product = emDash;
        out += QStringLiteral("<tr><td>") + tr(QStringLiteral("kind.") + rawValue(file->kind), language)
             + QStringLiteral("<br><span class=\"muted\">") + htmlEscape(product) + QStringLiteral("</span></td><td>")
             + htmlEscape(file->provenance.provider.value_or(emDash)) + QStringLiteral("</td><td>")
             + htmlEscape(file->provenance.createdAt ? creationDateText(*file->provenance.createdAt, rawValue(language))
                                                     : emDash)
             + QStringLiteral("</td></tr>");
    }
    return out + QStringLiteral("</table>");
}

QString maternal(const Content& content, AppLanguage language)
{
    QString out = QStringLiteral("<h2>") + tr("hg.mt.title", language) + QStringLiteral("</h2>");
    if (const auto& mt = content.mtHaplogroup) {
        QStringList lineage(mt->lineage.begin(), mt->lineage.end());
        return out + paragraph(htmlEscape(mt->best.name), "big")
             + paragraph(htmlEscape(lineage.join(rightArrow)), "muted") + paragraph(tr("report.mt.meaning", language));
    }
    if (const Failure* failure = failureOf(content, Failure::Part::maternal))
        return out + paragraph(failureText("report.mtFailed", *failure, language));
    // The chip's markers give what the file's chip card shows, and the report says where it comes from.
    if (content.chip && content.chip->mt) {
        const MtHaplogroupResult& mt = *content.chip->mt;
        QStringList lineage(mt.lineage.begin(), mt.lineage.end());
        return out + paragraph(htmlEscape(mt.best.name), "big")
             + paragraph(htmlEscape(lineage.join(rightArrow)), "muted")
             + paragraph(htmlEscape(formatText(Localization::t("report.mt.fromChip", language), {content.chip->file})))
             + paragraph(tr("report.mt.meaning", language));
    }
    return out + paragraph(tr("report.noMt", language));
}

/// Whether one of the person's own files holds Y-STR values, which place no one on the Y tree.
bool hasYSTR(const std::vector<const DNAFileSummary*>& own)
{
    return std::any_of(own.begin(), own.end(),
                       [](const DNAFileSummary* file) { return GuideTopic::topic(*file) == GuideTopic::ystr; });
}

/// What the chip card says of Y markers that give no placement; empty when nothing is to be said.
QString chipYGapText(const ChipPlacement& chip, AppLanguage language)
{
    const QString markers = formatText(Localization::t("report.y.chipMarkers", language), {chip.file});
    switch (chip.yGap) {
    case ChipYGap::none: return {};
    case ChipYGap::needPositions:
        return formatText(Localization::t("report.y.chipNeedsPositions", language), {chip.file});
    case ChipYGap::build38: return markers + u' ' + Localization::t("chipHg.build38", language);
    case ChipYGap::unreliable:
        return markers + u' ' + formatText(Localization::t("chipHg.yUnreliable", language), {chip.yDerivedCount});
    }
    return {};
}

QString paternal(const Content& content, PersonSex sex, bool hadSource, bool hadYSTR, AppLanguage language)
{
    QString out = QStringLiteral("<h2>") + tr("hg.y.title", language) + QStringLiteral("</h2>");
    const auto placed = [&](const YHaplogroupResult& y, const QString& origin) {
        return out + paragraph(htmlEscape(y.haplogroup), "big")
             + paragraph(htmlEscape(y.lineage().join(rightArrow)), "muted") + origin
             + paragraph(tr("report.y.meaning", language));
    };
    if (const auto& y = content.yHaplogroup)
        return placed(*y, QString());
    if (const Failure* failure = failureOf(content, Failure::Part::paternal))
        return out + paragraph(failureText("report.yFailed", *failure, language));
    if (hadSource)
        return out + paragraph(tr("report.yNoHit", language));
    if (content.chip && content.chip->y)
        return placed(*content.chip->y, paragraph(htmlEscape(formatText(Localization::t("report.y.fromChip", language),
                                                                        {content.chip->file}))));
    // A chip with Y markers that place no one: the report says why, as the file's chip card does.
    if (content.chip)
        if (const QString gap = chipYGapText(*content.chip, language); !gap.isEmpty())
            return out + paragraph(htmlEscape(gap));
    // A Y-STR test is a Y-DNA test: the report that lists it says why it gives no haplogroup.
    if (hadYSTR)
        return out + paragraph(tr("report.noYSNP", language));
    return out + paragraph(tr(sex == PersonSex::female ? "report.noYFemale" : "report.noY", language));
}

/// The shared total of a comparison; a dash where too few markers were shared to measure any.
QString sharedCM(const Relationship& relationship)
{
    if (relationship.key == u"rel.tooFewSNPs" || relationship.key == u"rel.tooSparse")
        return emDash;
    return formatText(QStringLiteral("%.0f cM"), {relationship.cM});
}

QString relatives(const Content& content, const People& people, AppLanguage language)
{
    std::vector<const Failure*> failed;
    for (const Failure& failure : content.failures)
        if (failure.part == Failure::Part::relative)
            failed.push_back(&failure);
    if (content.relationships.empty() && failed.empty())
        return {};
    const auto nameOf = [&people](const QString& owner) {
        const QString name = people.displayName ? people.displayName(owner) : QString();
        return name.isEmpty() ? defaultDisplayName(owner) : name;
    };
    QString out =
        QStringLiteral("<h2>") + tr("report.relatives", language)
        + QStringLiteral(
            "</h2><table width=\"100%\" cellspacing=\"0\" cellpadding=\"5\" style=\"margin-bottom: 10px\"><tr><th>")
        + tr("person", language) + QStringLiteral("</th><th>") + tr("cmp.sharedCM", language)
        + QStringLiteral("</th><th>") + tr("report.col.relation", language) + QStringLiteral("</th></tr>");
    for (const Relationship& relationship : content.relationships)
        out += QStringLiteral("<tr><td>") + htmlEscape(nameOf(relationship.other)) + QStringLiteral("</td><td>")
             + sharedCM(relationship) + QStringLiteral("</td><td>") + tr(relationship.key, language)
             + QStringLiteral("</td></tr>");
    for (const Failure* failure : failed)
        out += QStringLiteral("<tr><td>") + htmlEscape(nameOf(failure->subject)) + QStringLiteral("</td><td>") + emDash
             + QStringLiteral("</td><td>")
             + htmlEscape(formatText(Localization::t("report.relativeFailed", language), {failure->description}))
             + QStringLiteral("</td></tr>");
    return out + QStringLiteral("</table>") + paragraph(tr("cmp.disclaimer", language), "muted");
}

QString background(const std::vector<const DNAFileSummary*>& own, AppLanguage language)
{
    std::set<GuideTopic::Case> topics;
    for (const DNAFileSummary* file : own)
        topics.insert(GuideTopic::topic(*file));
    QString out = QStringLiteral("<h2>") + tr("report.background", language) + QStringLiteral("</h2>");
    for (const GuideTopic::Case topic : GuideTopic::allCases) {
        if (topic == GuideTopic::sequence || topic == GuideTopic::unknown || !topics.count(topic))
            continue;
        const QStringList answers = GuideContent::answers(GuideTopic(topic), language);
        if (answers.size() < 2)
            continue;
        const std::string_view raw = GuideTopic(topic).rawValue();
        out += QStringLiteral("<h3>")
             + tr(QStringLiteral("report.topic.") + QString::fromLatin1(raw.data(), qsizetype(raw.size())), language)
             + QStringLiteral("</h3>") + paragraph(htmlEscape(answers[0])) + paragraph(htmlEscape(answers[1]));
    }
    return out;
}

} // namespace

std::optional<DNAFileSummary> paternalSource(const QString& owner, const std::vector<DNAFileSummary>& files)
{
    std::vector<const DNAFileSummary*> candidates;
    for (const DNAFileSummary* file : ownFiles(owner, files)) {
        const QString extension = extensionOf(*file).toLower();
        if (file->kind != DNAFileKind::yDNA || (extension != u"csv" && extension != u"tsv" && extension != u"txt"))
            continue;
        const QString label = (file->name + u' ' + file->provenance.product.value_or(QString())).toLower();
        if (label.contains(u"named") || label.contains(u"snp_results") || label.contains(u"y-snp"))
            candidates.push_back(file);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const DNAFileSummary* a, const DNAFileSummary* b) {
        return a->name.toLower().contains(u"named") && !b->name.toLower().contains(u"named");
    });
    if (candidates.empty())
        return std::nullopt;
    return *candidates.front();
}

Content gather(const QString& owner, const std::vector<DNAFileSummary>& files)
{
    Content content;
    const std::vector<const DNAFileSummary*> own = ownFiles(owner, files);
    gatherMaternal(own, content);
    gatherPaternal(paternalSource(owner, files), content);
    gatherRelatives(owner, files, content);
    return content;
}

QString html(const QString& owner, const Person& person, const std::vector<DNAFileSummary>& files,
             const Content& content, const People& people, AppLanguage language)
{
    const std::vector<const DNAFileSummary*> own = ownFiles(owner, files);
    QString out = QStringLiteral("<html><head><meta charset=\"utf-8\"><style>\n") + styleSheet()
                + QStringLiteral("</style></head><body>");
    out += QStringLiteral("<h1>")
         + htmlEscape(formatText(Localization::t("report.heading", language), {person.displayName}))
         + QStringLiteral("</h1>");
    const QString today = longDate(QDate::currentDate(), rawValue(language));
    out += paragraph(
        tr("report.created", language) + u' ' + htmlEscape(today) + QStringLiteral(" \u00b7 Sorvid Nucleora"), "muted");
    QStringList profileLine;
    if (!person.relation.isEmpty())
        profileLine << person.relation;
    if (!person.birthYear.isEmpty())
        profileLine << QStringLiteral("* ") + person.birthYear;
    if (!profileLine.isEmpty())
        out += paragraph(htmlEscape(profileLine.join(middleDot)));
    out += paragraph(tr("report.intro", language));
    out += testsTable(own, language);
    out += PDFReports::cutOffWarnings(own, language);
    out += maternal(content, language);
    out += paternal(content, person.sex, paternalSource(owner, files).has_value(), hasYSTR(own), language);
    out += relatives(content, people, language);
    out += QStringLiteral("<h2>") + tr("person.suggestions", language) + QStringLiteral("</h2><ul>");
    for (const QString& key : people.suggestions)
        out += QStringLiteral("<li>") + tr(key, language) + QStringLiteral("</li>");
    out += QStringLiteral("</ul>");
    out += background(own, language);
    out += QStringLiteral("<div class=\"box\">") + paragraph(tr("report.privacy", language)) + QStringLiteral("</div>");
    return out + QStringLiteral("</body></html>");
}

QString suggestedFileName(const QString& owner)
{
    QString name = owner;
    name.replace(u' ', u'_');
    return QStringLiteral("DNA-") + name + QStringLiteral(".pdf");
}

QStringList failureLines(const Content& content, AppLanguage language)
{
    QStringList lines;
    for (const Failure& failure : content.failures) {
        switch (failure.part) {
        case Failure::Part::maternal:
            lines << formatText(Localization::t("report.mtFailed", language), {failure.subject, failure.description});
            break;
        case Failure::Part::paternal:
            lines << formatText(Localization::t("report.yFailed", language), {failure.subject, failure.description});
            break;
        case Failure::Part::yTree:
            lines << formatText(Localization::t("report.yTreeFailed", language), {failure.description});
            break;
        case Failure::Part::relative:
            lines << formatText(Localization::t("report.relativeFailedNamed", language),
                                {failure.subject, failure.description});
            break;
        }
    }
    return lines;
}

QString defaultDisplayName(const QString& owner)
{
    if (owner.isEmpty())
        return owner;
    return owner.left(1).toUpper() + owner.mid(1);
}

} // namespace sorvid::FamilyReport
