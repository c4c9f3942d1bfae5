#include "Gallery.h"
#include "engine/content/Localization.h"
#include "views/kit/Theme.h"
#include "views/kit/WheelRule.h"

#include <QAccessible>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace sorvid::gallery {

static std::vector<Page>& pages()
{
    static std::vector<Page> list;
    return list;
}

bool registerPage(Page page)
{
    pages().push_back(std::move(page));
    return true;
}

void useOwnSupportFolder()
{
    static QTemporaryDir home;
    static const bool set = [] {
        ::setenv("XDG_DATA_HOME", home.path().toLocal8Bit().constData(), 1);
        // The files unpacked from the sample's archives, too: a scan elsewhere on the machine removes the
        // extraction folders of every data folder but its own, and a page must not read a file that went.
        ::setenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit().constData(), 1);
        return true;
    }();
    (void)set;
}

bool waitFor(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return condition();
}

void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::filesystem::path temporaryFolder(const std::string& name)
{
    static QTemporaryDir root;
    const std::filesystem::path folder = std::filesystem::path(root.path().toStdString()) / name;
    std::filesystem::create_directories(folder);
    return folder;
}

std::optional<std::filesystem::path> firstFile(const Context& context, const std::vector<std::string>& extensions)
{
    if (context.dataFolder.empty() || !std::filesystem::is_directory(context.dataFolder))
        return std::nullopt;
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(context.dataFolder))
        if (entry.is_regular_file()
            && std::find(extensions.begin(), extensions.end(), entry.path().extension().string()) != extensions.end())
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    if (found.empty())
        return std::nullopt;
    return found.front();
}

// Writes the accessible tree below interface, one line per element with its role, name, description and
// value, so that the texts a page shows can be searched for untranslated keys and unfilled placeholders.
// Long lists are cut after a number of children: the first rows show a fault as well as all of them.
static void writeAccessibleTree(QAccessibleInterface* interface, int depth, QString& out)
{
    constexpr int maximumDepth = 40;
    constexpr int maximumChildren = 120;
    if (!interface || !interface->isValid() || depth > maximumDepth)
        return;
    if (interface->state().invisible)
        return;
    QStringList parts;
    for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
        const QString text = interface->text(kind).simplified();
        if (!text.isEmpty() && !parts.contains(text))
            parts << text;
    }
    if (!parts.isEmpty())
        out += QString(depth, QLatin1Char(' ')) + QString::number(int(interface->role()), 16) + QLatin1Char(' ')
             + parts.join(QStringLiteral(" | ")) + QLatin1Char('\n');
    const int count = std::min(interface->childCount(), maximumChildren);
    for (int index = 0; index < count; ++index)
        writeAccessibleTree(interface->child(index), depth + 1, out);
}

static QString accessibleTexts(QWidget* widget)
{
    QString out;
    writeAccessibleTree(QAccessible::queryAccessibleInterface(widget), 0, out);
    return out;
}

} // namespace sorvid::gallery

int main(int argc, char** argv)
{
    using namespace sorvid;
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    kit::installWheelRule(app);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("lang"), QStringLiteral("de, en, fr or nl"), QStringLiteral("code"), QStringLiteral("en")});
    parser.addOption(
        {QStringLiteral("theme"), QStringLiteral("light or dark"), QStringLiteral("theme"), QStringLiteral("light")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("folder of the pictures"), QStringLiteral("dir"),
                      QStringLiteral("gallery")});
    parser.addOption({QStringLiteral("data"), QStringLiteral("the sample family"), QStringLiteral("dir")});
    parser.addOption(
        {QStringLiteral("only"), QStringLiteral("pages whose name contains this"), QStringLiteral("text")});
    parser.process(app);

    const auto language = appLanguageFromRaw(parser.value(QStringLiteral("lang")));
    if (!language) {
        std::fputs("unknown language\n", stderr);
        return 1;
    }
    Localization::shared().setLanguage(*language);
    kit::Theme::current().apply(parser.value(QStringLiteral("theme")) == QLatin1String("dark")
                                    ? kit::Theme::Mode::dark
                                    : kit::Theme::Mode::light);
    const QString out = parser.value(QStringLiteral("out"));
    QDir().mkpath(out);
    gallery::Context context;
    if (parser.isSet(QStringLiteral("data")))
        context.dataFolder = parser.value(QStringLiteral("data")).toStdString();

    int written = 0;
    for (const gallery::Page& page : gallery::pages()) {
        if (parser.isSet(QStringLiteral("only"))
            && !QString::fromLatin1(page.name).contains(parser.value(QStringLiteral("only"))))
            continue;
        QWidget* widget = page.build(context);
        widget->resize(page.size);
        widget->show();
        // Let background work of the page arrive and layouts settle before the picture is taken.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 400) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        const QString file = QStringLiteral("%1/%2-%3-%4.png")
                                 .arg(out, QString::fromLatin1(page.name), parser.value(QStringLiteral("lang")),
                                      parser.value(QStringLiteral("theme")));
        if (!widget->grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", file.toUtf8().constData());
            return 1;
        }
        const QString textFile = file.chopped(4) + QStringLiteral(".txt");
        gallery::writeText(textFile.toStdString(), gallery::accessibleTexts(widget).toStdString());
        std::printf("%s\n", file.toUtf8().constData());
        ++written;
        widget->close();
        delete widget;
    }
    return written > 0 ? 0 : 1;
}
