#include "Probe.h"
#include "engine/content/Localization.h"
#include "platform/tasks/Error.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace sorvid::probe {

namespace {

struct Entry {
    const char* usage;
    Command command;
};

std::map<std::string, Entry>& commands()
{
    static std::map<std::string, Entry> table;
    return table;
}

void printUsage()
{
    std::fputs("usage: sorvid-probe COMMAND ARGUMENTS\n", stderr);
    for (const auto& [name, entry] : commands())
        std::fprintf(stderr, "  %s %s\n", name.c_str(), entry.usage);
}

} // namespace

bool registerCommand(const char* name, const char* usage, Command command)
{
    commands()[name] = {usage, std::move(command)};
    return true;
}

} // namespace sorvid::probe

int main(int argc, char** argv)
{
    using namespace sorvid;
    // Laying out a printed report needs fonts, hence a GUI application; it draws on no screen.
    const bool printsReport = argc > 1 && std::string(argv[1]) == "report";
    if (printsReport && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app =
        printsReport ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QStringList arguments = app->arguments().mid(1);
    if (arguments.isEmpty()) {
        probe::printUsage();
        return 1;
    }
    const std::string name = arguments.takeFirst().toStdString();
    auto it = probe::commands().find(name);
    if (it == probe::commands().end()) {
        probe::printUsage();
        return 1;
    }
    Localization::shared(); // created on the main thread before any work asks for a text
    try {
        const QJsonValue result = it->second.command(arguments);
        QByteArray out;
        if (result.isObject())
            out = QJsonDocument(result.toObject()).toJson(QJsonDocument::Indented);
        else if (result.isArray())
            out = QJsonDocument(result.toArray()).toJson(QJsonDocument::Indented);
        else
            out = QJsonDocument(QJsonArray{result}).toJson(QJsonDocument::Compact).mid(1).chopped(1) + '\n';
        std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout);
        return 0;
    } catch (const probe::UsageError& e) {
        std::fprintf(stderr, "usage: sorvid-probe %s %s\n%s\n", name.c_str(), it->second.usage,
                     e.message.toUtf8().constData());
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.description().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
