#include "views/shell/OnboardingView.h"

#include "engine/content/Localization.h"
#include "platform/settings/Settings.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Buttons.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace sorvid {

namespace {

constexpr int padding = 28;
constexpr int spacing = 18;
constexpr int pictureHeight = 70;
constexpr int logoSize = 70;
constexpr int symbolSize = 54;
constexpr int textMaximumWidth = 460;
constexpr int capsuleHeight = 4;
constexpr int capsuleSpacing = 6;

/// One capsule per page: accent up to the current page, faint after it.
class StepIndicator : public QWidget {
public:
    StepIndicator(int count, const int& step)
        : m_count(count)
        , m_step(step)
    {
        setFixedHeight(capsuleHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(&kit::Theme::current(), &kit::Theme::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const kit::Theme& theme = kit::Theme::current();
        QColor faint = theme.text();
        faint.setAlphaF(0.15f);
        const double width = (this->width() - capsuleSpacing * (m_count - 1)) / double(m_count);
        for (int i = 0; i < m_count; ++i) {
            QPainterPath capsule;
            capsule.addRoundedRect(QRectF(i * (width + capsuleSpacing), 0, width, capsuleHeight), capsuleHeight / 2.0,
                                   capsuleHeight / 2.0);
            painter.fillPath(capsule, i <= m_step ? theme.accent() : faint);
        }
    }

private:
    int m_count;
    const int& m_step;
};

} // namespace

OnboardingView::OnboardingView(QWidget* parent)
    : QWidget(parent)
    , m_indicator(new StepIndicator(int(pages.size()), m_step))
    , m_picture(new QLabel)
    , m_title(new kit::Label({}, kit::TextStyle::title))
    , m_text(new kit::Label({}, kit::TextStyle::body))
    , m_skip(new QPushButton)
    , m_back(new QPushButton)
    , m_forward(new QPushButton)
{
    m_skip->setObjectName(QStringLiteral("tourSkip"));
    m_back->setObjectName(QStringLiteral("tourBack"));
    m_forward->setObjectName(QStringLiteral("tourNext"));
    m_indicator->setObjectName(QStringLiteral("tourStep"));
    m_picture->setFixedHeight(pictureHeight);
    m_picture->setAlignment(Qt::AlignCenter);
    m_title->bold()->wrap();
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_text->wrap();
    m_text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_text->setMaximumWidth(textMaximumWidth);
    kit::linkStyle(m_skip);
    kit::prominent(m_forward);
    kit::setDefaultAction(m_forward);
    connect(m_skip, &QPushButton::clicked, this, &OnboardingView::finish);
    connect(m_back, &QPushButton::clicked, this, [this] {
        if (m_step > 0) {
            --m_step;
            showStep();
        }
    });
    connect(m_forward, &QPushButton::clicked, this, [this] {
        if (m_step + 1 < int(pages.size())) {
            ++m_step;
            showStep();
        } else {
            finish();
        }
    });
    connect(&kit::Theme::current(), &kit::Theme::changed, this, [this] { showStep(); });

    // The text keeps to its measure in the middle of a wider window: it takes up to its maximum width, and the
    // two stretches share what is left.
    constexpr int textShare = 1000;
    auto* text = kit::row({kit::stretch(), kit::grow(m_text, textShare), kit::stretch()}, 0);
    setLayout(kit::vbox({m_indicator, m_picture, m_title, text, kit::stretch(),
                         kit::row({m_skip, kit::stretch(), m_back, m_forward}, 8)},
                        spacing, kit::margins(padding)));
    setAutoFillBackground(true);
    kit::onLanguageChanged(this, [this] { showStep(); });
}

QString OnboardingView::title() const
{
    return m_title->text();
}

void OnboardingView::showStep()
{
    const Page& page = pages[std::size_t(m_step)];
    const qreal ratio = m_picture->devicePixelRatioF();
    if (m_step == 0)
        m_picture->setPixmap(kit::imagePixmap(QStringLiteral("logo"), QSize(logoSize, logoSize), ratio));
    else
        m_picture->setPixmap(kit::iconPixmap(QString::fromLatin1(page.icon.data(), qsizetype(page.icon.size())),
                                             kit::Theme::current().accent(), symbolSize, ratio));
    m_title->setText(t(page.titleKey));
    m_text->setText(t(page.textKey));
    m_picture->setAccessibleName(m_title->text());
    kit::setLiteralText(m_skip, t("tour.skip"));
    kit::setLiteralText(m_back, t("tour.back"));
    m_back->setVisible(m_step >= 1);
    const bool last = m_step + 1 == int(pages.size());
    kit::setButtonText(m_forward, t(last ? "tour.start" : "tour.next"));
    m_indicator->setAccessibleName(QStringLiteral("%1 / %2").arg(m_step + 1).arg(pages.size()));
    m_indicator->update();
}

void OnboardingView::finish()
{
    Settings::shared().setValue(onboardingDoneKey, true);
    kit::closeWindow(this);
}

} // namespace sorvid
