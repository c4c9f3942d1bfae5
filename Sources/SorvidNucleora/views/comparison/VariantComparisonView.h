#pragma once
// VariantComparisonView: the comparison of two Y variant sets. A result card with the counts, the notes
// on how the files were compared and, when both files name one, the two Y haplogroups with whether the
// lines agree; under it two lists of the variants found in only one file, each showing its first 500
// entries in a list at most 260 points high. It shows what it is given and follows the language.

#include "engine/comparison/VariantSetComparison.h"

#include <QWidget>

#include <optional>
#include <string_view>
#include <vector>

class QTableView;
class QVBoxLayout;

namespace sorvid {

namespace kit {
class CardBox;
}

class VariantComparisonView : public QWidget {
    Q_OBJECT
public:
    static constexpr std::size_t shownEntries = 500;
    static constexpr int listMaximumHeight = 260;
    static constexpr int nameColumnWidth = 110;

    explicit VariantComparisonView(VariantSetComparison result, QWidget* parent = nullptr);

    const VariantSetComparison& result() const { return m_result; }
    kit::CardBox* resultCard() const { return m_resultCard; }
    /// The lists of file 1 and file 2, in that order.
    const std::vector<kit::CardBox*>& listCards() const { return m_listCards; }

    /// The note under the two haplogroups: none when either is missing; "cmp.y.sameHg" for equal names;
    /// none when one placement lies on the other's path (the lines have not split, one is only placed
    /// deeper); else "cmp.y.differentHg".
    static std::optional<std::string_view> haplogroupNoteKey(const VariantSetComparison& result);
    /// The texts of one list row: the name or "—", the grouped position, the derived text.
    static QStringList rowTexts(const VariantSetComparison::Entry& entry);

private:
    void rebuild();
    QWidget* resultContent();
    kit::CardBox* variantList(const QString& title, const std::vector<VariantSetComparison::Entry>& entries);

    VariantSetComparison m_result;
    QVBoxLayout* m_column;
    kit::CardBox* m_resultCard = nullptr;
    std::vector<kit::CardBox*> m_listCards;
};

} // namespace sorvid
