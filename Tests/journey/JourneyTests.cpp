// One journey through the real program: the application, built with its automation channel, runs as a
// process of its own on an X server of the test, without network, with its folders in a private home and
// the sample family as its data folder. The test drives it as a user would (the tour, the choice of the
// folder, a kit, compare mode, phasing into the painter, the family report), quits, starts it again and
// looks for what it kept; then it turns the wheel over every combo box of three windows and goes from the
// choice of the folder to a finished comparison with the keyboard alone. No connection to an Internet address may be
// tried, and the data folder's files must keep their checksums.

#include "platform/folders/AppFolders.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <map>

using namespace sorvid;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

/// A guard against a hang, not a measure of speed: a step takes a few seconds at most, more under the
/// sanitizers of CI.
constexpr auto stepTimeout = 90s;
constexpr auto startTimeout = 60s;
constexpr auto pollInterval = 50ms;

/// Whether this system lets a user make a network namespace of their own (`unshare -rn`), where no
/// interface but a loopback that is down exists.
bool canIsolateNetwork()
{
    if (!test::haveTool(QStringLiteral("unshare")))
        return false;
    return test::runTool(QStringLiteral("unshare"), {QStringLiteral("-rn"), QStringLiteral("true")}, 10s).exitCode == 0;
}

/// An X server of the test's own, on a display number the server itself finds free and reports once it
/// takes connections: choosing the number here raced with other servers starting at the same moment.
class XServer {
public:
    bool start()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("Xvfb"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
        if (!m_process.waitForStarted(10000))
            return false;
        QByteArray reported;
        QElapsedTimer clock;
        clock.start();
        while (!reported.contains('\n') && m_process.state() == QProcess::Running && clock.elapsed() < 10000) {
            m_process.waitForReadyRead(int(pollInterval.count()));
            reported += m_process.readAllStandardOutput();
        }
        bool isNumber = false;
        const int display = reported.trimmed().toInt(&isNumber);
        if (!reported.contains('\n') || !isNumber || m_process.state() != QProcess::Running)
            return false;
        m_display = QStringLiteral(":%1").arg(display);
        return true;
    }
    ~XServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished();
        }
    }
    const QString& display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};

struct Launch {
    QProcessEnvironment environment;
    QString socket;
    bool isolated = false;
    fs::path output;
};

/// The application as the user starts it, under strace, which writes every connect and every send that
/// names an address to a trace file; in its own network namespace where the system allows one.
class Application {
public:
    Application(const Launch& launch, const fs::path& trace)
        : m_socket(launch.socket)
    {
        m_process.setProcessEnvironment(launch.environment);
        m_process.setWorkingDirectory(launch.environment.value(QStringLiteral("HOME")));
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList command{QStringLiteral("strace"),
                            QStringLiteral("-f"),
                            QStringLiteral("-qq"),
                            QStringLiteral("-e"),
                            QStringLiteral("trace=connect,sendto,sendmsg,sendmmsg"),
                            QStringLiteral("-e"),
                            QStringLiteral("signal=none"),
                            QStringLiteral("-o"),
                            toQString(trace),
                            QStringLiteral(SORVID_AUTOMATED_PROGRAM)};
        if (launch.isolated)
            command = QStringList{QStringLiteral("unshare"), QStringLiteral("-rn")} + command;
        m_process.start(command.takeFirst(), command);
    }
    ~Application()
    {
        if (m_process.state() != QProcess::NotRunning) {
            if (m_pid > 0)
                ::kill(pid_t(m_pid), SIGKILL);
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    /// Connects to the channel once the program listens.
    bool connect()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < std::chrono::milliseconds(startTimeout).count()) {
            if (m_process.state() == QProcess::NotRunning)
                return false;
            m_channel.connectToServer(m_socket);
            if (m_channel.waitForConnected(200)) {
                // The program's own id: strace lets its tracees run on when it is killed itself.
                m_pid = ask(QStringLiteral("pid")).mid(3).toLongLong();
                return true;
            }
            QThread::msleep(pollInterval.count());
        }
        return false;
    }

    /// One request and its reply, "ok ..." or "fail ...".
    QString ask(const QString& request)
    {
        if (m_channel.state() != QLocalSocket::ConnectedState)
            return QStringLiteral("fail the channel is closed");
        m_channel.write(request.toUtf8() + '\n');
        m_channel.flush();
        while (!m_channel.canReadLine())
            if (m_channel.state() != QLocalSocket::ConnectedState
                || !m_channel.waitForReadyRead(int(std::chrono::milliseconds(stepTimeout).count())))
                return QStringLiteral("fail the channel closed");
        return QString::fromUtf8(m_channel.readLine()).trimmed();
    }

    /// Asks request until its reply satisfies accept or the step's time is up; the last reply.
    QString waitFor(const QString& request, const std::function<bool(const QString&)>& accept)
    {
        QElapsedTimer clock;
        clock.start();
        QString reply = ask(request);
        while (!accept(reply) && clock.elapsed() < std::chrono::milliseconds(stepTimeout).count()
               && m_channel.state() == QLocalSocket::ConnectedState) {
            QThread::msleep(pollInterval.count());
            reply = ask(request);
        }
        return reply;
    }
    /// Moves window to frame ("x y width height") and waits until the window reports that frame.
    bool place(const QString& window, const QString& frame)
    {
        if (ask(QStringLiteral("place ") + window + QLatin1Char(' ') + frame) != QLatin1String("ok"))
            return false;
        const QString wanted = QStringLiteral("ok ") + frame;
        return waitFor(QStringLiteral("frame ") + window, [&](const QString& reply) { return reply == wanted; })
            == wanted;
    }
    /// Chooses path in the open file dialog; "ok" or the last reason it could not.
    QString choose(const fs::path& path)
    {
        return waitFor(QStringLiteral("choose ") + toQString(path),
                       [](const QString& reply) { return reply.startsWith(QLatin1String("ok")); });
    }
    bool waitOk(const QString& request)
    {
        return waitFor(request, [](const QString& reply) { return reply.startsWith(QLatin1String("ok")); })
            .startsWith(QLatin1String("ok"));
    }
    bool waitVisible(const QString& name, bool visible = true)
    {
        const QString wanted = visible ? QStringLiteral("ok 1") : QStringLiteral("ok 0");
        return waitFor(QStringLiteral("visible ") + name, [&](const QString& reply) { return reply == wanted; })
            == wanted;
    }
    bool waitEnabled(const QString& name)
    {
        return waitFor(QStringLiteral("enabled ") + name,
                       [](const QString& reply) { return reply == QLatin1String("ok 1"); })
            == QLatin1String("ok 1");
    }
    /// The text of a widget once it holds part; the last text seen otherwise.
    QString waitText(const QString& name, const QString& part)
    {
        return waitFor(
                   QStringLiteral("text ") + name,
                   [&](const QString& reply) { return reply.startsWith(QLatin1String("ok ")) && reply.contains(part); })
            .mid(3);
    }
    /// The rows of an item view once it has at least minimum of them and (when given) one holding part.
    QStringList waitRows(const QString& name, int minimum, const QString& part = {})
    {
        const auto rowsOf = [](const QString& reply) {
            return reply.startsWith(QLatin1String("ok ")) ? reply.mid(3).split(QChar(0x1e), Qt::SkipEmptyParts)
                                                          : QStringList{};
        };
        const QString reply = waitFor(QStringLiteral("rows ") + name, [&](const QString& text) {
            const QStringList rows = rowsOf(text);
            return rows.size() >= minimum && (part.isEmpty() || rows.join(QLatin1Char('\n')).contains(part));
        });
        return rowsOf(reply);
    }

    /// Waits for the program to end after a quit; its exit code, or -1.
    int finish()
    {
        if (!m_process.waitForFinished(int(std::chrono::milliseconds(stepTimeout).count())))
            return -1;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

private:
    QProcess m_process;
    QLocalSocket m_channel;
    QString m_socket;
    qint64 m_pid = 0;
};

/// Names the step the journey is at; a failed check reports it with what was seen and leaves a picture
/// of the screen in the test's output folder.
class Journey {
public:
    Journey(Application& app, fs::path output, std::string run)
        : m_app(app)
        , m_output(std::move(output))
        , m_run(std::move(run))
    {
    }
    void at(std::string step) { m_step = std::move(step); }
    bool check(bool ok, const std::string& seen)
    {
        if (ok)
            return true;
        std::error_code ec;
        fs::create_directories(m_output, ec);
        const fs::path picture = m_output / (m_run + ".png");
        const QString shot = m_app.ask(QStringLiteral("shot ") + toQString(picture));
        ADD_FAILURE() << m_run << ", step \"" << m_step << "\": " << seen
                      << "\n  screen: " << (shot == QLatin1String("ok") ? picture.string() : shot.toStdString())
                      << "\n  windows: " << m_app.ask(QStringLiteral("windows")).toStdString();
        return false;
    }

private:
    Application& m_app;
    fs::path m_output;
    std::string m_run;
    std::string m_step;
};

#define JOURNEY_CHECK(journey, condition, seen)                                                                        \
    do {                                                                                                               \
        if (!(journey).check((condition), (seen)))                                                                     \
            return;                                                                                                    \
    } while (false)

int rowOf(const QStringList& rows, const QString& part)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].contains(part))
            return int(i);
    return -1;
}

std::string shown(const QStringList& rows)
{
    return rows.join(QStringLiteral(" | ")).left(600).toStdString();
}

/// What the first run leaves for the second to find.
struct Kept {
    QString folderText;
    int fileCount = 0;
    QString mainFrame;
    QString painterFrame;
    QStringList paintedSegments;
};

// The sample family: Jonas is the son of Peter, whose parents Heinrich and Margarete tested too.
const QString child = QStringLiteral("Jonas");
const QString parent = QStringLiteral("Peter");
// Peter's chip file; his genome VCF shares too few markers with his son's chip to phase.
const QString parentChip = QStringLiteral("Peter \u00b7 genome_Peter");
const QStringList grandparents{QStringLiteral("Heinrich"), QStringLiteral("Margarete")};
const QString mainPlace = QStringLiteral("40 30 1180 820");
const QString painterPlace = QStringLiteral("120 80 1320 860");

void firstRun(Application& app, Journey& journey, const fs::path& family, const fs::path& report,
              const fs::path& revealed, Kept& kept)
{
    journey.at("the tour is shown at the first start");
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("window.onboarding/tourNext")), "no tour window");
    // Page by page with the next button: the step indicator reads "1 / N" up to "N / N", and the last
    // page's button ends the tour.
    QStringList steps;
    QString step = app.waitText(QStringLiteral("window.onboarding/tourStep"), QStringLiteral(" / "));
    while (step.contains(QStringLiteral(" / ")) && steps.size() < 20) {
        steps << step;
        JOURNEY_CHECK(journey, app.ask(QStringLiteral("click window.onboarding/tourNext")) == QLatin1String("ok"),
                      "the tour's next button could not be pressed at " + step.toStdString());
        // The next page, or no indicator once the window has closed.
        const QString reply = app.waitFor(QStringLiteral("text window.onboarding/tourStep"),
                                          [&](const QString& text) { return text != QLatin1String("ok ") + step; });
        step = reply.startsWith(QLatin1String("ok ")) ? reply.mid(3) : QString();
    }
    QStringList expected;
    for (int i = 1; i <= steps.size(); ++i)
        expected << QStringLiteral("%1 / %2").arg(i).arg(steps.size());
    JOURNEY_CHECK(journey, steps.size() > 1 && steps == expected, "the tour's pages: " + shown(steps));
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("window.onboarding"), false), "the tour stayed open");

    journey.at("the data folder is chosen");
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("chooseFolder")), "no folder button on an empty list");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("click chooseFolder")) == QLatin1String("ok"), "no click");
    const QString folderChosen = app.choose(family);
    JOURNEY_CHECK(journey, folderChosen.startsWith(QLatin1String("ok")),
                  "the folder chooser: " + folderChosen.toStdString());

    journey.at("the files are listed");
    QStringList files = app.waitRows(QStringLiteral("fileTable"), 10, child);
    JOURNEY_CHECK(journey, rowOf(files, child) >= 0 && rowOf(files, parent) >= 0, shown(files));
    kept.fileCount = int(files.size());
    kept.folderText = app.waitText(QStringLiteral("dataFolder"), QStringLiteral("family"));
    JOURNEY_CHECK(journey, kept.folderText.contains(QStringLiteral("family")), kept.folderText.toStdString());
    JOURNEY_CHECK(journey, app.place(QStringLiteral("window.main"), mainPlace),
                  "the main window did not take its new frame");
    kept.mainFrame = mainPlace;

    journey.at("a kit is selected and its detail shown");
    const int childRow = rowOf(files, child + QStringLiteral("\tatDNA"));
    JOURNEY_CHECK(journey, childRow >= 0, "no autosomal kit of " + child.toStdString() + ": " + shown(files));
    // The columns: person, type, file name, provider, date, time, size.
    const QString childFile = files[childRow].section(QLatin1Char('\t'), 2, 2);
    const auto showsChildFile = [&](const QString& reply) { return reply == QLatin1String("ok ") + childFile; };
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("row fileTable %1").arg(childRow)) == QLatin1String("ok"), "");
    // The title is shortened in the middle; its tool tip holds the whole name.
    JOURNEY_CHECK(journey, showsChildFile(app.waitFor(QStringLiteral("tip window.main/fileName"), showsChildFile)),
                  "the detail does not show " + childFile.toStdString());
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("nextReport")), "no next steps with the report button");

    journey.at("two people are compared");
    JOURNEY_CHECK(journey, app.waitEnabled(QStringLiteral("window.main/compare")), "compare is not offered");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("click window.main/compare")) == QLatin1String("ok"), "");
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("compareBanner")), "no banner asks for file 2");
    files = app.waitRows(QStringLiteral("fileTable"), kept.fileCount);
    const int parentRow = rowOf(files, parent + QStringLiteral("\tatDNA"));
    JOURNEY_CHECK(journey, parentRow >= 0, shown(files));
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("row fileTable %1").arg(parentRow)) == QLatin1String("ok"), "");
    const QString relationship = app.waitText(QStringLiteral("relationship"), QStringLiteral("Parent"));
    JOURNEY_CHECK(journey, relationship.contains(QStringLiteral("Parent")),
                  "the comparison of son and father reads: " + relationship.toStdString());
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("click window.main/compare")) == QLatin1String("ok"), "");
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("compareBanner"), false), "compare mode did not end");

    journey.at("the family report is written");
    files = app.waitRows(QStringLiteral("fileTable"), kept.fileCount);
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("row fileTable %1").arg(childRow)) == QLatin1String("ok"), "");
    JOURNEY_CHECK(journey, showsChildFile(app.waitFor(QStringLiteral("tip window.main/fileName"), showsChildFile)),
                  "the kit of " + child.toStdString() + " is not shown again");
    JOURNEY_CHECK(journey, app.waitEnabled(QStringLiteral("nextReport")), "no report button");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("click nextReport")) == QLatin1String("ok"), "");
    const QString chosen = app.choose(report);
    JOURNEY_CHECK(journey, chosen.startsWith(QLatin1String("ok")), "the save panel: " + chosen.toStdString());
    // A written report is shown in the file manager (the stand-in of xdg-open notes its folder); a
    // failed one in the report alert.
    const auto opened = [&] {
        return fs::exists(revealed) && test::readFile(revealed).contains(report.parent_path().string().c_str());
    };
    QElapsedTimer clock;
    clock.start();
    while (!opened() && app.ask(QStringLiteral("visible reportAlert")) == QLatin1String("ok 0")
           && clock.elapsed() < std::chrono::milliseconds(stepTimeout).count())
        QThread::msleep(pollInterval.count());
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("visible reportAlert")) == QLatin1String("ok 0"),
                  "the report alert: " + app.ask(QStringLiteral("text reportAlert")).toStdString());
    JOURNEY_CHECK(journey, opened(), "the folder of the report was not opened");
    JOURNEY_CHECK(journey, fs::exists(report), "no PDF at " + report.string());
    JOURNEY_CHECK(journey, test::readFile(report).startsWith("%PDF-"), "the report is no PDF");
    if (test::haveTool(QStringLiteral("pdftotext"))) {
        const test::ToolResult text =
            test::runTool(QStringLiteral("pdftotext"), {toQString(report), QStringLiteral("-")}, 30s);
        JOURNEY_CHECK(journey, text.exitCode == 0 && text.out.contains(child.toUtf8()),
                      "the report's text does not name " + child.toStdString());
    }

    journey.at("phasing the son against his father");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("click window.main/phasing")) == QLatin1String("ok"), "");
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("window.phasing/phaseChild")), "no phasing window");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("pick window.phasing/phaseChild ") + child) == QLatin1String("ok"),
                  "no child entry for " + child.toStdString());
    JOURNEY_CHECK(journey,
                  app.ask(QStringLiteral("pick window.phasing/phaseParent ") + parentChip) == QLatin1String("ok"),
                  "no parent entry for " + parent.toStdString());
    for (const QString& grandparent : grandparents)
        JOURNEY_CHECK(journey, app.ask(QStringLiteral("button window.phasing/") + grandparent) == QLatin1String("ok"),
                      "no match box for " + grandparent.toStdString());
    JOURNEY_CHECK(journey, app.waitEnabled(QStringLiteral("window.phasing/phaseStart")), "the run is not offered");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("click window.phasing/phaseStart")) == QLatin1String("ok"), "");
    const QStringList sides = app.waitRows(QStringLiteral("window.phasing/phaseMatches"), int(grandparents.size()));
    JOURNEY_CHECK(journey, sides.size() == grandparents.size(),
                  "the sides table: " + shown(sides)
                      + "; error: " + app.ask(QStringLiteral("text window.phasing/phaseError")).toStdString());

    journey.at("the phased segments go to the painter");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("click window.phasing/phaseToPainter")) == QLatin1String("ok"), "");
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("window.phasing/phaseSaved")), "no outcome of the transfer");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("click window.phasing/phaseClose")) == QLatin1String("ok"), "");
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("window.phasing"), false), "the phasing window stayed");

    journey.at("the painter shows the transferred segments");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("click window.main/painter")) == QLatin1String("ok"), "");
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("window.painter/personPicker")), "no painter window");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("pick window.painter/personPicker ") + child) == QLatin1String("ok"),
                  "the painter does not offer " + child.toStdString());
    kept.paintedSegments = app.waitRows(QStringLiteral("window.painter/segmentTable"), 1);
    JOURNEY_CHECK(journey, !kept.paintedSegments.isEmpty(), "the painter shows no segment of " + child.toStdString());
    JOURNEY_CHECK(journey, app.place(QStringLiteral("window.painter"), painterPlace),
                  "the painter window did not take its new frame");
    kept.painterFrame = painterPlace;

    journey.at("quit");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("click menu.quit")) == QLatin1String("ok"), "");
    JOURNEY_CHECK(journey, app.finish() == 0, "the program did not end well after quit");
}

/// Presses Tab until the widget of that name in the main window has the keyboard focus; false when a round
/// through every control of the window does not reach it.
bool tabTo(Application& app, const QString& name)
{
    constexpr int mostControls = 80;
    constexpr auto focusMoves = 2s; // a Tab moves the focus at once; this only waits for the event loop
    const QString wanted = QStringLiteral("ok window.main/") + name;
    QString focus = app.ask(QStringLiteral("focus"));
    for (int i = 0; i < mostControls && focus != wanted; ++i) {
        if (app.ask(QStringLiteral("key Tab")) != QLatin1String("ok"))
            return false;
        const QString before = focus;
        QElapsedTimer clock;
        clock.start();
        do {
            QThread::msleep(pollInterval.count());
            focus = app.ask(QStringLiteral("focus"));
        } while (focus == before && clock.elapsed() < std::chrono::milliseconds(focusMoves).count());
    }
    return focus == wanted;
}

/// Presses keys count times on the focused widget.
bool press(Application& app, const QString& keys, int count = 1)
{
    for (int i = 0; i < count; ++i)
        if (app.ask(QStringLiteral("key ") + keys) != QLatin1String("ok"))
            return false;
    return true;
}

/// From the choice of the folder to a finished comparison with the keyboard alone: the toolbar, the file
/// table (the arrows choose, Tab leaves, Enter loads and picks file 2) and compare mode.
void keyboardToAComparison(Application& app, Journey& journey, const fs::path& family, int fileCount)
{
    journey.at("keyboard: the folder is chosen from the toolbar");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("activate window.main")) == QLatin1String("ok"), "");
    JOURNEY_CHECK(journey, tabTo(app, QStringLiteral("open")), "Tab does not reach the open button");
    JOURNEY_CHECK(journey, press(app, QStringLiteral("Space")), "");
    const QString folderChosen = app.choose(family);
    JOURNEY_CHECK(journey, folderChosen.startsWith(QLatin1String("ok")),
                  "the folder chooser: " + folderChosen.toStdString());
    QStringList files = app.waitRows(QStringLiteral("fileTable"), fileCount, child);
    JOURNEY_CHECK(journey, int(files.size()) == fileCount, shown(files));
    // The closed dialog hands the keyboard back to the main window, as a window manager does; this X
    // server runs none.
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("activate window.main")) == QLatin1String("ok"), "");

    journey.at("keyboard: the arrows choose the son's kit, Tab leaves the table and Enter loads the kit");
    const int childRow = rowOf(files, child + QStringLiteral("\tatDNA"));
    const int parentRow = rowOf(files, parent + QStringLiteral("\tatDNA"));
    JOURNEY_CHECK(journey, childRow >= 0 && parentRow >= 0, shown(files));
    const QString childFile = files[childRow].section(QLatin1Char('\t'), 2, 2);
    const auto showsChildFile = [&](const QString& reply) { return reply == QLatin1String("ok ") + childFile; };
    JOURNEY_CHECK(journey, tabTo(app, QStringLiteral("fileTable")), "Tab does not reach the file table");
    JOURNEY_CHECK(journey, press(app, QStringLiteral("Ctrl+Home")) && press(app, QStringLiteral("Down"), childRow), "");
    JOURNEY_CHECK(journey, showsChildFile(app.waitFor(QStringLiteral("tip window.main/fileName"), showsChildFile)),
                  "the arrows did not reach " + childFile.toStdString());
    JOURNEY_CHECK(journey, press(app, QStringLiteral("Tab")), "");
    const QString left = app.waitFor(QStringLiteral("focus"), [](const QString& reply) {
        return reply != QLatin1String("ok window.main/fileTable");
    });
    JOURNEY_CHECK(journey, left != QLatin1String("ok window.main/fileTable"), "Tab stayed in the file table");
    JOURNEY_CHECK(journey, showsChildFile(app.ask(QStringLiteral("tip window.main/fileName"))),
                  "Tab changed the selected file to "
                      + app.ask(QStringLiteral("tip window.main/fileName")).toStdString());
    JOURNEY_CHECK(journey, press(app, QStringLiteral("Shift+Tab")), "");
    JOURNEY_CHECK(journey,
                  app.waitFor(QStringLiteral("focus"),
                              [](const QString& reply) { return reply == QLatin1String("ok window.main/fileTable"); })
                      == QLatin1String("ok window.main/fileTable"),
                  "Shift+Tab does not go back to the file table");
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("window.main/loadFile")), "no load button for the kit");
    JOURNEY_CHECK(journey, press(app, QStringLiteral("Return")), "");
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("window.main/loadFile"), false),
                  "Enter did not load the kit");
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("nextReport")), "the loaded kit shows no next steps");

    journey.at("keyboard: compare mode, the arrows to the father's kit and Enter compares");
    JOURNEY_CHECK(journey, tabTo(app, QStringLiteral("compare")), "Tab does not reach the compare button");
    JOURNEY_CHECK(journey, press(app, QStringLiteral("Space")), "");
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("compareBanner")), "no banner asks for file 2");
    JOURNEY_CHECK(journey, tabTo(app, QStringLiteral("fileTable")), "Tab does not reach the file table again");
    JOURNEY_CHECK(journey, press(app, QStringLiteral("Ctrl+Home")) && press(app, QStringLiteral("Down"), parentRow),
                  "");
    JOURNEY_CHECK(journey, press(app, QStringLiteral("Return")), "");
    const QString relationship = app.waitText(QStringLiteral("relationship"), QStringLiteral("Parent"));
    JOURNEY_CHECK(journey, relationship.contains(QStringLiteral("Parent")),
                  "the comparison chosen with the keys reads: " + relationship.toStdString());
    JOURNEY_CHECK(journey, tabTo(app, QStringLiteral("compare")), "");
    JOURNEY_CHECK(journey, press(app, QStringLiteral("Space")), "");
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("compareBanner"), false), "compare mode did not end");
}

/// One turn of the wheel over every combo box of the multi-comparison, phasing and settings windows, the
/// pointer resting on the box as a list scrolls under it: no box changes its value.
void wheelOverEveryComboBox(Application& app, Journey& journey)
{
    struct Stop {
        QString window;
        QString opener;
        std::function<bool()> prepare;
    };
    const std::vector<Stop> stops{
        {QStringLiteral("window.multi"), QStringLiteral("window.main/multi"),
         [&] {
             // Four people ticked, each with the build picker of their file.
             for (const QString& person : QStringList{child, parent} + grandparents)
                 if (app.ask(QStringLiteral("button window.multi/") + person) != QLatin1String("ok"))
                     return false;
             return true;
         }},
        {QStringLiteral("window.phasing"), QStringLiteral("window.main/phasing"),
         [&] { return app.ask(QStringLiteral("pick window.phasing/phaseChild ") + child) == QLatin1String("ok"); }},
        {QStringLiteral("window.settings"), QStringLiteral("window.main/settings"), [] { return true; }},
    };
    for (const Stop& stop : stops) {
        journey.at("the wheel over the combo boxes of " + stop.window.toStdString());
        JOURNEY_CHECK(journey, app.ask(QStringLiteral("click ") + stop.opener) == QLatin1String("ok"), "");
        JOURNEY_CHECK(journey, app.waitVisible(stop.window), "the window did not open");
        JOURNEY_CHECK(journey, stop.prepare(), "the window could not be prepared");
        const QString before = app.waitFor(QStringLiteral("combos ") + stop.window,
                                           [](const QString& reply) { return reply.startsWith(QLatin1String("ok")); });
        const int count = int(before.mid(3).split(QChar(0x1e), Qt::SkipEmptyParts).size());
        JOURNEY_CHECK(journey, stop.window == QLatin1String("window.settings") || count > 0,
                      "no combo box to turn the wheel over");
        for (int i = 0; i < count; ++i) {
            JOURNEY_CHECK(journey,
                          app.ask(QStringLiteral("wheel %1 %2").arg(stop.window).arg(i)) == QLatin1String("ok"),
                          "no wheel over box " + std::to_string(i));
            const QString after = app.ask(QStringLiteral("combos ") + stop.window);
            JOURNEY_CHECK(journey, after == before,
                          "box " + std::to_string(i) + " changed: " + before.toStdString() + " -> "
                              + after.toStdString());
        }
        JOURNEY_CHECK(journey, app.ask(QStringLiteral("close ") + stop.window) == QLatin1String("ok"), "");
        JOURNEY_CHECK(journey, app.waitVisible(stop.window, false), "the window stayed open");
    }
}

void secondRun(Application& app, Journey& journey, const fs::path& family, const Kept& kept)
{
    journey.at("the data folder is remembered");
    const QStringList files = app.waitRows(QStringLiteral("fileTable"), kept.fileCount);
    JOURNEY_CHECK(journey, int(files.size()) == kept.fileCount, shown(files));
    JOURNEY_CHECK(journey, app.waitText(QStringLiteral("dataFolder"), kept.folderText) == kept.folderText,
                  "the footer reads " + app.ask(QStringLiteral("text dataFolder")).toStdString());

    journey.at("the tour is not shown again");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("visible window.onboarding")) == QLatin1String("ok 0"), "it is");

    journey.at("the window frames are kept");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("frame window.main")) == QLatin1String("ok ") + kept.mainFrame,
                  "the main window: " + app.ask(QStringLiteral("frame window.main")).toStdString());
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("click window.main/painter")) == QLatin1String("ok"), "");
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("window.painter/personPicker")), "no painter window");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("frame window.painter")) == QLatin1String("ok ") + kept.painterFrame,
                  "the painter window: " + app.ask(QStringLiteral("frame window.painter")).toStdString());

    journey.at("the painter document is still there");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("pick window.painter/personPicker ") + child) == QLatin1String("ok"),
                  "");
    const QStringList segments =
        app.waitRows(QStringLiteral("window.painter/segmentTable"), int(kept.paintedSegments.size()));
    JOURNEY_CHECK(journey, segments == kept.paintedSegments,
                  shown(segments) + " instead of " + shown(kept.paintedSegments));
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("close window.painter")) == QLatin1String("ok"), "");
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("window.painter"), false), "the painter stayed open");

    wheelOverEveryComboBox(app, journey);
    if (::testing::Test::HasFailure())
        return;
    keyboardToAComparison(app, journey, family, kept.fileCount);
    if (::testing::Test::HasFailure())
        return;

    journey.at("quit");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("click menu.quit")) == QLatin1String("ok"), "");
    JOURNEY_CHECK(journey, app.finish() == 0, "the program did not end well after quit");
}

/// The lines of a strace file that show a connection or a send to an Internet address.
QStringList internetCalls(const fs::path& trace)
{
    QFile file(toQString(trace));
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no trace was written)")};
    QStringList calls;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.contains("AF_INET"))
            calls << QString::fromUtf8(line);
    return calls;
}

/// The first program that a journey needs and this machine lacks; none when all are there.
const char* missingTool()
{
    for (const char* tool : {"Xvfb", "strace"})
        if (!test::haveTool(QString::fromLatin1(tool)))
            return tool;
    return nullptr;
}

/// Starts the X server and writes the sample family to family; skips the test where the machine lacks a
/// program the journey needs (a fatal failure in CI), and fails fatally when either step cannot be done.
void prepare(XServer& x, const fs::path& family)
{
    if (const char* tool = missingTool()) {
        if (test::inContinuousIntegration())
            FAIL() << tool << " is missing; ./check installs it.";
        GTEST_SKIP() << tool << " is not installed; the journey through the real program needs it.";
    }
    ASSERT_TRUE(x.start()) << "No X server could be started.";
    const test::ToolResult sample =
        test::runTool(toQString(test::toolsDir() / "sorvid-sample"),
                      {QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--out"), toQString(family)});
    ASSERT_EQ(sample.exitCode, 0) << sample.err.toStdString();
}

/// What a journey starts from: an X server, a private home and the sample family in it.
struct Stage {
    XServer x;
    test::TempDir home;
    fs::path family = home / "family";

    /// Starts the server and writes the family; false when the test is skipped or cannot go on.
    bool ready()
    {
        prepare(x, family);
        return !::testing::Test::IsSkipped() && !::testing::Test::HasFatalFailure();
    }
};

/// How a journey starts the program: with its folders in a private home below home, on display, with the
/// programs of bin first on the path, its pictures of failures going to output, and no way out to the network.
Launch launchIn(const fs::path& home, const QString& display, const fs::path& bin, const fs::path& output)
{
    Launch launch;
    launch.isolated = canIsolateNetwork();
    launch.output = output;
    QProcessEnvironment& environment = launch.environment;
    environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DBUS_SESSION_BUS_ADDRESS", "SORVID_DATA_DIRECTORY", "XDG_CURRENT_DESKTOP",
                                 "DESKTOP_SESSION", "QT_QPA_PLATFORMTHEME", "SESSION_MANAGER", "LC_ALL", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("HOME"), toQString(home / "home"));
    fs::create_directories(home / "home");
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        fs::create_directories(home / variable);
        environment.insert(QString::fromLatin1(variable), toQString(home / variable));
    }
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), toQString(home / "runtime"));
    environment.insert(QStringLiteral("TMPDIR"), toQString(home));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    environment.insert(QStringLiteral("PATH"), toQString(bin) + u':' + environment.value(QStringLiteral("PATH")));
    // Without a network namespace, whatever would go out is sent to a closed port of this machine; the
    // trace shows it either way.
    for (const char* variable : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        environment.insert(QString::fromLatin1(variable), QStringLiteral("http://127.0.0.1:9"));
    environment.remove(QStringLiteral("no_proxy"));
    environment.remove(QStringLiteral("NO_PROXY"));
    launch.socket = toQString(home / "runtime" / "automation");
    environment.insert(QStringLiteral("SORVID_AUTOMATION_SOCKET"), launch.socket);
    return launch;
}

} // namespace

TEST(Journey, FirstStartToRestartKeepsEverythingWithoutNetworkAndLeavesTheDataAlone)
{
    Stage stage;
    if (!stage.ready())
        return;
    const auto before = test::checksums(stage.family);

    // The report is revealed in the file manager through xdg-open; a stand-in records what it was given.
    const fs::path bin = stage.home / "bin";
    const fs::path revealed = stage.home / "revealed.txt";
    test::writeFile(bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + revealed.string() + "'\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);

    Launch launch = launchIn(stage.home.path(), stage.x.display(), bin, fs::path(SORVID_JOURNEY_OUTPUT));
    std::error_code ec;
    fs::remove_all(launch.output, ec);
    const fs::path report = stage.home / "Jonas-family-report.pdf";
    Kept kept;
    {
        Application app(launch, stage.home / "first.trace");
        ASSERT_TRUE(app.connect()) << "The application did not open its automation channel.";
        Journey journey(app, launch.output, "first-start");
        firstRun(app, journey, stage.family, report, revealed, kept);
    }
    if (!HasFailure()) {
        Application app(launch, stage.home / "second.trace");
        ASSERT_TRUE(app.connect()) << "The application did not open its automation channel again.";
        Journey journey(app, launch.output, "restart");
        secondRun(app, journey, stage.family, kept);
    }

    EXPECT_EQ(internetCalls(stage.home / "first.trace"), QStringList{})
        << (launch.isolated ? "(in a network namespace)" : "");
    if (fs::exists(stage.home / "second.trace")) {
        EXPECT_EQ(internetCalls(stage.home / "second.trace"), QStringList{});
    }
    EXPECT_EQ(test::checksums(stage.family), before) << "The data folder changed.";
    std::printf("The journey ran %s.\n", launch.isolated ? "in a network namespace of its own (unshare -rn)"
                                                         : "with every proxy on a closed local port");
}

namespace {

/// The ancestors of the painter documents that a run left below home, by file name.
std::map<std::string, QStringList> storedAncestors(const fs::path& home)
{
    std::map<std::string, QStringList> found;
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
        if (entry.path().parent_path().filename() != "chromosome-maps" || entry.path().extension() != ".json")
            continue;
        const QJsonObject document = QJsonDocument::fromJson(test::readFile(entry.path())).object();
        QStringList names;
        for (const QJsonValue& ancestor : document.value(QStringLiteral("ancestors")).toArray())
            names << ancestor.toObject().value(QStringLiteral("name")).toString();
        found[entry.path().filename().string()] = names;
    }
    return found;
}

void painterRun(Application& app, Journey& journey, const fs::path& segments)
{
    journey.at("the painter opens on a person");
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("window.onboarding/tourNext")), "no tour window");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("close window.onboarding")) == QLatin1String("ok"), "");
    // The painter takes the people of the folder as it is listed when it opens.
    const QStringList files = app.waitRows(QStringLiteral("fileTable"), 1, child);
    JOURNEY_CHECK(journey, files.join(QLatin1Char('\n')).contains(child), "the files: " + shown(files));
    JOURNEY_CHECK(journey, app.waitEnabled(QStringLiteral("window.main/painter")), "no painter button");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("click window.main/painter")) == QLatin1String("ok"), "");
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("window.painter/personPicker")), "no painter window");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("pick window.painter/personPicker ") + child) == QLatin1String("ok"),
                  "the painter does not offer " + child.toStdString());

    journey.at("a segment list is imported");
    JOURNEY_CHECK(journey, app.waitEnabled(QStringLiteral("window.painter/painterImport")), "the map is not read");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("click window.painter/painterImport")) == QLatin1String("ok"), "");
    const QString chosen = app.choose(segments);
    JOURNEY_CHECK(journey, chosen.startsWith(QLatin1String("ok")), "the open panel: " + chosen.toStdString());
    QStringList rows = app.waitRows(QStringLiteral("window.painter/segmentTable"), 3);
    JOURNEY_CHECK(journey, rows.size() == 3, "the table: " + shown(rows));

    journey.at("two ancestors are named");
    for (const char* name : {"Oma", "Opa"}) {
        JOURNEY_CHECK(journey,
                      app.ask(QStringLiteral("type window.painter/ancestorName ") + QString::fromLatin1(name))
                          == QLatin1String("ok"),
                      "");
        JOURNEY_CHECK(journey, app.ask(QStringLiteral("button window.painter/Add")) == QLatin1String("ok"), "");
        JOURNEY_CHECK(journey,
                      app.waitFor(QStringLiteral("text window.painter/ancestorName"),
                                  [](const QString& reply) { return reply == QLatin1String("ok"); })
                          == QLatin1String("ok"),
                      std::string("the name field still holds ") + name);
    }
    JOURNEY_CHECK(journey,
                  app.waitText(QStringLiteral("window.painter/ancestorRow"), QStringLiteral("Oma"))
                      == QLatin1String("Oma"),
                  "the ancestors: " + app.ask(QStringLiteral("text window.painter/ancestorRow")).toStdString());

    journey.at("two segments are assigned to the first");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("row window.painter/segmentTable 0")) == QLatin1String("ok"), "");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("row window.painter/segmentTable 1 ctrl")) == QLatin1String("ok"),
                  "");
    JOURNEY_CHECK(journey, app.waitEnabled(QStringLiteral("window.painter/assign")), "nothing to assign");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("click window.painter/assign")) == QLatin1String("ok"), "");
    const auto assignedTo = [](const QString& name) {
        return [name](const QString& reply) { return reply.count(name) == 2; };
    };
    QString table = app.waitFor(QStringLiteral("rows window.painter/segmentTable"), assignedTo(QStringLiteral("Oma")));
    JOURNEY_CHECK(journey, assignedTo(QStringLiteral("Oma"))(table), "the table: " + table.toStdString());

    journey.at("the first ancestor is removed");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("button window.painter/Remove Oma")) == QLatin1String("ok"), "");
    table = app.waitFor(QStringLiteral("rows window.painter/segmentTable"),
                        [](const QString& reply) { return !reply.contains(QLatin1String("Oma")); });
    JOURNEY_CHECK(journey, !table.contains(QLatin1String("Oma")), "the table: " + table.toStdString());
    JOURNEY_CHECK(journey,
                  app.waitText(QStringLiteral("window.painter/ancestorRow"), QStringLiteral("Opa"))
                      == QLatin1String("Opa"),
                  "the ancestors: " + app.ask(QStringLiteral("text window.painter/ancestorRow")).toStdString());

    journey.at("a chromosome is zoomed with the buttons");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("click window.painter/painterMap")) == QLatin1String("ok"), "");
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("spotZoom")), "no spot panel");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("click spotZoom")) == QLatin1String("ok"), "");
    JOURNEY_CHECK(journey, app.waitVisible(QStringLiteral("window.painter/zoomIn")), "no zoom view");
    for (const auto& [button, factor] : {std::pair{"zoomIn", "2×"}, {"zoomIn", "3×"}, {"zoomOut", "2×"}}) {
        JOURNEY_CHECK(
            journey,
            app.ask(QStringLiteral("click window.painter/") + QString::fromLatin1(button)) == QLatin1String("ok"), "");
        const QString wanted = QString::fromUtf8(factor);
        JOURNEY_CHECK(journey, app.waitText(QStringLiteral("window.painter/zoomFactor"), wanted) == wanted,
                      "the factor reads " + app.ask(QStringLiteral("text window.painter/zoomFactor")).toStdString());
    }

    journey.at("quit");
    JOURNEY_CHECK(journey, app.ask(QStringLiteral("click menu.quit")) == QLatin1String("ok"), "");
    JOURNEY_CHECK(journey, app.finish() == 0, "the program did not end well after quit");
}

} // namespace

TEST(Journey, ThePainterKeepsTwoAncestorsAnAssignmentARemovalAndZoomsWithItsButtons)
{
    Stage stage;
    if (!stage.ready())
        return;
    const fs::path segments = stage.home / "matches.csv";
    test::writeFile(segments, "Match Name,Chromosome,Start Location,End Location,Centimorgans,Matching SNPs\n"
                              "Jane Doe,1,1000000,9000000,12.5,2100\n"
                              "Jane Doe,2,5000000,25000000,20,3100\n"
                              "Hans Müller,X,1000000,3000000,7,900\n");

    Launch launch = launchIn(stage.home.path(), stage.x.display(), stage.home / "bin", fs::path(SORVID_JOURNEY_OUTPUT));
    launch.environment.insert(QStringLiteral("SORVID_DATA_DIRECTORY"), toQString(stage.family));
    {
        Application app(launch, stage.home / "painter.trace");
        ASSERT_TRUE(app.connect()) << "The application did not open its automation channel.";
        Journey journey(app, launch.output, "painter");
        painterRun(app, journey, segments);
    }
    // Every edit was saved before the program ended, the last one too.
    const auto stored = storedAncestors(stage.home.path());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.begin()->second, QStringList{QStringLiteral("Opa")});
}
