#include "views/haplogroups/AncientMatchesView.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"
#include "views/kit/Buttons.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace sorvid {

namespace {

/// The year before present counts from.
constexpr std::int64_t presentYear = 1950;
constexpr int mapHeight = 260;
constexpr int rowIconSize = 10;
constexpr int sectionTop = 10;

const QString detailSeparator = QStringLiteral(" · ");

QString joinNonEmpty(const QStringList& parts, const QString& separator)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.isEmpty())
            kept << part;
    return kept.join(separator);
}

kit::Tint markerTint(const AncientMatch& match)
{
    return match.isOnOwnBranch ? kit::Tint::red : kit::Tint::orange;
}

} // namespace

AncientMatchRow::AncientMatchRow(const AncientMatch& match, QWidget* parent)
    : QWidget(parent)
    , m_match(match)
{
    using namespace kit;
    const Tint tint = markerTint(match);
    QLabel* icon = symbolLabel(
        match.isOnOwnBranch ? QStringLiteral("star.fill") : QStringLiteral("circle.fill"),
        [tint] { return Theme::current().tint(tint); }, rowIconSize);
    m_place = (new Label({}, TextStyle::body))->bold()->elide(Qt::ElideRight);
    m_details = (new Label({}, TextStyle::caption))->secondary()->wrap();
    // The icon sits on the middle of the first line of text.
    const int iconTop = std::max(0, (QFontMetrics(Theme::current().font(TextStyle::body)).height() - rowIconSize) / 2);
    auto* layout = hbox({Item(column({space(iconTop), icon, stretch()}, 0)), grow(column({m_place, m_details}, 1))}, 8);
    setLayout(layout);
    setPlainToolTip(this, toolTip(match.sample));
    onLanguageChanged(this, [this] { refresh(); });
}

void AncientMatchRow::refresh()
{
    m_place->setText(place(m_match.sample));
    m_details->setText(details(m_match));
    setAccessibleName(joinNonEmpty({place(m_match.sample), details(m_match)}, detailSeparator));
}

QString AncientMatchRow::era(std::optional<std::int64_t> year)
{
    if (!year)
        return {};
    if (*year >= 0)
        return formatText(t("aadr.ce"), {*year});
    const auto before = checkedMul(*year, -1);
    return before ? formatText(t("aadr.bce"), {*before}) : QString();
}

QString AncientMatchRow::place(const AncientSample& sample)
{
    return joinNonEmpty({sample.locality, sample.country}, QStringLiteral(", "));
}

QString AncientMatchRow::details(const AncientMatch& match)
{
    const AncientSample& s = match.sample;
    // An age too large for a calendar year gives no era rather than a wrapped one.
    std::optional<std::int64_t> year;
    if (s.dateBP)
        if (const auto minus = checkedMul(*s.dateBP, -1))
            year = checkedAdd(presentYear, *minus);
    return joinNonEmpty({era(year), s.group, joinNonEmpty({s.yHaplogroup, s.mtHaplogroup}, QStringLiteral(" / ")),
                         formatText(t("aadr.shared"), {match.sharedBranch}), s.publication},
                        detailSeparator);
}

QString AncientMatchRow::toolTip(const AncientSample& sample)
{
    return sample.dateText.isEmpty() ? sample.id : sample.id + detailSeparator + sample.dateText;
}

AncientMatchesView::AncientMatchesView(std::vector<AncientMatch> matches, QWidget* parent)
    : QWidget(parent)
    , m_matches(std::move(matches))
{
    using namespace kit;
    m_header = (new Label({}, TextStyle::subheadline))->bold()->wrap();
    QLabel* symbol = symbolLabel(
        QStringLiteral("building.columns"), [] { return Theme::current().text(); }, 15);
    m_none = (new Label({}, TextStyle::caption))->secondary()->wrap();
    m_map = new WorldMapView;
    m_map->setFixedHeight(mapHeight);
    m_map->setMarkers(markers(m_matches));
    m_map->setVisible(!m_map->markers().empty());
    m_rowBox = new QWidget;
    m_rowLayout = vbox({}, 8);
    m_rowBox->setLayout(m_rowLayout);
    m_rowBox->setVisible(!m_matches.empty());
    m_more = button({}, {}, ButtonKind::link);
    m_more->setVisible(m_matches.size() > collapsedRows);
    connect(m_more, &QPushButton::clicked, this, [this] { setShowAll(!m_showAll); });
    m_note = (new Label({}, TextStyle::caption))->secondary()->wrap();

    // The room above sets the section apart from the card's last line (a disclosure row, a chip list).
    setLayout(
        vbox({row({Item(symbol), grow(m_header)}, 6), m_none, m_map, m_rowBox, aligned(m_more, Qt::AlignLeft), m_note},
             8, QMargins(0, sectionTop, 0, 0)));
    m_none->setVisible(m_matches.empty());
    rebuildRows();
    onLanguageChanged(this, [this] { refresh(); });
}

void AncientMatchesView::setShowAll(bool showAll)
{
    if (showAll == m_showAll)
        return;
    m_showAll = showAll;
    rebuildRows();
    refresh();
}

std::vector<AncientMatchRow*> AncientMatchesView::rows() const
{
    std::vector<AncientMatchRow*> list;
    for (int i = 0; i < m_rowLayout->count(); ++i)
        if (auto* row = qobject_cast<AncientMatchRow*>(m_rowLayout->itemAt(i)->widget()))
            list.push_back(row);
    return list;
}

std::vector<kit::MapMarker> AncientMatchesView::markers(const std::vector<AncientMatch>& matches)
{
    std::vector<kit::MapMarker> list;
    for (const AncientMatch& m : matches) {
        if (list.size() == maximumMarkers)
            break;
        if (!m.sample.latitude || !m.sample.longitude)
            continue;
        list.push_back({*m.sample.latitude, *m.sample.longitude,
                        m.sample.locality.isEmpty() ? m.sample.country : m.sample.locality, markerTint(m)});
    }
    return list;
}

std::size_t AncientMatchesView::shownRows(std::size_t total, bool showAll)
{
    return showAll ? total : std::min(total, collapsedRows);
}

void AncientMatchesView::rebuildRows()
{
    // Rows beyond the first eight are built only once the user asks for them.
    const std::size_t wanted = shownRows(m_matches.size(), m_showAll);
    std::size_t have = std::size_t(m_rowLayout->count());
    while (have > wanted) {
        QLayoutItem* item = m_rowLayout->takeAt(int(--have));
        delete item->widget();
        delete item;
    }
    for (; have < wanted; ++have)
        m_rowLayout->addWidget(new AncientMatchRow(m_matches[have]));
}

void AncientMatchesView::refresh()
{
    QString title = t("aadr.title");
    if (!m_matches.empty())
        title += QStringLiteral(" (") + QString::number(qulonglong(m_matches.size())) + QLatin1Char(')');
    m_header->setText(title);
    m_map->setAccessibleName(t("aadr.title"));
    m_none->setText(t("aadr.none"));
    kit::setButtonText(m_more, m_showAll ? t("aadr.fewer")
                                         : formatText(t("aadr.more"), {static_cast<long long>(m_matches.size())}));
    m_note->setText(t("aadr.note"));
}

} // namespace sorvid
