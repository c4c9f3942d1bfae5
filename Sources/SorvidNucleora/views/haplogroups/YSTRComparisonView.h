#pragma once
// The result of a Y-STR comparison: one card for each compared profile of the second file, closest first
// and at most the first 50, with the genetic distance, the markers compared, the haplogroup when the file
// names one, the rating and a chip for each differing marker. A profile that rates as related is tinted
// green. The view shows what it is given and follows the language.

#include "engine/haplogroups/YSTR.h"

#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace sorvid {

namespace kit {
class CardBox;
}

class YSTRComparisonView : public QWidget {
    Q_OBJECT
public:
    explicit YSTRComparisonView(YSTRComparison result, QWidget* parent = nullptr);

    const YSTRComparison& result() const { return m_result; }
    /// The cards shown, in order.
    const std::vector<kit::CardBox*>& cards() const { return m_cards; }

private:
    void rebuild();
    QWidget* entryContent(const YSTRComparisonEntry& entry);

    YSTRComparison m_result;
    QVBoxLayout* m_column;
    std::vector<kit::CardBox*> m_cards;
};

} // namespace sorvid
