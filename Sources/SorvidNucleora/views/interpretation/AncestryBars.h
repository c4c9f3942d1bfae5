#pragma once
// AncestryBars: one ancestry estimate as a stacked bar and a legend. The bar is one painted widget, the
// five populations side by side, largest first, each as wide as its share; the legend lists them in the
// same order with their colour, name and percentage, and a share below one half percent is shown faint as
// "< 1 %". A line below names how many markers the estimate rests on. Texts follow the language.
//
// The order, the percentage text and the faint rule are static functions, so that the tests call them
// without a window.

#include "engine/population/AncestryEstimator.h"
#include "views/kit/Theme.h"

#include <QWidget>

#include <array>
#include <vector>

namespace sorvid {

namespace kit {
class Label;
}

class AncestryBars : public QWidget {
    Q_OBJECT
public:
    /// Shares below this are faint and read "< 1 %".
    static constexpr double faintShare = 0.005;

    explicit AncestryBars(const AncestryEstimate& estimate, QWidget* parent = nullptr);

    /// The five populations by share, largest first; equal shares keep the order afr, amr, eas, eur, sas.
    static std::vector<SuperPopulation> order(const AncestryEstimate& estimate);
    /// "< 1 %" below faintShare, else the share in whole percent rounded as C rounds ("38 %").
    static QString percentText(double share);
    static bool isFaint(double share) { return share < faintShare; }
    /// The colour of a population on the bar and in the legend.
    static kit::Tint tint(SuperPopulation population);

    const AncestryEstimate& estimate() const { return m_estimate; }
    /// The legend's rows in order: name and percentage labels.
    struct LegendRow {
        SuperPopulation population;
        kit::Label* name;
        kit::Label* percent;
        QWidget* row;
    };
    const std::vector<LegendRow>& legend() const { return m_legend; }
    kit::Label* markersLine() const { return m_markers; }

private:
    AncestryEstimate m_estimate;
    std::vector<LegendRow> m_legend;
    kit::Label* m_markers;
};

} // namespace sorvid
