#pragma once
// XComparisonCard: what two people share on the X chromosome, read against the sex the comparison
// inferred for each file. From minimumMarkers compared X markers on it shows the shared X cM, the number
// of segments, the markers and the two sexes, the table of X segments (longest first) and the note on
// which paths of relationship the X allows; below that only the notice that too few markers were
// compared. The card shows the result it is given and follows the language.

#include "engine/comparison/AutosomalComparison.h"
#include "views/kit/Cards.h"

namespace sorvid {

class XComparisonCard : public kit::CardBox {
    Q_OBJECT
public:
    explicit XComparisonCard(AutosomalComparison result, QWidget* parent = nullptr);

    /// Conclusions need at least this many compared X markers.
    static constexpr std::int64_t minimumMarkers = 500;

    /// The key of the path note for the two sexes: "x.path.maleMale", "x.path.maleFemale" (either
    /// order), "x.path.femaleFemale", or "x.path.unknown" when either is unknown.
    static const char* pathKey(InferredSex a, InferredSex b);
    /// "sex.male", "sex.female" or "sex.unknown".
    static QString sexKey(InferredSex sex);
    /// The figures' texts in order: shared X cM, segments, markers, sexes.
    static QStringList figures(const AutosomalComparison& result);

private:
    void rebuild();
    AutosomalComparison m_result;
};

} // namespace sorvid
