#include "ClippedText.h"
#include "Gallery.h"
#include "ReadingConventions.h"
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

void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        // The gallery runs no event loop of its own, so what a view gives up with deleteLater would
        // otherwise stay among its widgets, where the application's loop would have removed it.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(5);
    }
}

void settleLayouts(QWidget* window)
{
    // Layouts that answer a resize with another (a grid that drops a column, a label that wraps anew)
    // take a few rounds; a busy machine takes longer for each. Done when no widget moved in a round.
    constexpr int roundTime = 60, mostRounds = 25;
    const auto places = [window] {
        std::vector<QRect> out;
        for (const QWidget* w : window->findChildren<QWidget*>())
            out.push_back(w->isVisible() ? w->geometry() : QRect());
        return out;
    };
    std::vector<QRect> before = places();
    for (int round = 0; round < mostRounds; ++round) {
        settle(roundTime);
        std::vector<QRect> now = places();
        if (now == before && round > 0)
            return;
        before = std::move(now);
    }
}

QSize wholeHeight(QWidget* widget, QSize size)
{
    // A text that wraps takes the height its width needs: a card is shown whole at every width.
    if (widget->hasHeightForWidth())
        size.setHeight(std::max(size.height(), widget->heightForWidth(size.width())));
    return size;
}

std::vector<Shown> shownSizes(QWidget* widget, QSize pageSize, std::optional<QSize> windowMinimum)
{
    const auto whole = [widget](QSize size) { return wholeHeight(widget, size); };
    // A window is drawn at the minimum it sets; a part of a window (a card, a pane, a sheet's content) at
    // the room the detail column has in the smallest main window, or at its own size when that is smaller.
    const QSize laidOut = widget->minimumSize().expandedTo(widget->minimumSizeHint());
    const QSize smallest =
        windowMinimum ? windowMinimum->expandedTo(laidOut) : pageSize.boundedTo(partMinimum).expandedTo(laidOut);
    return {{QStringLiteral("page"), whole(pageSize)},
            {QStringLiteral("minimum"), whole(smallest)},
            {QStringLiteral("large"), whole(largeSize)}};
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
    parser.addOption(
        {QStringLiteral("check"),
         QStringLiteral("write no pictures; list every text that does not fit its widget and, outside English, "
                        "every figure with a decimal point or English day or month, and fail on any")});
    parser.addOption({QStringLiteral("known"),
                      QStringLiteral("with --check: a file of faults that are known and not yet mended"),
                      QStringLiteral("file")});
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

    const bool check = parser.isSet(QStringLiteral("check"));
    std::vector<gallery::KnownFault> known;
    if (parser.isSet(QStringLiteral("known"))) {
        const auto read = gallery::readKnownFaults(parser.value(QStringLiteral("known")));
        if (!read) {
            std::fputs("cannot read the known faults\n", stderr);
            return 1;
        }
        known = *read;
    }
    int written = 0;
    int faults = 0;
    int excused = 0;
    for (const gallery::Page& page : gallery::pages()) {
        if (parser.isSet(QStringLiteral("only"))
            && !QString::fromLatin1(page.name).contains(parser.value(QStringLiteral("only"))))
            continue;
        QWidget* widget = page.build(context);
        // Before the first show no layout has set a minimum: one that is there was set by the window.
        const std::optional<QSize> windowMinimum =
            widget->minimumSize().isNull() ? std::nullopt : std::optional(widget->minimumSize());
        widget->resize(page.size);
        widget->show();
        // Let background work of the page arrive and layouts settle before the picture is taken.
        gallery::settle(400);
        for (const gallery::Shown& shown : gallery::shownSizes(widget, page.size, windowMinimum)) {
            widget->resize(shown.size);
            gallery::settleLayouts(widget);
            // A layout that takes more rows at the new width asks for more height, as a window would give it.
            if (const QSize grown = gallery::wholeHeight(widget, widget->size()).expandedTo(widget->minimumSize());
                grown != widget->size()) {
                widget->resize(grown);
                gallery::settleLayouts(widget);
            }
            const QString sizeName =
                QStringLiteral("%1 %2×%3").arg(shown.name).arg(widget->width()).arg(widget->height());
            if (check) {
                const auto report = [&](const QString& fault) {
                    if (gallery::isKnown(known, QString::fromLatin1(page.name),
                                         QStringLiteral("[%1]: %2").arg(sizeName, fault))) {
                        ++excused;
                        return;
                    }
                    std::printf("%s [%s]: %s\n", page.name, sizeName.toUtf8().constData(), fault.toUtf8().constData());
                    ++faults;
                };
                for (const QString& fault : gallery::clippedTexts(widget))
                    report(fault);
                // What a page says does not change with its size: its figures and dates are read once.
                if (shown.name == QLatin1String("page"))
                    for (const QString& fault : gallery::foreignConventions(widget, rawValue(*language)))
                        report(fault);
                continue;
            }
            const QString suffix = shown.name == QLatin1String("page") ? QString() : QLatin1Char('-') + shown.name;
            const QString file = QStringLiteral("%1/%2%3-%4-%5.png")
                                     .arg(out, QString::fromLatin1(page.name), suffix,
                                          parser.value(QStringLiteral("lang")), parser.value(QStringLiteral("theme")));
            if (!widget->grab().save(file)) {
                std::fprintf(stderr, "cannot write %s\n", file.toUtf8().constData());
                return 1;
            }
            if (suffix.isEmpty()) {
                const QString textFile = file.chopped(4) + QStringLiteral(".txt");
                gallery::writeText(textFile.toStdString(), gallery::accessibleTexts(widget).toStdString());
            }
            std::printf("%s\n", file.toUtf8().constData());
        }
        std::fflush(stdout);
        ++written;
        widget->close();
        delete widget;
    }
    if (check)
        std::printf("%d pages looked at, %d faults, %d more known and not yet mended\n", written, faults, excused);
    if (faults > 0)
        return 2;
    return written > 0 ? 0 : 1;
}
