#include "views/shell/DetailPane.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "views/content/FileGuideView.h"
#include "views/content/NextStepsCard.h"
#include "views/kit/Cards.h"
#include "views/kit/Controls.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/kit/Windows.h"
#include "views/shell/FileTableModel.h"

#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace sorvid {

using namespace kit;

namespace {

QLabel* symbolLabel(const QString& symbol, const QColor& color, int size)
{
    auto* label = new QLabel;
    label->setPixmap(iconPixmap(symbol, color, size, label->devicePixelRatioF()));
    label->setAccessibleName(QString());
    return label;
}

/// The provenance line: provider, product, kit number and reference build, those present.
QString provenanceLine(const DNAFileSummary& file)
{
    QStringList parts;
    if (const QString hint = FileTable::providerHint(file); !hint.isEmpty())
        parts << hint;
    if (file.provenance.referenceBuild)
        parts << *file.provenance.referenceBuild;
    return parts.join(QStringLiteral(" \u00b7 "));
}

} // namespace

DetailPane::DetailPane(DNAFileAnalyzer& analyzer, QWidget* parent)
    : QWidget(parent)
    , m_analyzer(analyzer)
    , m_scroll(new QScrollArea)
{
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    connect(&analyzer, &DNAFileAnalyzer::selectionChanged, this, &DetailPane::rebuild);
    connect(&analyzer, &DNAFileAnalyzer::overviewChanged, this, &DetailPane::rebuild);
    connect(&analyzer, &DNAFileAnalyzer::loadedContentChanged, this, &DetailPane::rebuildLoadSection);
    connect(&analyzer, &DNAFileAnalyzer::errorMessageChanged, this, &DetailPane::rebuildLoadSection);
    connect(&analyzer, &DNAFileAnalyzer::fileLoadingChanged, this, [this] {
        const bool loading = m_analyzer.isLoadingSelectedFile();
        if (loading && m_loadState == LoadState::loading)
            updateProgress();
        else
            rebuildLoadSection();
    });
    onLanguageChanged(this, [this] { rebuild(); });
}

void DetailPane::rebuild()
{
    m_loadSlot = nullptr;
    m_progress = nullptr;
    m_percent = nullptr;
    const auto& selected = m_analyzer.selected();
    QWidget* content = nullptr;
    if (!selected) {
        m_loadState = LoadState::none;
        content = prompt();
    } else {
        auto* slot = new QWidget;
        m_loadSlot = new QVBoxLayout(slot);
        m_loadSlot->setContentsMargins(0, 0, 0, 0);
        content = column({header(*selected), slot, new FileGuideView(*selected),
                          new NextStepsCard(*selected, m_analyzer), stretch()},
                         16, margins(24));
        rebuildLoadSection();
    }
    content->setObjectName(QStringLiteral("detailContent"));
    delete m_scroll->takeWidget();
    m_scroll->setWidget(content);
}

QWidget* DetailPane::prompt()
{
    auto* help = button(t("help.title"), QStringLiteral("book.closed"));
    connect(help, &QPushButton::clicked, this, [] { Windows::shared().help(); });
    auto* subtitle = (new Label(t("app.subtitle"), TextStyle::title3))->wrap();
    auto* hint = (new Label(t("selectPrompt")))->secondary()->wrap();
    hint->setAlignment(Qt::AlignCenter);
    subtitle->setAlignment(Qt::AlignCenter);
    return column({stretch(),
                   aligned(symbolLabel(QStringLiteral("point.3.connected.trianglepath.dotted"),
                                       Theme::current().secondaryText(), 48),
                           Qt::AlignHCenter),
                   hint, subtitle, aligned(help, Qt::AlignHCenter), stretch()},
                  12, margins(24));
}

QWidget* DetailPane::header(const DNAFileSummary& file)
{
    auto* name = (new Label(file.name, TextStyle::largeTitle))->bold()->selectable()->wrap();
    name->setObjectName(QStringLiteral("fileName"));
    name->setAccessibleName(file.name);
    setPlainToolTip(name, FileTable::fileHint(file));
    auto* detail = (new Label(file.detail, TextStyle::title3))->wrap();
    const QString extension = QString::fromStdString(file.url.extension().string()).mid(1).toUpper();
    auto* badges =
        row({new TagChip(extension, Tint::secondary), new TagChip(FileTable::kindText(file), Tint::blue)}, 8);
    QStringList facts{t("person") + QStringLiteral(": ") + FileTable::personText(file),
                      t("size") + QStringLiteral(": ") + FileTable::sizeText(file.size)};
    auto* factsLabel = (new Label(facts.join(QStringLiteral("   ")), TextStyle::callout))->secondary()->wrap();
    factsLabel->setObjectName(QStringLiteral("fileFacts"));
    const QString origin = provenanceLine(file);
    auto* originLabel =
        (new Label(t("provenance") + QStringLiteral(": ") + (origin.isEmpty() ? QStringLiteral("\u2014") : origin),
                   TextStyle::callout))
            ->secondary()
            ->wrap();
    originLabel->setObjectName(QStringLiteral("fileProvenance"));
    auto* titles = column({name, detail}, 6);
    return column({row({grow(titles), aligned(badges, Qt::AlignTop)}, 12), factsLabel, originLabel}, 8);
}

void DetailPane::rebuildLoadSection()
{
    if (!m_loadSlot || !m_analyzer.selected())
        return;
    m_progress = nullptr;
    m_percent = nullptr;
    clearLayout(m_loadSlot);
    m_loadSlot->addWidget(loadSection(*m_analyzer.selected()));
}

QWidget* DetailPane::loadSection(const DNAFileSummary& file)
{
    if (m_analyzer.isLoadingSelectedFile()) {
        m_loadState = LoadState::loading;
        m_percent = (new Label({}, TextStyle::title3))->bold()->monospaced();
        m_progress = new QProgressBar;
        m_progress->setRange(0, 1000);
        m_progress->setTextVisible(false);
        m_progress->setAccessibleName(t("loadingFile"));
        auto* cancel = button(t("cancel"), QStringLiteral("xmark.circle.fill"));
        cancel->setObjectName(QStringLiteral("cancelLoad"));
        connect(cancel, &QPushButton::clicked, this, [this] { m_analyzer.cancelLoading(); });
        updateProgress();
        auto* card = new CardBox(t("loadingFile"), QStringLiteral("hourglass"), Tint::blue,
                                 column({row({grow(m_progress), m_percent}, 12), row({stretch(), cancel})}, 14));
        return card;
    }
    if (const auto& error = m_analyzer.errorMessage()) {
        m_loadState = LoadState::failed;
        auto* message = (new Label(t(error->toStdString()), TextStyle::headline))->tinted(Tint::orange)->wrap();
        message->setObjectName(QStringLiteral("loadError"));
        auto* retry = button(t("retry"), QStringLiteral("arrow.clockwise"));
        retry->setObjectName(QStringLiteral("retryLoad"));
        connect(retry, &QPushButton::clicked, this, [this, file] { m_analyzer.loadFile(file); });
        return new CardBox(t("loadFile"), QStringLiteral("exclamationmark.triangle.fill"), Tint::orange,
                           column({message, aligned(retry, Qt::AlignLeft)}, 10));
    }
    if (const auto& content = m_analyzer.loadedContent()) {
        m_loadState = LoadState::loaded;
        const DatasetSummary& summary = content->summary();
        auto* records = new StatTile(t("records"),
                                     groupedNumber(summary.totalRecords, rawValue(Localization::shared().language())));
        records->setObjectName(QStringLiteral("loadedRecords"));
        auto* format = new StatTile(t("format"), summary.formatName);
        return new CardBox(t("summary"), QStringLiteral("checkmark.circle.fill"), Tint::green,
                           row({grow(records), grow(format)}, 10));
    }
    m_loadState = LoadState::prompt;
    auto* load = button(t("loadFile"), QStringLiteral("arrow.down.circle.fill"), ButtonKind::prominent);
    load->setObjectName(QStringLiteral("loadFile"));
    connect(load, &QPushButton::clicked, this, [this, file] { m_analyzer.loadFile(file); });
    auto* size = (new Label(FileTable::sizeText(file.size), TextStyle::title3))->bold()->monospaced();
    auto* hint = (new Label(t("loadHint")))->wrap();
    return new CardBox(t("loadFile"), QStringLiteral("arrow.down.doc.fill"), Tint::blue,
                       column({hint, row({load, size, stretch()}, 16)}, 16));
}

void DetailPane::updateProgress()
{
    if (!m_progress || !m_percent)
        return;
    const double fraction = std::clamp(m_analyzer.loadingProgress(), 0.0, 1.0);
    m_progress->setValue(int(fraction * 1000));
    m_percent->setText(QString::number(int(std::trunc(fraction * 100))) + QStringLiteral(" %"));
}

} // namespace sorvid
