#include "MtTexts.h"

#include "EmbedInput.h"
#include "platform/text/Numbers.h"

#include <QXmlStreamReader>

#include <string>
#include <string_view>
#include <vector>

namespace sorvid::embed {

namespace {

std::string_view view(const QByteArray& bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

struct Branch {
    std::string name;
    int parent = -1;
    std::vector<std::string> polys;
};

} // namespace

QByteArray rcrsText(const QByteArray& fasta)
{
    QByteArray bases;
    bases.reserve(rcrsLength);
    bool sawHeader = false;
    for (const QByteArray& line : fasta.split('\n')) {
        if (line.startsWith('>')) {
            if (sawHeader)
                throw ConversionError("the rCRS file holds more than one sequence");
            sawHeader = true;
            continue;
        }
        for (const char c : line) {
            const char upper = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
            if (upper == 'A' || upper == 'C' || upper == 'G' || upper == 'T' || upper == 'N')
                bases.append(upper);
            else if (static_cast<unsigned char>(c) > 32)
                throw ConversionError(std::string("the rCRS holds the character '") + c + "'");
        }
    }
    if (bases.size() != rcrsLength)
        throw ConversionError("the rCRS has " + std::to_string(bases.size()) + " bases, expected "
                              + std::to_string(rcrsLength));
    return bases;
}

QByteArray treeText(const QByteArray& xml)
{
    std::vector<Branch> branches;
    std::vector<int> open; // node indexes of the haplogroup elements not yet closed, innermost last
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && reader.name() == QLatin1String("haplogroup")) {
            Branch branch;
            branch.name = reader.attributes().value(QLatin1String("name")).toString().toStdString();
            requireField(branch.name, "haplogroup name");
            branch.parent = open.empty() ? -1 : open.back();
            if (branch.parent == -1 && !branches.empty())
                throw ConversionError("the tree has a second root, '" + branch.name + "'");
            open.push_back(int(branches.size()));
            branches.push_back(std::move(branch));
        } else if (token == QXmlStreamReader::StartElement && reader.name() == QLatin1String("poly")) {
            if (open.empty())
                throw ConversionError("a polymorphism stands outside any haplogroup");
            const std::string poly = reader.readElementText().trimmed().toStdString();
            requireItem(poly, "polymorphism");
            branches[std::size_t(open.back())].polys.push_back(poly);
        } else if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("haplogroup")) {
            open.pop_back();
        }
    }
    if (reader.hasError())
        throw ConversionError("the tree is not well-formed XML: " + reader.errorString().toStdString());
    if (branches.empty())
        throw ConversionError("the tree holds no haplogroup");

    QByteArray text;
    for (std::size_t i = 0; i < branches.size(); ++i) {
        const Branch& branch = branches[i];
        if (i > 0)
            text.append('\n');
        text.append(branch.name.data(), qsizetype(branch.name.size()));
        text.append('\t').append(QByteArray::number(branch.parent)).append('\t');
        for (std::size_t p = 0; p < branch.polys.size(); ++p) {
            if (p > 0)
                text.append(' ');
            text.append(branch.polys[p].data(), qsizetype(branch.polys[p].size()));
        }
    }
    return text;
}

QByteArray weightText(const QByteArray& table)
{
    QByteArray text;
    int lineNumber = 0;
    for (const QByteArray& rawLine : table.split('\n')) {
        ++lineNumber;
        const std::string_view line = trimAscii(view(rawLine));
        if (line.empty())
            continue;
        const std::size_t firstTab = line.find('\t');
        if (firstTab == std::string_view::npos)
            throw ConversionError("weights line " + std::to_string(lineNumber) + " has one column");
        const std::string_view poly = line.substr(0, firstTab);
        std::string_view weight = line.substr(firstTab + 1);
        weight = weight.substr(0, weight.find('\t'));
        requireItem(poly, "weighted polymorphism");
        const auto value = parseFiniteDouble(weight);
        if (!value || *value <= 0)
            throw ConversionError("weights line " + std::to_string(lineNumber) + " has no positive weight");
        if (!text.isEmpty())
            text.append('\n');
        text.append(poly.data(), qsizetype(poly.size())).append('\t').append(weight.data(), qsizetype(weight.size()));
    }
    if (text.isEmpty())
        throw ConversionError("the weights table is empty");
    return text;
}

} // namespace sorvid::embed
