#include "views/detail/FieldExplanationsCard.h"

#include "engine/content/Localization.h"
#include "state/detail/DetailRules.h"
#include "views/kit/Cards.h"
#include "views/kit/Layout.h"

namespace sorvid {

using namespace kit;

FieldExplanationsCard::FieldExplanationsCard(const DNAFileSummary& file, QWidget* parent)
    : QWidget(parent)
{
    const auto topic = DetailRules::explanationTopic(file);
    auto* card = new CardBox(QString(), QStringLiteral("book.pages.fill"), Tint::blue);
    auto* items = new QWidget;
    auto* list = vbox({}, 10);
    items->setLayout(list);
    for (const auto& [headingKey, textKey] : DetailRules::explanationKeys(topic, file.explanationKey)) {
        auto* heading = new Label(QString(), TextStyle::headline);
        auto* text = (new Label(QString(), TextStyle::body))->wrap()->selectable();
        onLanguageChanged(heading, [heading, text, headingKey = headingKey, textKey = textKey] {
            heading->setText(t(headingKey));
            text->setText(t(textKey));
        });
        auto* tile = new RoundedPanel;
        tile->setFill([] { return Theme::current().window(); });
        tile->setStroke([] { return Theme::current().separator(); });
        tile->setRadius(8);
        tile->setLayout(vbox({heading, text}, 4, margins(12)));
        list->addWidget(tile);
    }
    card->setContent(items);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const QString titleKey = DetailRules::explanationTitleKey(topic);
    onLanguageChanged(card, [card, titleKey] { card->setTitle(t(titleKey)); });
    setLayout(vbox({card}, 0));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

} // namespace sorvid
