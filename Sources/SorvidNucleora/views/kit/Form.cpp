#include "views/kit/Form.h"

#include "views/kit/Layout.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace sorvid::kit {

namespace {

constexpr int rowPadding = 12;

class Hairline : public QWidget {
public:
    Hairline()
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(&Theme::current(), &Theme::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::current().separator()); }
};

} // namespace

FormSection::FormSection(QWidget* parent)
    : QWidget(parent)
    , m_title(new Label({}, TextStyle::headline))
    , m_panel(new RoundedPanel)
    , m_rows(new QVBoxLayout)
{
    m_title->secondary()->wrap();
    m_panel->setFill([] { return Theme::current().controlBackground(); });
    m_panel->setStroke([] { return Theme::current().separator(); });
    m_panel->setRadius(10);
    m_rows->setContentsMargins(rowPadding + 2, 4, rowPadding + 2, 4);
    m_rows->setSpacing(0);
    m_panel->setLayout(m_rows);
    setLayout(vbox({m_title, m_panel}, 6));
    // Preferred, not Maximum: a row whose height follows the width (wrapped text, a wrapping row of buttons)
    // takes more than the one-line height of its size hint, and a maximum there would clip its second line.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void FormSection::setTitle(const QString& title)
{
    m_title->setText(title);
    setAccessibleName(title);
}

QString FormSection::title() const
{
    return m_title->text();
}

void FormSection::addRow(QWidget* row)
{
    QWidget* hairline = nullptr;
    if (m_rows->count() > 0) {
        hairline = new Hairline;
        m_rows->addWidget(hairline);
    }
    auto* padded = new QWidget;
    padded->setLayout(vbox({row}, 0, QMargins(0, rowPadding - 2, 0, rowPadding - 2)));
    m_rows->addWidget(padded);
    m_entries.push_back({hairline, padded, row});
    row->installEventFilter(this);
    followRows();
}

bool FormSection::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        followRows();
    return QWidget::eventFilter(watched, event);
}

void FormSection::followRows()
{
    // A hairline divides two shown rows; the first shown row has none above it.
    bool anyAbove = false;
    for (const Row& entry : m_entries) {
        const bool shown = !entry.row->isHidden();
        entry.padded->setVisible(shown);
        if (entry.hairline)
            entry.hairline->setVisible(shown && anyAbove);
        anyAbove = anyAbove || shown;
    }
}

QWidget* labeledRow(Label* label, QWidget* value)
{
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return row({aligned(label, Qt::AlignTop), grow(value)}, 16);
}

QWidget* divider()
{
    return new Hairline;
}

} // namespace sorvid::kit
