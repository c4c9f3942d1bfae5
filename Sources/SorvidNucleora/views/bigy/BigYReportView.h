#pragma once
// BigYReportView shows one finished Big Y check in two modes the user switches: the plain-language
// explanation (the default; with the field of the man's year of birth, shared with every Big Y card through
// the setting "sorvid_bigy_birthYear") and the figures: tiles of the counts, the haplogroup, the match line
// and the tables of the per-variant checks with their verdicts, each row with a button that opens the BAM's
// reads at that position. It reads nothing from disk and starts no work; it shows what the report holds.
//
// verdictInfo is the one presentation of a verdict (key, colour, symbol) wherever one is drawn.

#include "engine/bigy/BigYReport.h"
#include "views/kit/Theme.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace sorvid {

class Settings;

namespace kit {
class SegmentedControl;
}

/// The setting that holds the year of birth as typed.
inline const QString birthYearSetting = QStringLiteral("sorvid_bigy_birthYear");

class BigYReportView : public QWidget {
    Q_OBJECT
public:
    explicit BigYReportView(BigYReport report, QWidget* parent = nullptr);
    BigYReportView(BigYReport report, Settings& settings, QWidget* parent = nullptr);

    struct VerdictInfo {
        const char* key; ///< its help text is the key followed by ".help"
        kit::Tint tint;
        const char* symbol;
    };
    static VerdictInfo verdictInfo(Verdict verdict);
    /// The presentation of one check: that of its verdict, and for a confirmed call with a read caution
    /// the orange "verdict.doubtful", as the explanation calls it.
    static VerdictInfo verdictInfo(const VariantCheck& check);

    const BigYReport& report() const { return m_report; }
    bool showsNumbers() const { return m_showNumbers; }
    /// Switches the mode as the picker does.
    void setShowNumbers(bool numbers);

    kit::SegmentedControl* modePicker() const { return m_mode; }
    /// The year-of-birth field; hidden in the figures mode.
    QLineEdit* birthYearField() const { return m_birthYear; }
    /// What the mode shows now: the explanation view or the figures.
    QWidget* body() const { return m_body; }

private:
    void rebuild();
    QWidget* explanation();
    QWidget* numbers();
    QWidget* verdictSummary(const std::vector<VariantCheck>& checks);
    QWidget* checkRows(const std::vector<VariantCheck>& checks, std::size_t limit);

    BigYReport m_report;
    Settings& m_settings;
    bool m_showNumbers = false;
    kit::SegmentedControl* m_mode;
    QLineEdit* m_birthYear;
    QVBoxLayout* m_slot;
    QWidget* m_body = nullptr;
};

/// One verdict as a tinted capsule with its symbol: the translated key, and ": count" when given.
QWidget* verdictBadge(const BigYReportView::VerdictInfo& info, std::optional<std::int64_t> count = std::nullopt);

} // namespace sorvid
