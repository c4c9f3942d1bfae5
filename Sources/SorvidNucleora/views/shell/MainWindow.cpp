#include "views/shell/MainWindow.h"

#include "engine/content/Localization.h"
#include "engine/interpretation/MedicalAccess.h"
#include "platform/settings/Settings.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/update/UpdateController.h"
#include "views/detail/GenomicDetailView.h"
#include "views/genealogy/FamilyReportRunner.h"
#include "views/kit/Alert.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Buttons.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Table.h"
#include "views/kit/Text.h"
#include "views/kit/Windows.h"
#include "views/shell/Branding.h"
#include "views/shell/DetailPane.h"
#include "views/shell/FileListPane.h"
#include "views/shell/ImportDialog.h"
#include "views/shell/ImportSorting.h"
#include "views/shell/LanguageSelector.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace sorvid {

using namespace kit;

namespace {

constexpr QSize minimumWindow{1080, 640};
constexpr int sidebarMinimum = 520, sidebarIdeal = 680;
/// The settings key of the file list's share of the window's width, as the user last dragged it.
const QString fileListShareKey = QStringLiteral("sorvid_file_list_share");
/// The detail column never narrows below this: the file list gives up its width first, so the cards and
/// tables of a detail or comparison keep their columns in a window at its smallest.
constexpr int detailMinimum = 510;
static_assert(sidebarMinimum + detailMinimum + 12 <= minimumWindow.width());

/// The file list beside the detail, the list keeping its share of the width whatever the window's width:
/// a wider window widens both, so long file names get room too. Dragging the handle sets the share, and
/// the share is remembered for the next start.
class SharedSplit : public QSplitter {
public:
    SharedSplit()
        : QSplitter(Qt::Horizontal)
    {
        const double stored = Settings::shared().value(fileListShareKey).toDouble();
        m_share = stored > 0 && stored < 1 ? stored : double(sidebarIdeal) / 1280.0;
        connect(this, &QSplitter::splitterMoved, this, [this] {
            const QList<int> widths = sizes();
            if (widths.size() != 2 || widths[0] + widths[1] <= 0)
                return;
            m_share = double(widths[0]) / double(widths[0] + widths[1]);
            Settings::shared().setValue(fileListShareKey, m_share);
        });
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QSplitter::resizeEvent(event);
        if (count() != 2)
            return;
        const int room = width() - handleWidth();
        const int list = std::clamp(int(std::lround(m_share * room)), widget(0)->minimumWidth(),
                                    std::max(widget(0)->minimumWidth(), room - widget(1)->minimumWidth()));
        setSizes({list, room - list});
    }

private:
    double m_share;
};

/// The dashed frame and the hint card over the whole window while a drag is over it; clicks pass through.
/// It keeps to the window's size, also when the window is resized during the drag.
class DropHighlight : public QWidget {
public:
    explicit DropHighlight(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("dropHighlight"));
        parent->installEventFilter(this);
        hide();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = Theme::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(theme.accent(), 3, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setDashPattern({8.0 / 3, 6.0 / 3});
        p.setPen(pen);
        p.drawRoundedRect(QRectF(rect()).adjusted(6, 6, -6, -6), 14, 14);

        const QString text = t("drop.hint");
        QFont font = theme.font(TextStyle::title2);
        font.setBold(true);
        const QFontMetrics metrics(font);
        const int symbol = metrics.height();
        const QSize inner(symbol + 10 + metrics.horizontalAdvance(text), metrics.height());
        QRect card(QPoint(), inner + QSize(40, 40));
        card.moveCenter(rect().center());
        QColor fill = theme.window();
        fill.setAlpha(255);
        p.setPen(QPen(theme.separator(), 1));
        p.setBrush(fill);
        p.drawRoundedRect(card, 12, 12);
        const QRect content = card.adjusted(20, 20, -20, -20);
        p.drawPixmap(QRect(content.topLeft(), QSize(symbol, symbol)),
                     iconPixmap(QStringLiteral("tray.and.arrow.down.fill"), theme.text(), symbol, devicePixelRatioF()));
        p.setFont(font);
        p.setPen(theme.text());
        p.drawText(content.adjusted(symbol + 10, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    }
};

bool carriesLocalFiles(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return false;
    const QList<QUrl> urls = mime->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

} // namespace

MainWindow::MainWindow(DNAFileAnalyzer& analyzer, QWidget* parent)
    : MainWindow(analyzer, UpdateController::shared(), parent)
{
}

MainWindow::MainWindow(DNAFileAnalyzer& analyzer, UpdateController& updates, QWidget* parent)
    : QMainWindow(parent)
    , m_analyzer(analyzer)
    , m_updates(updates)
    , m_fileList(new FileListPane(analyzer))
    , m_detail(new DetailPane(analyzer))
    , m_split(new SharedSplit)
    , m_dropHighlight(nullptr)
    , m_chooser([this](QWidget* owner) { return chooseFolderOrFiles(owner, m_analyzer.dataDirectory()); })
{
    setObjectName(QStringLiteral("window.main"));
    // The application's name is a name, not a text to translate.
    setWindowTitle(QStringLiteral("Sorvid Nucleora"));
    setWindowIcon(SorvidBranding::logo());
    setMinimumSize(minimumWindow);
    setAcceptDrops(true);

    m_fileList->setMinimumWidth(sidebarMinimum);
    m_split->addWidget(m_fileList);
    m_detail->setMinimumWidth(detailMinimum);
    m_split->addWidget(m_detail);
    m_split->setChildrenCollapsible(false);
    setCentralWidget(m_split);
    m_dropHighlight = new DropHighlight(this);

    connect(m_fileList, &FileListPane::chooseFolderRequested, this, &MainWindow::chooseFolder);
    // Enter on a file does what the detail's load button does, for a file whose detail offers one; a
    // file whose detail is shown already stays as it is.
    connect(m_fileList->table(), &QAbstractItemView::activated, this, [this] {
        GenomicDetailView* detail = m_detail->detailView();
        if (!detail || detail->loadSlot() != GenomicDetailView::LoadSlot::prompt || !detail->loadSection())
            return;
        if (auto* load = detail->loadSection()->findChild<QPushButton*>(QStringLiteral("loadFile"));
            load && load->isEnabled())
            load->click();
    });
    m_report = new FamilyReportRunner(analyzer, this);
    connect(&m_updates, &UpdateController::showSheetChanged, this, [](bool show) {
        if (show)
            Windows::shared().updates();
    });
    buildToolbar();
    buildMenus();
    resize(1280, 800);
    const QByteArray frame = Settings::shared().value(frameKey(QStringLiteral("main"))).toByteArray();
    if (!frame.isEmpty())
        restoreGeometry(frame);
    fitToScreens(this);
}

QAction* MainWindow::makeAction(const QString& name, const std::string& key, const QString& symbol,
                                std::function<void()> run)
{
    auto* action = new QAction(this);
    action->setObjectName(name);
    if (!symbol.isEmpty())
        action->setIcon(icon(symbol));
    onLanguageChanged(action, [action, key] {
        action->setText(literalButtonText(t(key)));
        action->setIconText(literalButtonText(t(key)));
        action->setToolTip(plainToolTipText(t(key)));
    });
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    connect(&Theme::current(), &Theme::changed, action, [action, symbol] {
        if (!symbol.isEmpty())
            action->setIcon(icon(symbol));
    });
    return action;
}

QAction* MainWindow::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

void MainWindow::buildToolbar()
{
    auto* bar = addToolBar(QStringLiteral("main"));
    m_toolbar = bar;
    bar->setObjectName(QStringLiteral("mainToolbar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(20, 20));
    onLanguageChanged(bar, [bar] { bar->setWindowTitle(t("files")); });

    auto* about =
        makeAction(QStringLiteral("about"), "about", QStringLiteral("info.circle"), [] { Windows::shared().about(); });
    auto* updates = makeAction(QStringLiteral("updates"), "checkUpdates", QStringLiteral("arrow.down.circle"),
                               [this] { checkForUpdates(); });
    auto* open =
        makeAction(QStringLiteral("open"), "open", QStringLiteral("folder.badge.plus"), [this] { chooseFolder(); });
    auto* refresh = makeAction(QStringLiteral("refresh"), "refresh", QStringLiteral("arrow.clockwise"),
                               [this] { this->refresh(); });
    auto* referenceData = makeAction(QStringLiteral("refdata"), "refdata.title", QStringLiteral("books.vertical"),
                                     [] { Windows::shared().referenceData(); });
    auto* multi = makeAction(QStringLiteral("multi"), "multi.title", QStringLiteral("person.3"),
                             [this] { Windows::shared().multiComparison(m_analyzer); });
    auto* phasing = makeAction(QStringLiteral("phasing"), "phase.title", QStringLiteral("arrow.triangle.branch"),
                               [this] { Windows::shared().phasing(m_analyzer); });
    auto* painter = makeAction(QStringLiteral("painter"), "painter.title", QStringLiteral("paintbrush.pointed"),
                               [this] { Windows::shared().chromosomeMap(m_analyzer); });
    auto* help = makeAction(QStringLiteral("help"), "help.title", QStringLiteral("questionmark.circle"),
                            [] { Windows::shared().help(); });
    auto* persons = makeAction(QStringLiteral("persons"), "person.title", QStringLiteral("person.text.rectangle"),
                               [this] { Windows::shared().persons(m_analyzer); });
    m_compare = new QAction(this);
    m_compare->setObjectName(QStringLiteral("compare"));
    connect(m_compare, &QAction::triggered, this, &MainWindow::toggleComparison);
    connect(&m_analyzer, &DNAFileAnalyzer::compareChanged, this, &MainWindow::updateCompareAction);
    connect(&m_analyzer, &DNAFileAnalyzer::selectionChanged, this, &MainWindow::updateCompareAction);
    connect(&Theme::current(), &Theme::changed, this, &MainWindow::updateCompareAction);
    onLanguageChanged(m_compare, [this] { updateCompareAction(); });
    auto* search = makeAction(QStringLiteral("search"), "search.title", QStringLiteral("magnifyingglass"),
                              [this] { Windows::shared().search(m_analyzer); });
    auto* privacy = makeAction(QStringLiteral("privacy"), "privacy.title", QStringLiteral("hand.raised"),
                               [this] { Windows::shared().privacy(m_analyzer); });
    // Offered only behind the medical gate; the launcher asks the gate again at the click.
    auto* medical = makeAction(QStringLiteral("medical"), "med.title", QStringLiteral("cross.case"),
                               [this] { Windows::shared().medical(m_analyzer); });
    const auto showMedical = [this, medical] {
        medical->setVisible(MedicalAccess::isEnabled());
        fitToolbar();
    };
    showMedical();
    connect(&Settings::shared(), &Settings::changed, medical, [showMedical](const QString& key) {
        if (key == MedicalAccess::enabledKey || key == MedicalAccess::disclaimerAcceptedKey)
            showMedical();
    });
    auto* settings = makeAction(QStringLiteral("settings"), "settings.title", QStringLiteral("gearshape"),
                                [this] { Windows::shared().settings(m_analyzer); });
    // Help texts of their own where the label alone does not say enough.
    onLanguageChanged(open, [open] { open->setToolTip(plainToolTipText(t("open.help"))); });
    onLanguageChanged(refresh, [refresh] { refresh->setToolTip(plainToolTipText(t("refresh.help"))); });
    onLanguageChanged(settings, [settings] {
        settings->setToolTip(
            plainToolTipText(withShortcut(t("settings.title"), QKeySequence(Qt::CTRL | Qt::Key_Comma))));
    });

    bar->addAction(about);
    bar->addAction(updates);
    bar->addSeparator();
    bar->addAction(open);
    bar->addAction(refresh);
    bar->addSeparator();
    bar->addAction(m_compare);
    bar->addAction(multi);
    bar->addAction(search);
    bar->addSeparator();
    bar->addAction(persons);
    bar->addAction(painter);
    bar->addAction(phasing);
    bar->addSeparator();
    bar->addAction(referenceData);
    bar->addAction(privacy);
    bar->addAction(medical);
    bar->addAction(help);
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    bar->addAction(settings);
    auto* language = new LanguageSelector;
    language->setObjectName(QStringLiteral("languageSelector"));
    bar->addWidget(language);
    // Toolbar buttons take no focus by default; here they are the way to the folder actions, so the
    // Tab key reaches them. Only the buttons: the spacer and the flags' row would be stops that show nothing
    // (the flags take the focus themselves).
    for (QAction* action : bar->actions())
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            button->setFocusPolicy(Qt::TabFocus);
    bar->installEventFilter(this);
    // The labels change width with the language; they are set before this runs.
    onLanguageChanged(bar, [this] { QMetaObject::invokeMethod(this, &MainWindow::fitToolbar, Qt::QueuedConnection); });
    fitToolbar();
}

void MainWindow::fitToolbar()
{
    // Every button stays in the bar, none behind an overflow menu: the titles go when they do not all
    // fit, and the symbols with their tooltips remain.
    if (!m_toolbar)
        return;
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const int needed = m_toolbar->sizeHint().width();
    if (needed > m_toolbar->width())
        m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_toolbar && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->size().width() != resize->oldSize().width())
            fitToolbar();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::buildMenus()
{
    // The application menu holds About, the check for updates right below it and Settings, the help menu
    // Help; their shortcuts are Ctrl+Alt+U, Ctrl+, and Ctrl+? (F1 too, as Linux desktops expect).
    auto* appMenu = menuBar()->addMenu(QStringLiteral("Sorvid Nucleora"));
    appMenu->setObjectName(QStringLiteral("applicationMenu"));
    auto* about = makeAction(QStringLiteral("menu.about"), "about", {}, [] { Windows::shared().about(); });
    appMenu->addAction(about);
    auto* updates = makeAction(QStringLiteral("menu.updates"), "checkUpdates", {}, [this] { checkForUpdates(); });
    updates->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U));
    updates->setMenuRole(QAction::ApplicationSpecificRole);
    appMenu->addAction(updates);
    appMenu->addSeparator();
    auto* settings = makeAction(QStringLiteral("menu.settings"), "settings.title", {},
                                [this] { Windows::shared().settings(m_analyzer); });
    onLanguageChanged(
        settings, [settings] { settings->setText(literalButtonText(t("settings.title") + QStringLiteral("\u2026"))); });
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    settings->setMenuRole(QAction::PreferencesRole);
    appMenu->addAction(settings);
    appMenu->addSeparator();
    auto* quit = makeAction(QStringLiteral("menu.quit"), "app.quit", {}, [] { QApplication::quit(); });
    quit->setShortcut(quitKeys());
    quit->setMenuRole(QAction::QuitRole);
    appMenu->addAction(quit);

    auto* helpMenu = menuBar()->addMenu(QString());
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    onLanguageChanged(helpMenu, [helpMenu] { helpMenu->setTitle(literalButtonText(t("help.title"))); });
    auto* help = makeAction(QStringLiteral("menu.help"), "help.title", {}, [] { Windows::shared().help(); });
    help->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Question), QKeySequence(QKeySequence::HelpContents)});
    helpMenu->addAction(help);
}

void MainWindow::checkForUpdates()
{
    // The window opens whether or not a check could start: one may already run, or an update be prepared.
    m_updates.check(false);
    Windows::shared().updates();
}

void MainWindow::chooseFolder()
{
    handOn(m_analyzer, sortImport(m_chooser(this)));
}

void MainWindow::refresh()
{
    if (const auto& folder = m_analyzer.dataDirectory())
        m_analyzer.load(*folder);
    else
        m_analyzer.loadDefaultData();
}

void MainWindow::updateCompareAction()
{
    const bool on = m_analyzer.isCompareMode();
    const QString text = t(on ? "compare.end" : "compare.start");
    m_compare->setText(literalButtonText(text));
    m_compare->setIconText(literalButtonText(text));
    m_compare->setToolTip(plainToolTipText(t(on ? "compare.end" : "compare.start.help")));
    m_compare->setIcon(icon(on ? QStringLiteral("xmark.circle") : QStringLiteral("person.line.dotted.person")));
    m_compare->setEnabled(on || m_analyzer.selected().has_value());
}

void MainWindow::toggleComparison()
{
    if (m_analyzer.isCompareMode()) {
        m_analyzer.endComparison();
        return;
    }
    const auto& selected = m_analyzer.selected();
    if (!selected)
        return;
    if (m_analyzer.startComparison(*selected))
        return;
    if (m_notComparable)
        return;
    QMessageBox* alert = kit::alert(
        this, QMessageBox::Information, [] { return t("compare.notComparable.title"); },
        [] { return t("compare.notComparable"); }, QStringLiteral("notComparableAlert"));
    alert->setDefaultButton(kit::addButton(alert, "ok", QMessageBox::RejectRole));
    m_notComparable = alert;
    alert->open();
}

QWidget* MainWindow::notComparableAlert() const
{
    return m_notComparable;
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_appeared)
        return;
    m_appeared = true;
    m_analyzer.loadDefaultData();
    if (!Settings::shared().value(QStringLiteral("sorvid_onboarding_done"), false).toBool())
        Windows::shared().onboarding();
    // The controller may have asked for its window before this one was shown (the status of an install).
    if (m_updates.showSheet())
        Windows::shared().updates();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    Settings::shared().setValue(frameKey(QStringLiteral("main")), saveGeometry());
    QMainWindow::closeEvent(event);
}

bool MainWindow::isDropHighlighted() const
{
    return m_dropHighlight->isVisible();
}

void MainWindow::setDropHighlight(bool on)
{
    if (on) {
        m_dropHighlight->setGeometry(rect());
        m_dropHighlight->raise();
    }
    m_dropHighlight->setVisible(on);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!carriesLocalFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDropHighlight(true);
}

void MainWindow::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropHighlight(false);
    QMainWindow::dragLeaveEvent(event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    setDropHighlight(false);
    const SortedImport import = sortImport(event->mimeData() ? event->mimeData()->urls() : QList<QUrl>{});
    if (import.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    handOn(m_analyzer, import);
}

} // namespace sorvid
