#include "views/interpretation/MedicalDisclaimerView.h"

#include "engine/content/Localization.h"
#include "views/kit/Buttons.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QScrollArea>

namespace sorvid {

namespace {

constexpr int rowSpacing = 14;
constexpr int padding = 24;
constexpr QSize smallestSize(560, 520);
constexpr QSize idealSize(620, 620);

} // namespace

MedicalDisclaimerView::MedicalDisclaimerView(std::function<void()> onAccept, std::function<void()> onCancel,
                                             QWidget* parent)
    : QWidget(parent)
    , m_understood(new QCheckBox)
    , m_accept(kit::translatedButton("med.disclaimer.accept", {}, kit::ButtonKind::prominent))
    , m_cancel(kit::translatedButton("cancel"))
{
    const auto orange = [] { return kit::Theme::current().tint(kit::Tint::orange); };
    const int titleSize = QFontMetrics(kit::Theme::current().font(kit::TextStyle::title2)).height();
    auto* icon = kit::symbolLabel(QStringLiteral("exclamationmark.triangle.fill"), orange, titleSize);
    auto* title = kit::translated("med.disclaimer.title", kit::TextStyle::title2);
    title->bold()->tinted(kit::Tint::orange)->wrap();

    auto* body = kit::translated("med.disclaimer.body", kit::TextStyle::callout);
    body->wrap()->selectable();
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(kit::column({body, kit::stretch()}, 0, kit::margins(10)));

    m_understood->setObjectName(QStringLiteral("disclaimerUnderstood"));
    kit::onLanguageChanged(m_understood, [this] { kit::setLiteralText(m_understood, t("med.disclaimer.check")); });
    m_accept->setEnabled(false);
    connect(m_understood, &QCheckBox::toggled, m_accept, &QPushButton::setEnabled);
    kit::setCancelAction(m_cancel);
    connect(m_accept, &QPushButton::clicked, this, [onAccept = std::move(onAccept)] { onAccept(); });
    connect(m_cancel, &QPushButton::clicked, this, [onCancel = std::move(onCancel)] { onCancel(); });

    setLayout(kit::vbox({kit::row({icon, kit::grow(title)}, 8), kit::grow(scroll), m_understood,
                         kit::row({kit::stretch(), m_cancel, m_accept}, 8)},
                        rowSpacing, kit::margins(padding)));
    setMinimumSize(smallestSize);
    resize(idealSize);
}

QDialog* presentMedicalDisclaimer(QWidget* parent, std::function<void()> onAccept)
{
    auto* sheet = new QDialog(parent ? parent->window() : nullptr);
    sheet->setObjectName(QStringLiteral("medicalDisclaimer"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    kit::onLanguageChanged(sheet, [sheet] { sheet->setWindowTitle(t("med.disclaimer.title")); });
    auto* view = new MedicalDisclaimerView([sheet] { sheet->accept(); }, [sheet] { sheet->reject(); });
    sheet->setLayout(kit::vbox({view}, 0));
    sheet->resize(idealSize);
    QObject::connect(sheet, &QDialog::accepted, sheet, [onAccept = std::move(onAccept)] { onAccept(); });
    sheet->open();
    return sheet;
}

} // namespace sorvid
