#include "views/coordinates/IdeogramCard.h"

#include "engine/content/Localization.h"
#include "views/coordinates/IdeogramView.h"
#include "views/kit/Disclosure.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QProgressBar>

namespace sorvid {

namespace {

/// Width of the spinner while the picture is binned.
constexpr int spinnerWidth = 120;
/// Room between the group's label and the drawing.
constexpr int drawingTop = 6;

bool sameFile(const DNAFileSummary& a, const DNAFileSummary& b)
{
    return a.url == b.url && a.size == b.size && a.modifiedAt == b.modifiedAt;
}

QWidget* spinner()
{
    auto* bar = new QProgressBar;
    bar->setRange(0, 0); // no share to show: it only says that work is under way
    bar->setTextVisible(false);
    bar->setFixedWidth(spinnerWidth);
    bar->setMaximumHeight(8);
    return kit::row({bar, kit::stretch()}, 0, QMargins(0, drawingTop, 0, 0));
}

} // namespace

IdeogramCard::IdeogramCard(const DNAFileSummary& file, LoadedContentPtr content, QWidget* parent)
    : kit::CardBox({}, QStringLiteral("chart.bar.xaxis"), kit::Tint::blue, nullptr, parent)
    , m_file(file)
    , m_content(std::move(content))
{
    using namespace kit;
    m_explain = (new Label({}, TextStyle::callout))->secondary()->wrap();
    m_group = new DisclosureGroup(m_explain, spinner());
    kit::CardBox::setContent(m_group);
    onLanguageChanged(this, [this] {
        setTitle(t("ideo.title"));
        m_explain->setText(t("ideo.explain"));
        m_group->toggle()->setAccessibleName(t("ideo.explain"));
    });
    rebuild();
}

bool IdeogramCard::isAvailable(const LoadedContent& content)
{
    return ideogramAvailable(content);
}

bool IdeogramCard::isAvailable(const LoadedContentPtr& content)
{
    return content && ideogramAvailable(*content);
}

std::optional<GenomeBuild> IdeogramCard::buildOf(const DNAFileSummary& file, const LoadedContent& content)
{
    const auto& detected = content.summary().detectedReference;
    return GenomeBuilds::from(detected ? detected : file.provenance.referenceBuild);
}

void IdeogramCard::setFile(const DNAFileSummary& file, LoadedContentPtr content)
{
    const bool otherFile = !sameFile(file, m_file);
    if (!otherFile && content == m_content) {
        m_file = file;
        return;
    }
    m_file = file;
    m_content = std::move(content);
    if (otherFile) {
        m_task.cancel();
        m_data.reset();
        showData();
    }
    rebuild();
}

void IdeogramCard::rebuild()
{
    if (!m_content) {
        m_task.cancel();
        return;
    }
    m_build = buildOf(m_file, *m_content);
    const LoadedContentPtr content = m_content;
    const std::optional<GenomeBuild> build = m_build;
    m_task.start([content, build](const Progress&) { return makeIdeogram(*content, build); },
                 [this, content](const Outcome<std::optional<IdeogramData>>& outcome) {
                     // Only the latest run arrives; a failed or cancelled one leaves the card as it was.
                     if (content != m_content || !outcome.ok() || !outcome.value())
                         return;
                     m_data = outcome.value();
                     showData();
                 });
}

void IdeogramCard::showData()
{
    m_view = nullptr;
    if (m_data) {
        m_view = new IdeogramView(*m_data);
        m_group->setContent(kit::column({m_view}, 0, QMargins(0, drawingTop, 0, 0)));
    } else {
        m_group->setContent(spinner());
    }
}

} // namespace sorvid
