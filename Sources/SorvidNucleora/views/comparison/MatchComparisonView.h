#pragma once
// MatchComparisonView: how two Big Y match lists of one man differ, as three cards: the matches new in
// file 2 (green), those no longer in file 2 (orange) and those in both. Each card lists every match with
// its name, haplogroup, genetic distance and paternal ancestor, and is shown even when empty. It shows
// what it is given and follows the language.

#include "engine/comparison/MatchListComparison.h"

#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace sorvid {

namespace kit {
class CardBox;
enum class Tint;
} // namespace kit

class MatchComparisonView : public QWidget {
    Q_OBJECT
public:
    static constexpr int nameColumnWidth = 160;
    static constexpr int haplogroupColumnWidth = 120;
    static constexpr int distanceColumnWidth = 40;

    explicit MatchComparisonView(MatchListComparison result, QWidget* parent = nullptr);

    const MatchListComparison& result() const { return m_result; }
    /// New in file 2, no longer in file 2, in both; in that order.
    const std::vector<kit::CardBox*>& cards() const { return m_cards; }

private:
    void rebuild();
    kit::CardBox* list(const QString& title, const std::vector<MatchListComparison::Match>& matches, kit::Tint tint);

    MatchListComparison m_result;
    QVBoxLayout* m_column;
    std::vector<kit::CardBox*> m_cards;
};

} // namespace sorvid
