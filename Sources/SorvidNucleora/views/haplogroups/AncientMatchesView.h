#pragma once
// The ancient samples that share the user's Y or mt line, as the haplogroup cards show them below their
// result: a header with their number, a map of the find sites, a row per match (the first eight until the
// user asks for all), and a note on what a shared branch means. The matches arrive ranked (AncientMatcher)
// and are shown in that order. An empty list says that no published sample shares a branch; a card that
// could not read the catalogue shows no view at all.

#include "engine/haplogroups/AncientMatcher.h"
#include "views/kit/WorldMapView.h"

#include <QWidget>

#include <optional>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace sorvid {

namespace kit {
class Label;
}

/// One match: a star (own branch, red) or a dot (orange), the place in bold, and a line of details.
class AncientMatchRow : public QWidget {
    Q_OBJECT
public:
    explicit AncientMatchRow(const AncientMatch& match, QWidget* parent = nullptr);
    const AncientMatch& match() const { return m_match; }

    /// "c. 2375 BCE" for -2375, "c. 1450 CE" for 1450 (and for 0), empty without a year.
    static QString era(std::optional<std::int64_t> year);
    /// Locality and country, the empty ones left out, joined by ", ".
    static QString place(const AncientSample& sample);
    /// Era, group, haplogroups (Y / mt), the shared branch and the publication, the empty ones left out,
    /// joined by " · ".
    static QString details(const AncientMatch& match);
    /// The sample's id, and " · " with its dating text when there is one.
    static QString toolTip(const AncientSample& sample);

private:
    void refresh();

    AncientMatch m_match;
    kit::Label* m_place;
    kit::Label* m_details;
};

class AncientMatchesView : public QWidget {
    Q_OBJECT
public:
    /// Rows shown until the user asks for all.
    static constexpr std::size_t collapsedRows = 8;
    /// Markers on the map at most, the first in rank order.
    static constexpr std::size_t maximumMarkers = 300;

    explicit AncientMatchesView(std::vector<AncientMatch> matches, QWidget* parent = nullptr);

    const std::vector<AncientMatch>& matches() const { return m_matches; }
    bool showsAll() const { return m_showAll; }
    void setShowAll(bool showAll);

    /// The map, hidden when no match has both coordinates.
    kit::WorldMapView* map() const { return m_map; }
    std::vector<AncientMatchRow*> rows() const;
    /// The button that shows all rows or fewer; hidden up to collapsedRows matches.
    QPushButton* moreButton() const { return m_more; }

    /// The markers of the map: the located matches in rank order, at most maximumMarkers, titled with the
    /// locality (else the country), red on the user's own branch, else orange.
    static std::vector<kit::MapMarker> markers(const std::vector<AncientMatch>& matches);
    /// How many rows a list of total matches shows.
    static std::size_t shownRows(std::size_t total, bool showAll);

private:
    void refresh();
    void rebuildRows();

    std::vector<AncientMatch> m_matches;
    bool m_showAll = false;
    kit::Label* m_header;
    kit::Label* m_none;
    kit::WorldMapView* m_map;
    QWidget* m_rowBox;
    QVBoxLayout* m_rowLayout;
    QPushButton* m_more;
    kit::Label* m_note;
};

} // namespace sorvid
