#include "views/detail/ProvenanceCards.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/detail/DetailRules.h"
#include "views/detail/DetailPieces.h"
#include "views/kit/Buttons.h"
#include "views/kit/Cards.h"
#include "views/kit/Controls.h"
#include "views/kit/Disclosure.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Reveal.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace sorvid {

using namespace kit;

namespace {
constexpr int creatorColumnWidth = 200;
constexpr int evidenceKeyWidth = 210;

Tint confidenceTint(FileProvenance::Confidence confidence)
{
    switch (confidence) {
    case FileProvenance::Confidence::low: return Tint::orange;
    case FileProvenance::Confidence::medium: return Tint::blue;
    case FileProvenance::Confidence::high: return Tint::green;
    case FileProvenance::Confidence::none: break;
    }
    return Tint::secondary;
}

const char* confidenceKey(FileProvenance::Confidence confidence)
{
    switch (confidence) {
    case FileProvenance::Confidence::low: return "confidence.low";
    case FileProvenance::Confidence::medium: return "confidence.medium";
    case FileProvenance::Confidence::high: return "confidence.high";
    case FileProvenance::Confidence::none: break;
    }
    return "confidence.none";
}

} // namespace

QWidget* confidenceBadge(FileProvenance::Confidence confidence)
{
    auto* chip = new TagChip(QString(), confidenceTint(confidence));
    const char* key = confidenceKey(confidence);
    onLanguageChanged(chip, [chip, key] {
        chip->setText(t(key));
        setPlainToolTip(chip, t("confidence.help"));
        chip->setAccessibleName(t(key));
    });
    return chip;
}

ProvenanceCard::ProvenanceCard(const DNAFileSummary& file, DNAFileAnalyzer& analyzer, QWidget* parent)
    : QWidget(parent)
{
    const FileProvenance& provenance = file.provenance;
    auto* card = new CardBox(QString(), QStringLiteral("person.text.rectangle.fill"), Tint::blue);
    onLanguageChanged(card, [card] { card->setTitle(t("creator.title")); });
    card->setAccessory(confidenceBadge(provenance.confidence));
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    const bool anyCreator = provenance.provider || provenance.kitNumber || provenance.personName || provenance.sampleID;
    auto* body = vbox({}, 12);
    if (anyCreator || !file.owner.isEmpty())
        body->addWidget(creatorGrid(file));
    if (!anyCreator)
        body->addWidget(translated("creator.none", TextStyle::callout)->secondary()->wrap());
    if (!provenance.evidence.empty())
        body->addWidget(evidence(provenance));
    if (auto* related = relatedFiles(file, analyzer))
        body->addWidget(related);
    if (file.isPossibleDuplicate) {
        auto* symbol = detail::symbolImage(QStringLiteral("doc.on.doc.fill"), Tint::orange, TextStyle::callout);
        auto* text = translated("duplicateHint", TextStyle::callout)->tinted(Tint::orange)->wrap();
        body->addWidget(row({symbol, grow(text)}, 6));
    }
    auto* content = new QWidget;
    content->setLayout(body);
    card->setContent(content);
    setLayout(vbox({card}, 0));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QWidget* ProvenanceCard::creatorGrid(const DNAFileSummary& file) const
{
    const FileProvenance& p = file.provenance;
    std::vector<QWidget*> tiles;
    if (!file.owner.isEmpty())
        tiles.push_back(detail::keyedFieldTile("creator.folder", DetailRules::folderOrOwner(file)));
    const std::pair<const char*, const std::optional<QString>*> fields[] = {
        {"creator.provider", &p.provider},      {"creator.product", &p.product},  {"creator.kit", &p.kitNumber},
        {"creator.person", &p.personName},      {"creator.sample", &p.sampleID},  {"creator.date", &p.createdAt},
        {"referenceGenome", &p.referenceBuild}, {"creator.pipeline", &p.pipeline}};
    for (const auto& [key, value] : fields) {
        if (!*value)
            continue;
        if (value == &p.createdAt)
            tiles.push_back(detail::keyedFieldTile(key, std::function<QString()>([created = **value] {
                                                       return creationDateText(
                                                           created, rawValue(Localization::shared().language()));
                                                   })));
        else
            tiles.push_back(detail::keyedFieldTile(key, **value));
    }
    auto* grid = new AdaptiveGrid(creatorColumnWidth, 10);
    grid->setWidgets(tiles);
    return grid;
}

QWidget* ProvenanceCard::evidence(const FileProvenance& provenance) const
{
    auto* list = vbox({}, 6, QMargins(0, 6, 0, 0));
    for (const ProvenanceEvidence& entry : provenance.evidence) {
        auto* symbol =
            detail::symbolImage(QStringLiteral("magnifyingglass.circle"), Tint::secondary, TextStyle::callout);
        auto* key = (new Label(QString(), TextStyle::callout))->bold()->wrap();
        key->setFixedWidth(evidenceKeyWidth);
        onLanguageChanged(key, [key, k = entry.key] { key->setText(t(k)); });
        auto* detail = (new Label(entry.detail, TextStyle::callout))->monospaced()->selectable()->wrap();
        list->addWidget(row({aligned(symbol, Qt::AlignTop), aligned(key, Qt::AlignTop), grow(detail)}, 8));
    }
    list->addSpacing(4);
    list->addWidget(translated("creator.disclaimer", TextStyle::caption)->secondary()->wrap());
    auto* entries = new QWidget;
    entries->setLayout(list);
    auto* group = detail::disclosure("creator.evidence", entries);
    group->setExpanded(false);
    return group;
}

QWidget* ProvenanceCard::relatedFiles(const DNAFileSummary& file, DNAFileAnalyzer& analyzer) const
{
    const auto related = analyzer.relatedFiles(file);
    if (related.empty())
        return nullptr;
    auto* list = vbox({translated("creator.related", TextStyle::subheadline)->bold()}, 6);
    for (const DNAFileSummary& other : related) {
        const QString label = DetailRules::relativeName(other);
        auto* link = new QPushButton(icon(QStringLiteral("link"), Theme::current().accent()), literalButtonText(label));
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setFont(Theme::current().font(TextStyle::callout));
        QPalette palette = link->palette();
        palette.setColor(QPalette::ButtonText, Theme::current().accent());
        link->setPalette(palette);
        link->setAccessibleName(label);
        const auto url = other.url;
        connect(link, &QPushButton::clicked, &analyzer, [&analyzer, url] { analyzer.select(url); });
        list->addWidget(link, 0, Qt::AlignLeft);
    }
    auto* host = new QWidget;
    host->setLayout(list);
    return host;
}

QString FileLocationCard::modifiedText(const QDateTime& moment, const QString& languageCode)
{
    return numericDateTime(moment.toLocalTime(), languageCode);
}

FileLocationCard::FileLocationCard(const DNAFileSummary& file, QWidget* checksum, QWidget* parent)
    : QWidget(parent)
{
    auto* shield = detail::symbolImage(QStringLiteral("lock.shield.fill"), Tint::green, TextStyle::headline);
    auto* local = translated("localFile", TextStyle::headline)->tinted(Tint::green);
    auto* reveal = translatedButton("revealFinder");
    const auto target = file.archiveURL ? *file.archiveURL : file.url;
    connect(reveal, &QPushButton::clicked, this, [target] { revealInFileManager(target); });

    auto* path =
        (new Label(QString::fromStdString(file.url.string()), TextStyle::callout))->monospaced()->selectable()->wrap();
    auto* size = (new Label(QString(), TextStyle::subheadline))->bold();
    auto* date = new Label(QString(), TextStyle::subheadline);
    if (!file.modifiedAt)
        date->hide();
    const auto bytes = file.size;
    const auto modified = file.modifiedAt;
    onLanguageChanged(size, [size, date, bytes, modified] {
        const QString language = rawValue(Localization::shared().language());
        size->setText(labelled(t("size"), DetailRules::fileSizeText(bytes, language)));
        if (modified)
            date->setText(labelled(t("date"), modifiedText(*modified, language)));
    });
    auto* explain = translated("checksumExplain", TextStyle::caption)->secondary()->wrap();
    auto* content = column(
        {row({shield, local, stretch(), reveal}, 8), path, row({size, date, stretch()}, 20), checksum, explain}, 12);
    setLayout(vbox({detail::cardPanel(content, 16)}, 0));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

} // namespace sorvid
