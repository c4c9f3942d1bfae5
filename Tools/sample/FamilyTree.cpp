#include "FamilyTree.h"

#include "TextSink.h"

#include <QJsonArray>

#include <zlib.h>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvid::sample {

namespace {

struct Couple {
    int father = -1;
    int mother = -1;
    std::vector<int> children;
};

/// Generations counted from the oldest: a child one below its older parent; a founder who married into
/// the family one above their first child; someone without children or parents in the middle.
std::vector<int> generations(const Family& family)
{
    const int n = int(family.people.size());
    std::vector<int> generation(std::size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        const Person& p = family.people[std::size_t(i)];
        if (p.father >= 0 || p.mother >= 0)
            generation[std::size_t(i)] = 1
                                       + std::max(p.father >= 0 ? generation[std::size_t(p.father)] : 0,
                                                  p.mother >= 0 ? generation[std::size_t(p.mother)] : 0);
    }
    for (int i = 0; i < n; ++i) {
        if (family.people[std::size_t(i)].founder < 0)
            continue;
        int first = -1;
        for (int c = 0; c < n; ++c) {
            const Person& child = family.people[std::size_t(c)];
            if (child.father == i || child.mother == i)
                first = first < 0 ? generation[std::size_t(c)] : std::min(first, generation[std::size_t(c)]);
        }
        generation[std::size_t(i)] = first < 0 ? 1 : std::max(0, first - 1);
    }
    // The parents' generation of the first pass may have moved; the children follow.
    for (int i = 0; i < n; ++i) {
        const Person& p = family.people[std::size_t(i)];
        if (p.father >= 0 || p.mother >= 0)
            generation[std::size_t(i)] = 1
                                       + std::max(p.father >= 0 ? generation[std::size_t(p.father)] : 0,
                                                  p.mother >= 0 ? generation[std::size_t(p.mother)] : 0);
    }
    return generation;
}

std::vector<Couple> couples(const Family& family)
{
    std::vector<Couple> out;
    for (int i = 0; i < int(family.people.size()); ++i) {
        const Person& child = family.people[std::size_t(i)];
        if (child.father < 0 && child.mother < 0)
            continue;
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const Couple& c) { return c.father == child.father && c.mother == child.mother; });
        if (it == out.end())
            it = out.insert(out.end(), Couple{child.father, child.mother, {}});
        it->children.push_back(i);
    }
    return out;
}

/// The year of birth: generations 27 years apart from 1932, spread a little by position in the family.
int birthYear(int generation, int index)
{
    return 1932 + 27 * generation + index % 5;
}

/// The oldest men of the tree have died; everyone else has no death date.
std::optional<int> deathYear(const Person& person, int generation, int index)
{
    if (generation == 0 && person.sex == Sex::male)
        return 2009 + index % 7;
    return std::nullopt;
}

std::string gedcomID(int index)
{
    return "@I" + std::to_string(index + 1) + "@";
}

std::string familyID(std::size_t index)
{
    return "@F" + std::to_string(index + 1) + "@";
}

std::string handle(int index)
{
    return "_p" + std::to_string(1000 + index);
}

std::string familyHandle(std::size_t index)
{
    return "_f" + std::to_string(1000 + index);
}

std::string gzip(const std::string& data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("cannot start gzip");
    std::string out(deflateBound(&stream, uLong(data.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("cannot gzip the tree");
    out.resize(stream.total_out);
    return out;
}

std::string gedcom(const Family& family, const std::vector<int>& generation, const std::vector<Couple>& families)
{
    std::string text = "0 HEAD\n1 SOUR sorvid-sample\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n";
    for (int i = 0; i < int(family.people.size()); ++i) {
        const Person& p = family.people[std::size_t(i)];
        const int g = generation[std::size_t(i)];
        text += "0 " + gedcomID(i) + " INDI\n1 NAME " + p.name + " /" + p.surname + "/\n";
        text += std::string("1 SEX ") + (p.sex == Sex::male ? "M" : "F") + "\n";
        text += "1 BIRT\n2 DATE " + std::to_string(birthYear(g, i)) + "\n";
        if (const auto death = deathYear(p, g, i))
            text += "1 DEAT\n2 DATE " + std::to_string(*death) + "\n";
        for (std::size_t f = 0; f < families.size(); ++f) {
            const Couple& c = families[f];
            if (std::find(c.children.begin(), c.children.end(), i) != c.children.end())
                text += "1 FAMC " + familyID(f) + "\n";
            if (c.father == i || c.mother == i)
                text += "1 FAMS " + familyID(f) + "\n";
        }
    }
    for (std::size_t f = 0; f < families.size(); ++f) {
        const Couple& c = families[f];
        text += "0 " + familyID(f) + " FAM\n";
        if (c.father >= 0)
            text += "1 HUSB " + gedcomID(c.father) + "\n";
        if (c.mother >= 0)
            text += "1 WIFE " + gedcomID(c.mother) + "\n";
        for (int child : c.children)
            text += "1 CHIL " + gedcomID(child) + "\n";
    }
    return text + "0 TRLR\n";
}

std::string gramps(const Family& family, const std::vector<int>& generation, const std::vector<Couple>& families)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<database xmlns=\"http://gramps-project.org/xml/1.7.1/\">\n"
                      "  <header><created date=\"2024-01-01\" version=\"5.1.6\"/></header>\n  <events>\n";
    for (int i = 0; i < int(family.people.size()); ++i) {
        const Person& p = family.people[std::size_t(i)];
        const int g = generation[std::size_t(i)];
        xml += "    <event handle=\"" + handle(i) + "b\"><type>Birth</type><dateval val=\""
             + std::to_string(birthYear(g, i)) + "\"/></event>\n";
        if (const auto death = deathYear(p, g, i))
            xml += "    <event handle=\"" + handle(i) + "d\"><type>Death</type><dateval val=\"" + std::to_string(*death)
                 + "\"/></event>\n";
    }
    xml += "  </events>\n  <people>\n";
    for (int i = 0; i < int(family.people.size()); ++i) {
        const Person& p = family.people[std::size_t(i)];
        const int g = generation[std::size_t(i)];
        xml += "    <person handle=\"" + handle(i) + "\" id=\"I" + std::to_string(i + 1) + "\">\n";
        xml += std::string("      <gender>") + (p.sex == Sex::male ? "M" : "F") + "</gender>\n";
        xml += "      <name type=\"Birth Name\"><first>" + p.name + "</first><surname>" + p.surname
             + "</surname></name>\n";
        xml += "      <eventref hlink=\"" + handle(i) + "b\" role=\"Primary\"/>\n";
        if (deathYear(p, g, i))
            xml += "      <eventref hlink=\"" + handle(i) + "d\" role=\"Primary\"/>\n";
        for (std::size_t f = 0; f < families.size(); ++f) {
            const Couple& c = families[f];
            if (std::find(c.children.begin(), c.children.end(), i) != c.children.end())
                xml += "      <childof hlink=\"" + familyHandle(f) + "\"/>\n";
            if (c.father == i || c.mother == i)
                xml += "      <parentin hlink=\"" + familyHandle(f) + "\"/>\n";
        }
        xml += "    </person>\n";
    }
    xml += "  </people>\n  <families>\n";
    for (std::size_t f = 0; f < families.size(); ++f) {
        const Couple& c = families[f];
        xml += "    <family handle=\"" + familyHandle(f) + "\" id=\"F" + std::to_string(f + 1) + "\">\n";
        if (c.father >= 0)
            xml += "      <father hlink=\"" + handle(c.father) + "\"/>\n";
        if (c.mother >= 0)
            xml += "      <mother hlink=\"" + handle(c.mother) + "\"/>\n";
        for (int child : c.children)
            xml += "      <childref hlink=\"" + handle(child) + "\"/>\n";
        xml += "    </family>\n";
    }
    return xml + "  </families>\n</database>\n";
}

} // namespace

QJsonObject writeFamilyTrees(const Family& family, const std::filesystem::path& folder)
{
    const std::vector<int> generation = generations(family);
    const std::vector<Couple> families = couples(family);
    writeWholeFile(folder / "family-tree.ged", gedcom(family, generation, families));
    const std::string xml = gramps(family, generation, families);
    writeWholeFile(folder / "family-tree-gramps.xml", xml);
    writeWholeFile(folder / "family-tree.gramps", gzip(xml));

    QJsonObject ids;
    for (int i = 0; i < int(family.people.size()); ++i)
        ids[QString::fromStdString(family.people[std::size_t(i)].name)] =
            QJsonObject{{QStringLiteral("gedcom"), QString::fromStdString(gedcomID(i))},
                        {QStringLiteral("gramps"), QString::fromStdString(handle(i))}};
    return QJsonObject{{QStringLiteral("gedcom"), QStringLiteral("family-tree.ged")},
                       {QStringLiteral("grampsXML"), QStringLiteral("family-tree-gramps.xml")},
                       {QStringLiteral("gramps"), QStringLiteral("family-tree.gramps")},
                       {QStringLiteral("ids"), ids}};
}

} // namespace sorvid::sample
