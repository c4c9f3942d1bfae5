#include "YFiles.h"

#include "TextSink.h"

#include <QJsonArray>

#include <algorithm>
#include <map>

namespace sorvid::sample {

namespace {

// Other names of some well-known SNPs, as SNP test results write them beside the first.
const std::map<std::string, const char*> aliases = {
    {"U106", "S21/M405"}, {"P312", "S116"}, {"U152", "S28"}, {"L21", "M529/S145"},
    {"L23", "S141"},      {"DF27", "S250"}, {"L2", "S139"},
};

std::string withAliases(const std::string& snp)
{
    const auto it = aliases.find(snp);
    return it == aliases.end() ? snp : snp + "/" + it->second;
}

QJsonArray texts(const std::vector<std::string>& list)
{
    QJsonArray out;
    for (const std::string& text : list)
        out.append(QString::fromStdString(text));
    return out;
}

const YLine& lineOf(const KitContext& kit)
{
    const YLine* line = kit.lineages.yOf(kit.family, kit.person);
    if (!line)
        throw std::runtime_error(kit.who().name + " has no Y chromosome");
    return *line;
}

std::string fullName(const Person& person)
{
    return person.name + " " + person.surname;
}

} // namespace

QJsonObject writeYSNPList(const KitContext& kit, SNPListLayout layout)
{
    const YLine& line = lineOf(kit);
    const Day day = exportDay(kit.person);
    const std::string kitNumber = ftdnaKit(kit.person);
    std::vector<std::string> derived, ancestral;
    std::string fileName;
    if (layout == SNPListLayout::namedVariants) {
        fileName = kitNumber + "_BigY_Named_Variants_" + compactDate(day) + ".csv";
        TextSink out(kit.folder() / fileName);
        out << "SNP_Name,Position,On_Haplotree,Ancestral,Derived\n";
        // The list runs in position order, as the service writes it.
        std::vector<std::pair<std::int64_t, std::string>> rows;
        for (const std::string& snp : line.derived()) {
            const Marker& marker = kit.markers.markers[kit.markers.ySNP.at(snp)];
            rows.emplace_back(marker.position, snp);
        }
        std::sort(rows.begin(), rows.end());
        for (const auto& [position, snp] : rows) {
            const Marker& marker = kit.markers.markers[kit.markers.ySNP.at(snp)];
            out << snp << ',';
            out.number(position) << ",Yes," << marker.ref << ',' << marker.alt << '\n';
            derived.push_back(snp);
        }
        out.close();
    } else {
        const bool words = layout == SNPListLayout::resultWords;
        fileName = "SNP_Results_" + kitNumber + "_" + twoDigits(day.month) + "-" + twoDigits(day.day) + "-"
                 + std::to_string(day.year) + ".csv";
        TextSink out(kit.folder() / fileName);
        out << "SNP Name,Test Results\n";
        // One SNP a branch of the path, then the branches beside it that the test ruled out.
        for (const YBranchStep& step : line.path) {
            if (step.snps.empty())
                continue;
            out << withAliases(step.snps.front()) << ',' << (words ? "Positive" : "+") << '\n';
            derived.push_back(withAliases(step.snps.front()));
        }
        for (const std::string& snp : line.negatives) {
            out << withAliases(snp) << ',' << (words ? "Negative" : "-") << '\n';
            ancestral.push_back(withAliases(snp));
        }
        out.close();
    }

    QJsonObject json;
    json[u"type"] = QStringLiteral("ysnp");
    json[u"layout"] =
        layout == SNPListLayout::namedVariants ? QStringLiteral("namedVariants") : QStringLiteral("snpResults");
    json[u"path"] = kit.relative(fileName);
    json[u"kitNumber"] = QString::fromStdString(kitNumber);
    json[u"haplogroup"] = QString::fromStdString(line.haplogroup);
    json[u"derived"] = texts(derived);
    json[u"ancestral"] = texts(ancestral);
    json[u"rows"] = double(derived.size() + ancestral.size());
    return json;
}

QJsonObject writeYSTR(const KitContext& kit, YSTRLayout layout)
{
    const YLine& line = lineOf(kit);
    const YSTRHaplotype& haplotype = *kit.lineages.ystr[std::size_t(kit.person)];
    const auto& panel = ystrPanel();
    const Person& person = kit.who();
    const std::string kitNumber = ftdnaKit(kit.person);
    const std::string fileName = kitNumber + "_YDNA_DYS_Results_" + compactDate(exportDay(kit.person)) + ".csv";
    TextSink out(kit.folder() / fileName);
    if (layout == YSTRLayout::rowPerKit) {
        const int founder = kit.family.people[std::size_t(kit.person)].yFrom / 2;
        std::string ancestor;
        for (const Person& p : kit.family.people)
            if (p.founder == founder)
                ancestor = fullName(p);
        out << "Kit Number,Name,Paternal Ancestor Name,Haplogroup";
        for (const YSTRMarker& marker : panel)
            out << ',' << marker.name;
        out << '\n' << kitNumber << ',' << fullName(person) << ',' << ancestor << ',' << line.haplogroup;
        for (const int value : haplotype.values) {
            out << ',';
            out.number(value);
        }
        out << '\n';
    } else {
        out << "Marker,Value\n";
        for (std::size_t m = 0; m < panel.size(); ++m) {
            out << panel[m].name << ',';
            out.number(haplotype.values[m]) << '\n';
        }
    }
    out.close();

    QJsonObject markers;
    for (std::size_t m = 0; m < panel.size(); ++m)
        markers[QString::fromUtf8(panel[m].name)] = haplotype.values[m];
    QJsonObject json;
    json[u"type"] = QStringLiteral("ystr");
    json[u"layout"] = layout == YSTRLayout::rowPerKit ? QStringLiteral("rowPerKit") : QStringLiteral("transposed");
    json[u"path"] = kit.relative(fileName);
    json[u"kitNumber"] = QString::fromStdString(kitNumber);
    json[u"markers"] = markers;
    json[u"rows"] = layout == YSTRLayout::rowPerKit ? 1.0 : double(panel.size());
    return json;
}

} // namespace sorvid::sample
