#include "views/detail/LoadStateViews.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "engine/intake/CompareCategory.h"
#include "state/detail/DetailRules.h"
#include "views/detail/DetailPieces.h"
#include "views/kit/Buttons.h"
#include "views/kit/Cards.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"

#include <QBoxLayout>
#include <QProgressBar>
#include <QPushButton>

namespace sorvid {

using namespace kit;

QWidget* detailHeaderBar(const DNAFileSummary& file, std::function<void()> compare)
{
    // A file name has no blanks to wrap at; it is shortened in the middle and shown whole as tool tip.
    auto* name = (new Label(file.name, TextStyle::largeTitle))->bold()->selectable()->elide(Qt::ElideMiddle);
    name->setObjectName(QStringLiteral("fileName"));
    name->setMinimumWidth(0);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setPlainToolTip(name, file.name);
    auto* detailText = (new Label(file.detail, TextStyle::title3))->wrap();
    const QString extension = DetailRules::lowerExtension(file.url).toUpper();
    auto* extensionBadge = new TagChip(extension, Tint::secondary);
    // Hidden only: showing a widget before it has a parent opens it as a window of its own.
    if (extension.isEmpty())
        extensionBadge->hide();
    auto* kindBadge = new TagChip(QString(), Tint::blue);
    const QString kindKey = QStringLiteral("kind.") + rawValue(file.kind);
    onLanguageChanged(kindBadge, [kindBadge, kindKey] {
        kindBadge->setText(t(kindKey));
        kindBadge->setAccessibleName(t(kindKey));
    });
    auto* badges = row({extensionBadge, kindBadge}, 8);
    if (CompareCategory::of(file)) {
        auto* compareButton = translatedButton("compare.withOther", QStringLiteral("arrow.left.arrow.right.circle"));
        compareButton->setObjectName(QStringLiteral("compareWithOther"));
        onLanguageChanged(compareButton, [compareButton] { setPlainToolTip(compareButton, t("compare.start.help")); });
        QObject::connect(compareButton, &QPushButton::clicked, compareButton, [compare = std::move(compare)] {
            if (compare)
                compare();
        });
        static_cast<QBoxLayout*>(badges->layout())->insertWidget(0, compareButton);
    }
    // The name takes the whole width: beside the button and the chips a long name kept only a few letters.
    return column({name, row({grow(detailText), aligned(badges, Qt::AlignTop)}, 12)}, 6);
}

LoadPrompt::LoadPrompt(const DNAFileSummary& file, std::function<void()> load, QWidget* parent)
    : QWidget(parent)
    , m_load(translatedButton("loadFile", QStringLiteral("arrow.down.circle.fill"), ButtonKind::prominent))
{
    auto* symbol = detail::symbolImage(QStringLiteral("arrow.down.doc.fill"), Tint::blue, TextStyle::title2);
    auto* hint = translated("loadHint", TextStyle::body)->wrap();
    m_load->setObjectName(QStringLiteral("loadFile"));
    m_load->setDefault(true);
    m_load->setMinimumHeight(32);
    QFont font = Theme::current().font(TextStyle::headline);
    m_load->setFont(font);
    connect(m_load, &QPushButton::clicked, this, [load = std::move(load)] { load(); });
    auto* size = (new Label(QString(), TextStyle::title3))->bold();
    size->setFont(Theme::current().monospaced(TextStyle::title3));
    const auto bytes = file.size;
    onLanguageChanged(size, [size, bytes] { size->setText(DetailRules::fileSizeText(bytes)); });
    auto* content = column({row({symbol, grow(hint)}, 12), row({m_load, size, stretch()}, 16)}, 16);
    setLayout(vbox({detail::cardPanel(content, 20)}, 0));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

LoadingCard::LoadingCard(std::function<void()> cancel, QWidget* parent)
    : QWidget(parent)
    , m_percent((new Label(QString(), TextStyle::title3))->bold())
    , m_bar(new QProgressBar)
    , m_cancel(translatedButton("cancel", QStringLiteral("xmark.circle.fill")))
{
    m_percent->setFont(Theme::current().monospaced(TextStyle::title3));
    m_cancel->setObjectName(QStringLiteral("cancelLoad"));
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    auto* title = translated("loadingFile", TextStyle::headline);
    onLanguageChanged(m_bar, [this] { m_bar->setAccessibleName(t("loadingFile")); });
    connect(m_cancel, &QPushButton::clicked, this, [cancel = std::move(cancel)] { cancel(); });
    auto* content = column({row({title, stretch(), m_percent}), m_bar, row({stretch(), m_cancel})}, 14);
    setLayout(vbox({detail::cardPanel(content, 18)}, 0));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setProgress(0);
}

void LoadingCard::setProgress(double progress)
{
    m_percent->setText(DetailRules::percentText(progress));
    m_bar->setValue(int(std::clamp(progress, 0.0, 1.0) * 1000));
}

QString LoadingCard::percentText() const
{
    return m_percent->text();
}

LoadErrorBox::LoadErrorBox(const QString& message, std::function<void()> retry, QWidget* parent)
    : QWidget(parent)
    , m_text((new Label(QString(), TextStyle::headline))->tinted(Tint::orange)->selectable()->wrap())
    , m_retry(translatedButton("retry", QStringLiteral("arrow.clockwise")))
{
    m_text->setObjectName(QStringLiteral("loadError"));
    m_retry->setObjectName(QStringLiteral("retryLoad"));
    // Translated whenever it is shown, so that a failure on screen follows a change of language.
    onLanguageChanged(m_text, [this, message] { m_text->setText(localizedFailure(t(message))); });
    connect(m_retry, &QPushButton::clicked, this, [retry = std::move(retry)] { retry(); });
    auto* symbol =
        detail::symbolImage(QStringLiteral("exclamationmark.triangle.fill"), Tint::orange, TextStyle::headline);
    auto* content = column({row({aligned(symbol, Qt::AlignTop), grow(m_text)}, 8), row({m_retry, stretch()})}, 10);
    setLayout(vbox({detail::cardPanel(content, 10, 8)}, 0));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString LoadErrorBox::shownText() const
{
    return m_text->text();
}

} // namespace sorvid
