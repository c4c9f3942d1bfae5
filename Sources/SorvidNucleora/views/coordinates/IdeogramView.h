#pragma once
// The drawing of one IdeogramData: a bar per chromosome, to scale against the longest one, shaded blue by
// marker density (or covered share) and red where no-calls gather, with the name before and the record
// count after each bar, and a legend below. All rows are one painted widget, so names, bars and counts
// line up at any width. The fill rules and bar geometry are plain functions for the tests.

#include "engine/coordinates/IdeogramData.h"
#include "views/kit/Theme.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace sorvid {

namespace kit {
class Label;
}

/// A no-call share above this turns a bin red.
inline constexpr double ideogramNoCallThreshold = 0.2;
/// Faintest blue of a bin with any marker, and the share of opacity that density adds to it.
inline constexpr double ideogramDensityFloor = 0.15;
inline constexpr double ideogramDensityRange = 0.85;
/// What a red bin adds to its no-call share.
inline constexpr double ideogramNoCallLift = 0.3;
/// The narrowest background of a bar, so that the mitochondrion still shows.
inline constexpr double ideogramMinimumBar = 4.0;
/// Opacity of the primary colour behind a bar.
inline constexpr double ideogramBackgroundOpacity = 0.08;

struct IdeogramBinFill {
    kit::Tint tint = kit::Tint::blue;
    double opacity = 0;
    bool operator==(const IdeogramBinFill&) const = default;
};

/// How bin of row is filled; none for a bin without markers or coverage. Red wins over blue.
std::optional<IdeogramBinFill> ideogramBinFill(const IdeogramData::Row& row, int bin);

struct IdeogramBarGeometry {
    double scaled = 0; ///< the row's length at the scale of the longest row
    double background = 0; ///< width of the rounded background: scaled, at least ideogramMinimumBar
    double binWidth = 0; ///< scaled / binCount: bins keep the true scale

    bool operator==(const IdeogramBarGeometry&) const = default;
};

/// The bar of row in a bar area width points wide.
IdeogramBarGeometry ideogramBar(const IdeogramData& data, const IdeogramData::Row& row, double width);

/// One stretch of whole pixels of a bar drawn in one fill.
struct IdeogramPixelRun {
    int x = 0; ///< first pixel column
    int width = 0; ///< pixel columns
    IdeogramBinFill fill;
    bool operator==(const IdeogramPixelRun&) const = default;
};

/// The bins of row as runs of whole pixels from left (the bar's left edge) at binWidth points a bin, so
/// that translucent neighbours neither overlap nor leave a gap at any width. A pixel wider than its bins
/// takes the strongest of them, red before blue, so no red spot vanishes in a narrow bar.
std::vector<IdeogramPixelRun> ideogramPixelRuns(const IdeogramData::Row& row, double left, double binWidth);

/// The painted rows: name, bar, count.
class IdeogramRows : public QWidget {
    Q_OBJECT
public:
    /// Bar height, gaps between rows and between the three parts, the narrowest name and count columns.
    static constexpr int barHeight = 10;
    static constexpr int rowSpacing = 4;
    static constexpr int partSpacing = 8;
    static constexpr int nameWidth = 26;
    static constexpr int countWidth = 60;
    /// The widest a name column grows for names beyond the usual ones; longer names are cut.
    static constexpr int widestName = 90;

    explicit IdeogramRows(IdeogramData data, QWidget* parent = nullptr);

    const IdeogramData& data() const { return m_data; }
    int rowHeight() const;
    /// Where the bar area of every row begins and how wide it is at the current width.
    QRectF barArea(int row) const;
    /// "1: 23,456" in the current language; empty outside the rows.
    QString toolTipAt(QPoint point) const;
    /// The count shown for a row, grouped in the current language.
    QString countText(int row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int nameColumn() const;
    int countColumn() const;
    int rowAt(int y) const;

    IdeogramData m_data;
};

class IdeogramView : public QWidget {
    Q_OBJECT
public:
    explicit IdeogramView(IdeogramData data, QWidget* parent = nullptr);

    const IdeogramData& data() const { return m_rows->data(); }
    IdeogramRows* rows() const { return m_rows; }
    /// The legend's texts, in order: density or covered, then no-calls for variant data.
    QStringList legendTexts() const;

private:
    IdeogramRows* m_rows;
    kit::Label* m_first;
    QWidget* m_noCallEntry = nullptr;
    kit::Label* m_noCall = nullptr;
};

} // namespace sorvid
