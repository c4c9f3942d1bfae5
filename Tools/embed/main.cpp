// sorvid-embed: the build's converter of published data into the texts the engines embed.
//   sorvid-embed mt [--rcrs FILE SHA256 --tree FILE SHA256 --weights FILE SHA256] --out SOURCE.cpp
//   sorvid-embed y-backbone --backbone LIST [--yfull ZIP SHA256] --out TEXT
// Without its published inputs a command writes the empty form (no texts, no lines), so that the build
// succeeds and the engine reports that its data is missing. Any other failure is one line on standard
// error and exit status 1, and nothing is written.

#include "EmbedInput.h"
#include "EmbeddedSource.h"
#include "MtTexts.h"
#include "YBackbone.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace sorvid::embed;

namespace {

struct Input {
    std::filesystem::path file;
    std::string sha256;
};

struct Arguments {
    std::string command;
    std::map<std::string, Input> inputs; // by option name without "--"
    std::filesystem::path list;
    std::filesystem::path out;
};

Arguments parse(const std::vector<std::string>& words)
{
    Arguments arguments;
    if (words.empty())
        throw ConversionError("usage: sorvid-embed mt|y-backbone OPTIONS --out FILE");
    arguments.command = words[0];
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& option = words[i];
        const auto value = [&](std::size_t ahead) -> const std::string& {
            if (i + ahead >= words.size())
                throw ConversionError(option + " lacks its value");
            return words[i + ahead];
        };
        if (option == "--out") {
            arguments.out = value(1);
            i += 1;
        } else if (option == "--backbone") {
            arguments.list = value(1);
            i += 1;
        } else if (option == "--rcrs" || option == "--tree" || option == "--weights" || option == "--yfull") {
            arguments.inputs[option.substr(2)] = Input{value(1), value(2)};
            i += 2;
        } else {
            throw ConversionError("unknown option " + option);
        }
    }
    if (arguments.out.empty())
        throw ConversionError("--out is missing");
    return arguments;
}

void convertMt(const Arguments& arguments)
{
    const auto& in = arguments.inputs;
    const std::size_t given = in.count("rcrs") + in.count("tree") + in.count("weights");
    if (given != 0 && given != 3)
        throw ConversionError("mt takes --rcrs, --tree and --weights together or none of them");
    std::vector<EmbeddedText> texts{
        {"rcrsBase64", std::nullopt}, {"treeBase64", std::nullopt}, {"weightsBase64", std::nullopt}};
    if (given == 3) {
        texts[0].text = rcrsText(readVerified(in.at("rcrs").file, in.at("rcrs").sha256));
        texts[1].text = treeText(readVerified(in.at("tree").file, in.at("tree").sha256));
        texts[2].text = weightText(readVerified(in.at("weights").file, in.at("weights").sha256));
    }
    writeOutput(arguments.out, embeddedSource("engine/haplogroups/MtEmbeddedData.h", "sorvid::MtEmbeddedData", texts));
}

void convertBackbone(const Arguments& arguments)
{
    if (arguments.list.empty())
        throw ConversionError("--backbone is missing");
    QByteArray text;
    const auto yfull = arguments.inputs.find("yfull");
    if (yfull != arguments.inputs.end()) {
        readVerified(yfull->second.file, yfull->second.sha256);
        QFile listFile(QString::fromStdString(arguments.list.string()));
        if (!listFile.open(QIODevice::ReadOnly))
            throw ConversionError("cannot read '" + arguments.list.string() + "'");
        text = backboneText(listFile.readAll(), yfullJsonFromZip(yfull->second.file));
    }
    writeOutput(arguments.out, text);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<std::string> words(argv + 1, argv + argc);
    try {
        const Arguments arguments = parse(words);
        if (arguments.command == "mt")
            convertMt(arguments);
        else if (arguments.command == "y-backbone")
            convertBackbone(arguments);
        else
            throw ConversionError("unknown command " + arguments.command);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sorvid-embed: %s\n", e.what());
        return 1;
    }
}
