#include "views/detail/VariantInspector.h"

#include "engine/content/Glossary.h"
#include "engine/content/Localization.h"
#include "engine/foundation/LineReader.h"
#include "engine/foundation/VCFParser.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"
#include "views/detail/DetailPieces.h"
#include "views/detail/VariantTableModel.h"
#include "views/kit/Controls.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>

namespace sorvid {

using namespace kit;

namespace {
constexpr int fieldColumnWidth = 150;
const QString noLine = QStringLiteral("\u2026");

QString text(const std::string& bytes)
{
    return QString::fromStdString(bytes);
}

/// One "key=value" chip with the glossary's explanation of the key as help.
QWidget* keyValueChip(const QString& key, const QString& value)
{
    auto* label = (new Label(key + QLatin1Char('=') + value, TextStyle::callout))->monospaced();
    auto* chip = new RoundedPanel;
    chip->setFill([] { return Theme::current().window(); });
    chip->setStroke([] { return Theme::current().separator(); });
    chip->setRadius(6);
    chip->setLayout(hbox({label}, 0, QMargins(8, 4, 8, 4)));
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    onLanguageChanged(chip, [chip, key] {
        const auto help = Glossary::explanation(key, Localization::shared().language());
        setPlainToolTip(chip, help.value_or(QString()));
    });
    return chip;
}

QWidget* genotypeBadge(const GenomicVariantRecord& record)
{
    const QColor color = genotypeColor(record.isNoCall, record.genotype, record.reference);
    auto* label = (new Label(text(record.genotype), TextStyle::subheadline))->bold()->monospaced();
    if (record.isNoCall) {
        QPalette palette = label->palette();
        QColor dim = Theme::current().text();
        dim.setAlphaF(0.7);
        palette.setColor(QPalette::WindowText, dim);
        label->setPalette(palette);
    } else {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    auto* badge = new RoundedPanel;
    badge->setFill([color] {
        QColor fill = color;
        fill.setAlphaF(0.18);
        return fill;
    });
    badge->setRadius(5);
    badge->setLayout(hbox({label}, 0, QMargins(8, 3, 8, 3)));
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return badge;
}

} // namespace

VariantInspector::VariantInspector(const GenomicVariantRecord& record, const DNAFileSummary& file,
                                   const std::optional<QString>& buildLabel, DetailRules::Lifter lifter,
                                   QWidget* parent)
    : QWidget(parent)
    , m_record(record)
    , m_file(file)
    , m_rawLine((new Label(noLine, TextStyle::body))->selectable())
    , m_copy(new QPushButton)
    , m_details(vbox({}, 14))
{
    auto* name = (new Label(text(record.name), TextStyle::title))->bold()->selectable();
    auto* where = new Label(QStringLiteral("Chr ") + text(record.chromosome) + QStringLiteral(" : ")
                                + QString::number(record.position),
                            TextStyle::body);
    where->monospaced();
    auto* header = row({column({name, where}, 4), stretch(), aligned(genotypeBadge(record), Qt::AlignTop)}, 8);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);

    QWidget* lineBox = detail::rawTextBox(m_rawLine);

    m_copy->setEnabled(false);
    auto refreshCopy = [this] {
        const bool copied = m_copied;
        m_copy->setIcon(icon(copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc")));
        setLiteralText(m_copy, t(copied ? "copied" : "copyRawLine"));
        m_copy->setAccessibleName(t("copyRawLine"));
    };
    onLanguageChanged(m_copy, refreshCopy);
    connect(m_copy, &QPushButton::clicked, this, [this, refreshCopy] {
        copyLine();
        refreshCopy();
        QPointer<VariantInspector> self(this);
        QTimer::singleShot(copiedFeedbackMilliseconds, this, [self, refreshCopy] {
            if (!self)
                return;
            self->m_copied = false;
            refreshCopy();
        });
    });
    auto* rawTitle = translated("rawLine", TextStyle::subheadline)->bold();
    auto* rawSection = column({row({rawTitle, stretch(), m_copy}), lineBox}, 6);

    auto* detailsHost = new QWidget;
    detailsHost->setLayout(m_details);
    detailsHost->setVisible(false);

    auto* content = column({header, divider, fieldGrid(), detailsHost, rawSection}, 14);
    auto* card = detail::cardPanel(content, 16);
    setLayout(vbox({card}, 0));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    const auto url = file.url;
    const auto location = record.location;
    const QString chromosome = text(record.chromosome);
    const std::int64_t position = record.position;
    m_read.start(
        [url, location, chromosome, position, buildLabel, lifter](const Progress&) {
            ReadResult result;
            result.line = FileStreamingReader::readLine(url, location);
            result.lifted = DetailRules::liftedLine(chromosome, position, buildLabel, lifter);
            return result;
        },
        [this](const Outcome<ReadResult>& outcome) { show(outcome.ok() ? outcome.value() : ReadResult{}); });
}

QWidget* VariantInspector::fieldGrid() const
{
    std::vector<QWidget*> tiles;
    if (!m_record.reference.empty())
        tiles.push_back(detail::keyedFieldTile("reference", text(m_record.reference)));
    if (!m_record.alternative.empty())
        tiles.push_back(detail::keyedFieldTile("alternative", text(m_record.alternative)));
    if (m_record.quality)
        tiles.push_back(detail::keyedFieldTile("quality", decimalNumber(*m_record.quality, 2)));
    if (m_record.filter)
        tiles.push_back(detail::keyedFieldTile("filter", text(*m_record.filter)));
    // std::map orders its keys by plain byte comparison.
    for (const auto& [key, value] : m_record.extraFields)
        tiles.push_back(detail::fieldTile(text(key), text(value)));
    auto* grid = new AdaptiveGrid(fieldColumnWidth, 10);
    grid->setWidgets(tiles);
    return grid;
}

QWidget* VariantInspector::chipGroup(std::string_view titleKey,
                                     const std::vector<std::pair<QString, QString>>& pairs) const
{
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(6, 6, chips);
    for (const auto& [key, value] : pairs)
        flow->addWidget(keyValueChip(key, value));
    return column({translated(titleKey, TextStyle::subheadline)->bold(), chips}, 6);
}

void VariantInspector::show(const ReadResult& result)
{
    m_line = result.line;
    m_rawLine->setText(m_line.value_or(noLine));
    m_copy->setEnabled(m_line.has_value());
    if (m_line && DetailRules::lowerExtension(m_file.url) == QLatin1String("vcf")) {
        const auto details = VCFParser::details(*m_line);
        if (!details.format.empty())
            m_details->addWidget(chipGroup("formatFields", details.format));
        if (!details.info.empty())
            m_details->addWidget(chipGroup("infoFields", details.info));
    }
    if (result.lifted) {
        auto* symbol =
            detail::symbolImage(QStringLiteral("arrow.triangle.2.circlepath"), Tint::secondary, TextStyle::callout);
        auto* lifted = (new Label(QString(), TextStyle::callout))->secondary()->selectable();
        lifted->setObjectName(QStringLiteral("liftedPosition"));
        onLanguageChanged(lifted,
                          [lifted, line = *result.lifted] { lifted->setText(DetailRules::liftedLineText(line)); });
        m_details->addWidget(row({symbol, grow(lifted)}, 6));
    }
    m_details->parentWidget()->setVisible(m_details->count() > 0);
}

void VariantInspector::copyLine()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(m_line.value_or(QString()));
    m_copied = true;
}

} // namespace sorvid
