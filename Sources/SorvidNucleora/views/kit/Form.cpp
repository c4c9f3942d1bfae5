#include "views/kit/Form.h"

#include "views/kit/Layout.h"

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
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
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
    if (m_rows->count() > 0)
        m_rows->addWidget(new Hairline);
    auto* padded = new QWidget;
    padded->setLayout(vbox({row}, 0, QMargins(0, rowPadding - 2, 0, rowPadding - 2)));
    m_rows->addWidget(padded);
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
