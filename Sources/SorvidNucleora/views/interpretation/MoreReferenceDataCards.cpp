#include "views/interpretation/MoreReferenceDataCards.h"

#include "engine/content/Localization.h"
#include "engine/interpretation/ClinVarStore.h"
#include "engine/interpretation/MedicalAccess.h"
#include "platform/settings/Settings.h"
#include "state/detail/DetailRules.h"
#include "state/reference/ReferenceItems.h"
#include "views/interpretation/ReferenceItemRow.h"
#include "views/kit/Cards.h"
#include "views/kit/Layout.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"

#include <string>

namespace sorvid {

using namespace kit;

namespace {

constexpr int cardSpacing = 16;
constexpr int rowSpacing = 10;

// What the file chooser of a row offers. An empty list offers every file.
const QStringList zipFiles{QStringLiteral("ZIP (*.zip)")};
const QStringList jsonFiles{QStringLiteral("JSON (*.json)")};
const QStringList anyFile{};
const QStringList gwasFiles{QStringLiteral("ZIP (*.zip)"), QStringLiteral("TSV (*.tsv *.txt)"), QStringLiteral("*")};

/// A text of the row: a translation key, or a name that stays the same in every language.
struct RowText {
    const char* key = nullptr;
    const char* literal = nullptr;
    std::function<QString()> text() const
    {
        if (key)
            return [k = std::string(key)] { return t(k); };
        // Names stay as they are; sizes take the language's unit names.
        return [l = QString::fromUtf8(literal)] {
            return DetailRules::sizeUnitsText(l, rawValue(Localization::shared().language()));
        };
    }
};

struct RowEntry {
    ReferenceItem& item;
    RowText title;
    RowText note;
    const QStringList& filters;
};

struct CardEntry {
    const char* titleKey;
    const char* symbol;
    Tint tint;
    const char* explainKey;
    std::vector<RowEntry> rows;
    bool medical = false;
    bool clinVarUpdateHint = false; ///< below the rows: the hint that a ClinVar table of an older format waits
};

std::vector<CardEntry> cardEntries()
{
    using namespace ReferenceItems;
    return {
        {"refdata.geneticMap38",
         "ruler",
         Tint::purple,
         "refdata.geneticMap38.explain",
         {{geneticMap38(), {.literal = "HapMap II · GRCh38"}, {.literal = "47 MB"}, zipFiles}}},
        {"refdata.cytobands",
         "barcode",
         Tint::red,
         "refdata.cytobands.explain",
         {{cytobands37(), {.literal = "UCSC cytoBand · GRCh37 (hg19)"}, {.literal = "7 KB"}, anyFile},
          {cytobands38(), {.literal = "UCSC cytoBand · GRCh38 (hg38)"}, {.literal = "12 KB"}, anyFile}}},
        {"refdata.ftdna",
         "tree",
         Tint::blue,
         "refdata.ftdna.explain",
         {{ftdnaY(), {.key = "refdata.ftdna.y"}, {.literal = "≈ 130 MB → 10 MB"}, jsonFiles},
          {ftdnaMt(), {.key = "refdata.ftdna.mt"}, {.literal = "4 MB"}, jsonFiles}}},
        {"refdata.aadr",
         "building.columns",
         Tint::brown,
         "refdata.aadr.explain",
         {{ancientDNA(), {.literal = "AADR"}, {.literal = "13 MB"}, anyFile}}},
        {"refdata.af",
         "globe.europe.africa",
         Tint::teal,
         "refdata.af.explain",
         {{alleleFrequencies(), {.literal = "1000 Genomes · GRCh37"}, {.key = "refdata.af.size"}, anyFile}}},
        {"refdata.clinvar",
         "cross.case",
         Tint::red,
         "refdata.clinvar.explain",
         {{clinVar37(), {.literal = "ClinVar · GRCh37"}, {.literal = "≈ 200 MB → 140 MB"}, anyFile},
          {clinVar38(), {.literal = "ClinVar · GRCh38"}, {.literal = "≈ 200 MB → 140 MB"}, anyFile}},
         true,
         true},
        {"refdata.gwas",
         "chart.bar.doc.horizontal",
         Tint::indigo,
         "refdata.gwas.explain",
         {{gwasCatalog(), {.literal = "NHGRI-EBI GWAS Catalog"}, {.literal = "70 MB → 80 MB"}, gwasFiles}},
         true},
    };
}

} // namespace

MoreReferenceDataCards::MoreReferenceDataCards(Settings& settings, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
{
    auto* layout = vbox({}, cardSpacing);
    for (const CardEntry& entry : cardEntries()) {
        auto* explain = translated(entry.explainKey, TextStyle::caption);
        explain->secondary()->wrap();
        auto* content = vbox({explain}, rowSpacing);
        for (const RowEntry& r : entry.rows) {
            auto* itemRow = new ReferenceItemRow(r.item, r.title.text(), r.note.text(), r.filters);
            content->addWidget(itemRow);
            m_rows.push_back(itemRow);
        }
        if (entry.clinVarUpdateHint) {
            m_updateHint = new QWidget;
            auto* hintLayout = vbox({}, 0);
            m_updateHint->setLayout(hintLayout);
            content->addWidget(m_updateHint);
            for (ReferenceItem* item : {&ReferenceItems::clinVar37(), &ReferenceItems::clinVar38()})
                connect(item, &ReferenceItem::changed, this, [this] { showUpdateHint(); });
        }
        auto* body = new QWidget;
        body->setLayout(content);
        auto* card = new CardBox(QString(), QString::fromLatin1(entry.symbol), entry.tint, body);
        onLanguageChanged(card, [card, key = std::string(entry.titleKey)] {
            card->setTitle(t(key));
            card->setAccessibleName(t(key));
        });
        layout->addWidget(card);
        m_cards.push_back(card);
        if (entry.medical)
            m_medical.push_back(card);
    }
    setLayout(layout);
    showMedical();
    onLanguageChanged(this, [this] { showUpdateHint(); });
    connect(&m_settings, &Settings::changed, this, [this](const QString& key) {
        if (key == MedicalAccess::enabledKey || key == MedicalAccess::disclaimerAcceptedKey)
            showMedical();
    });
}

void MoreReferenceDataCards::showMedical()
{
    const bool open = MedicalAccess::isEnabled(m_settings);
    for (CardBox* card : m_medical)
        card->setVisible(open);
}

void MoreReferenceDataCards::showUpdateHint()
{
    if (!m_updateHint)
        return;
    QLayout* slot = m_updateHint->layout();
    clearLayout(slot);
    const bool needed = ClinVarStore::shared().needsUpdate(GenomeBuild::grch37)
                     || ClinVarStore::shared().needsUpdate(GenomeBuild::grch38);
    if (needed)
        slot->addWidget(noticeRow(QStringLiteral("arrow.triangle.2.circlepath"), Tint::blue, t("med.clinvarUpdate")));
    m_updateHint->setVisible(needed);
}

std::vector<CardBox*> MoreReferenceDataCards::shownCards() const
{
    std::vector<CardBox*> shown;
    for (CardBox* card : m_cards)
        if (!card->isHidden())
            shown.push_back(card);
    return shown;
}

ReferenceItemRow* MoreReferenceDataCards::rowOf(const ReferenceItem& item) const
{
    for (ReferenceItemRow* r : m_rows)
        if (&r->item() == &item)
            return r;
    return nullptr;
}

} // namespace sorvid
