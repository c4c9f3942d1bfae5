#include "views/kit/LineageView.h"

#include "views/kit/Cards.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/Icons.h"
#include "views/kit/Theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace sorvid::kit {

namespace {

/// The arrow between two steps, redrawn when the theme changes.
class StepArrow : public QLabel {
public:
    StepArrow()
    {
        setAccessibleName(QString());
        refresh();
        connect(&Theme::current(), &Theme::changed, this, [this] { refresh(); });
    }

private:
    void refresh()
    {
        const Theme& theme = Theme::current();
        const int size = QFontMetrics(theme.font(TextStyle::caption)).height() * 3 / 4;
        setPixmap(iconPixmap(QStringLiteral("chevron.right"), theme.secondaryText(), size, devicePixelRatioF()));
    }
};

} // namespace

LineageView::LineageView(const QStringList& steps, bool highlightLast, QWidget* parent)
    : QWidget(parent)
    , m_highlightLast(highlightLast)
    , m_flow(new FlowLayout(4, 6, this))
{
    m_flow->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setSteps(steps);
}

void LineageView::setSteps(const QStringList& steps)
{
    m_steps = steps;
    rebuild();
}

void LineageView::rebuild()
{
    while (QLayoutItem* item = m_flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < m_steps.size(); ++i) {
        const bool last = i == m_steps.size() - 1;
        auto* step = new QWidget;
        auto* layout = new QHBoxLayout(step);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        layout->addWidget(new TagChip(m_steps[i], last && m_highlightLast ? Tint::blue : Tint::secondary));
        if (!last)
            layout->addWidget(new StepArrow);
        m_flow->addWidget(step);
    }
    setAccessibleName(m_steps.join(QStringLiteral(" › ")));
    updateGeometry();
}

} // namespace sorvid::kit
