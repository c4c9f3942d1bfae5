#include "YBackbone.h"

#include "EmbedInput.h"
#include "platform/text/Numbers.h"
#include "platform/zip/ZipReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace sorvid::embed {

namespace {

struct ListedBranch {
    std::string name;
    int parent = -1;
    std::string namedSnp;
};

std::vector<ListedBranch> readList(const QByteArray& list)
{
    std::vector<ListedBranch> branches;
    std::map<std::string, int> indexOf;
    int lineNumber = 0;
    for (const QByteArray& rawLine : list.split('\n')) {
        ++lineNumber;
        QByteArray line = rawLine;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        const std::string where = "backbone list line " + std::to_string(lineNumber);
        if (fields.size() != 3)
            throw ConversionError(where + " does not have three fields");
        ListedBranch branch{fields[0].toStdString(), -1, fields[2].toStdString()};
        requireItem(branch.name, "branch name");
        if (indexOf.count(branch.name))
            throw ConversionError(where + " repeats the branch " + branch.name);
        if (!fields[1].isEmpty()) {
            const auto parent = indexOf.find(fields[1].toStdString());
            if (parent == indexOf.end())
                throw ConversionError(where + ": parent " + fields[1].toStdString() + " is not listed before it");
            branch.parent = parent->second;
        }
        if (!branch.namedSnp.empty())
            requireItem(branch.namedSnp, "named SNP");
        indexOf.emplace(branch.name, int(branches.size()));
        branches.push_back(std::move(branch));
    }
    return branches;
}

/// The "snps" text of a YFull node split as the tree reader splits it: at ", ", then at "/", blanks
/// trimmed, empty parts dropped.
std::vector<std::string> splitSnps(const std::string& text)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(", ", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view piece(text.data() + start, end - start);
        std::size_t partStart = 0;
        while (partStart <= piece.size()) {
            std::size_t partEnd = piece.find('/', partStart);
            if (partEnd == std::string_view::npos)
                partEnd = piece.size();
            std::string_view part = piece.substr(partStart, partEnd - partStart);
            while (!part.empty() && (part.front() == ' ' || part.front() == '\t'))
                part.remove_prefix(1);
            while (!part.empty() && (part.back() == ' ' || part.back() == '\t'))
                part.remove_suffix(1);
            if (!part.empty())
                names.emplace_back(part);
            partStart = partEnd + 1;
        }
        start = end + 2;
    }
    return names;
}

/// "snps" of the first node in preorder that bears each wanted id.
std::map<std::string, std::string> snpsByName(const QByteArray& json, const std::set<std::string>& wanted)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw ConversionError("the YFull tree is not a JSON object: " + error.errorString().toStdString());
    std::map<std::string, std::string> found;
    std::vector<QJsonObject> stack{document.object()};
    while (!stack.empty()) {
        const QJsonObject node = std::move(stack.back());
        stack.pop_back();
        const std::string id = node.value(QLatin1String("id")).toString().toStdString();
        if (wanted.count(id) && !found.count(id))
            found.emplace(id, node.value(QLatin1String("snps")).toString().toStdString());
        const QJsonArray children = node.value(QLatin1String("children")).toArray();
        for (auto child = children.end(); child != children.begin();) {
            --child;
            if (child->isObject())
                stack.push_back(child->toObject());
        }
    }
    return found;
}

} // namespace

QByteArray backboneText(const QByteArray& backboneList, const QByteArray& yfullJson)
{
    const std::vector<ListedBranch> branches = readList(backboneList);
    std::set<std::string> wanted;
    for (const ListedBranch& branch : branches)
        wanted.insert(branch.name);
    const std::map<std::string, std::string> snps = snpsByName(yfullJson, wanted);

    QByteArray text;
    for (const ListedBranch& branch : branches) {
        const auto node = snps.find(branch.name);
        if (node == snps.end())
            throw ConversionError("the YFull tree has no branch " + branch.name);
        const std::vector<std::string> names = splitSnps(node->second);
        std::vector<std::string> chosen;
        std::set<std::string> seen; // upper case
        if (!branch.namedSnp.empty()) {
            const std::string key = upperAscii(branch.namedSnp);
            for (const std::string& name : names)
                if (upperAscii(name) == key) {
                    requireItem(name, "SNP name");
                    chosen.push_back(name);
                    seen.insert(key);
                    break;
                }
            if (chosen.empty())
                throw ConversionError("the YFull branch " + branch.name + " lacks its named SNP " + branch.namedSnp);
        }
        for (const std::string& name : names) {
            if (chosen.size() >= std::size_t(maximumBackboneSnps))
                break;
            const std::string key = upperAscii(name);
            if (seen.count(key))
                continue;
            requireItem(name, "SNP name");
            chosen.push_back(name);
            seen.insert(key);
        }
        if (chosen.empty())
            throw ConversionError("the YFull branch " + branch.name + " has no SNP names");
        text.append(branch.name.c_str()).append('\t').append(QByteArray::number(branch.parent)).append('\t');
        for (std::size_t i = 0; i < chosen.size(); ++i)
            text.append(i > 0 ? " " : "").append(chosen[i].c_str());
        text.append('\n');
    }
    return text;
}

QByteArray yfullJsonFromZip(const std::filesystem::path& archive)
{
    ZipReader zip(archive);
    QByteArray json;
    int jsonFiles = 0;
    while (const auto entry = zip.nextEntry()) {
        if (entry->type != ZipEntry::Type::file || !entry->name.ends_with(".json"))
            continue;
        if (++jsonFiles > 1)
            throw ConversionError("the YFull ZIP holds more than one JSON file");
        char buffer[1 << 16];
        while (const std::size_t count = zip.read(buffer, sizeof buffer))
            json.append(buffer, qsizetype(count));
    }
    if (jsonFiles == 0)
        throw ConversionError("the YFull ZIP holds no JSON file");
    return json;
}

} // namespace sorvid::embed
