#include "views/content/NextStepsCard.h"

#include "engine/bigy/BigYReport.h"
#include "engine/content/NextSteps.h"
#include "engine/intake/CompareCategory.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/detail/DetailRules.h"
#include "views/kit/Buttons.h"
#include "views/kit/Cards.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/kit/Windows.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace sorvid {

NextStepsCard::NextStepsCard(const DNAFileSummary& file, DNAFileAnalyzer& analyzer, QWidget* parent)
    : QWidget(parent)
    , m_file(file)
    , m_analyzer(analyzer)
    , m_topic(GuideTopic::topic(file))
{
    setLayout(kit::vbox({}, 0));
    // Wrapped steps take the height their width needs: a cap at the unwrapped height would cut them.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    kit::onLanguageChanged(this, [this] { refresh(); });
}

void NextStepsCard::refresh()
{
    kit::clearLayout(layout());
    m_card = nullptr;
    m_compare = nullptr;
    m_report = nullptr;
    m_upload = nullptr;
    const AppLanguage language = Localization::shared().language();
    m_steps = NextSteps::items(m_topic, language);
    // The dataset check is offered only where the pane shows its card.
    if (!BigYDatasetFiles::collect(m_file, m_analyzer.overview().files))
        m_steps = NextSteps::withoutDatasetCheck(m_steps, language);
    if (m_steps.isEmpty()) {
        // No steps: no box and no buttons either.
        setVisible(false);
        m_hiddenForLackOfSteps = true;
        return;
    }
    auto* list = kit::vbox({}, 8);
    for (int i = 0; i < m_steps.size(); ++i) {
        auto* number = new kit::Label(QString::number(i + 1) + QLatin1Char('.'), kit::TextStyle::callout);
        number->bold()->monospaced()->tinted(kit::Tint::teal);
        auto* text = new kit::Label(m_steps[i], kit::TextStyle::callout);
        text->wrap()->selectable();
        kit::addItems(list, {kit::row({kit::aligned(number, Qt::AlignTop), kit::grow(text)}, 8)});
    }
    auto* content = new QWidget;
    auto* column = kit::vbox({list}, 14);
    content->setLayout(column);
    // The buttons go onto a second row where one row is too narrow for them.
    std::vector<QWidget*> buttons;
    if (CompareCategory::of(m_file)) {
        m_compare = kit::button(t("compare.withOther"), QStringLiteral("arrow.left.arrow.right.circle"));
        m_compare->setObjectName(QStringLiteral("nextCompare"));
        kit::smallControl(m_compare);
        connect(m_compare, &QPushButton::clicked, this, [this] { m_analyzer.startComparison(m_file); });
        buttons.push_back(m_compare);
    }
    if (!m_file.owner.isEmpty()) {
        // The main window answers the request: it asks where to save and writes the person's report.
        m_report = kit::button(t("report.create"), QStringLiteral("doc.richtext"));
        m_report->setObjectName(QStringLiteral("nextReport"));
        kit::smallControl(m_report);
        connect(m_report, &QPushButton::clicked, this, [this] { m_analyzer.setReportOwner(m_file.owner); });
        buttons.push_back(m_report);
    }
    if (DetailRules::isChipRawData(m_file)) {
        m_upload = kit::button(t("upload.title"), QStringLiteral("square.and.arrow.up.on.square"));
        m_upload->setObjectName(QStringLiteral("nextUpload"));
        kit::smallControl(m_upload);
        connect(m_upload, &QPushButton::clicked, this, [this] { kit::Windows::shared().uploadExport(m_file); });
        buttons.push_back(m_upload);
    }
    if (!buttons.empty()) {
        QWidget* buttonRows = kit::flow({}, 10);
        for (QWidget* button : buttons)
            buttonRows->layout()->addWidget(button);
        kit::addItems(column, {buttonRows});
    }
    m_card = new kit::CardBox(t("next.title"), QStringLiteral("signpost.right.fill"), kit::Tint::teal, content);
    layout()->addWidget(m_card);
    if (m_hiddenForLackOfSteps) {
        m_hiddenForLackOfSteps = false;
        setVisible(true);
    }
}

} // namespace sorvid
