#include "views/shell/DetailPane.h"

#include "engine/content/Localization.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "views/comparison/ComparisonView.h"
#include "views/detail/GenomicDetailView.h"
#include "views/kit/Buttons.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"
#include "views/kit/Windows.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace sorvid {

using namespace kit;

namespace {
constexpr int promptSymbolSize = 48;
constexpr int promptSpacing = 12;
} // namespace

DetailPane::DetailPane(DNAFileAnalyzer& analyzer, QWidget* parent)
    : QWidget(parent)
    , m_analyzer(analyzer)
    , m_layout(vbox({}, 0))
{
    setLayout(m_layout);
    connect(&analyzer, &DNAFileAnalyzer::selectionChanged, this, &DetailPane::followSelection);
    connect(&analyzer, &DNAFileAnalyzer::overviewChanged, this, &DetailPane::followSelection);
    connect(&analyzer, &DNAFileAnalyzer::compareChanged, this, &DetailPane::followCompareMode);
    followSelection();
    followCompareMode();
}

void DetailPane::followCompareMode()
{
    const bool on = m_analyzer.isCompareMode();
    if (on && !m_comparison) {
        m_comparison = new ComparisonView(m_analyzer);
        m_layout->addWidget(m_comparison);
    } else if (!on && m_comparison) {
        delete m_comparison;
        m_comparison = nullptr;
    }
    if (m_view)
        m_view->setVisible(!on);
    if (m_prompt)
        m_prompt->setVisible(!on);
}

void DetailPane::followSelection()
{
    const auto& selected = m_analyzer.selected();
    if (!selected) {
        delete m_view;
        m_view = nullptr;
        if (!m_prompt) {
            m_prompt = makePrompt();
            m_prompt->setVisible(!m_comparison);
            m_layout->addWidget(m_prompt);
        }
        return;
    }
    delete m_prompt;
    m_prompt = nullptr;
    if (m_view) {
        m_view->setFile(*selected);
        return;
    }
    m_view = new GenomicDetailView(*selected, m_analyzer);
    m_view->setVisible(!m_comparison);
    m_layout->addWidget(m_view);
}

QWidget* DetailPane::makePrompt()
{
    auto* help = translatedButton("help.title", QStringLiteral("book.closed"));
    connect(help, &QPushButton::clicked, this, [] { Windows::shared().help(); });
    auto* symbol = symbolLabel(
        QStringLiteral("point.3.connected.trianglepath.dotted"), [] { return Theme::current().secondaryText(); },
        promptSymbolSize);
    auto* hint = translated("selectPrompt")->secondary()->wrap();
    auto* subtitle = translated("app.subtitle", TextStyle::title3)->wrap();
    hint->setAlignment(Qt::AlignCenter);
    subtitle->setAlignment(Qt::AlignCenter);
    auto* prompt = column(
        {stretch(), aligned(symbol, Qt::AlignHCenter), hint, subtitle, aligned(help, Qt::AlignHCenter), stretch()},
        promptSpacing, margins(24));
    prompt->setObjectName(QStringLiteral("selectPrompt"));
    return prompt;
}

} // namespace sorvid
