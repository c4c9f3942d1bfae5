#pragma once
// ShownRun: when a card of the detail pane runs its analysis. Building the card starts nothing; its first
// showing starts the first run, and from then on the card runs again whenever its key (the file and the
// revisions of the reference data the analysis reads) differs from the key of the latest run. A result
// reaching the card is shown only while the key it was made for is still the current one, so one file's
// findings never show in another file's card.

#include <QString>

#include <functional>
#include <optional>

namespace sorvid::kit {

class ShownRun {
public:
    /// key gives the current key; run starts a run and calls begin() first.
    ShownRun(std::function<QString()> key, std::function<void()> run);

    /// For the card's showEvent: the first showing starts the first run.
    void shown();
    /// Runs again where the card has been shown and the key has moved on since the latest run.
    void follow();
    /// Runs again at once where the card has been shown, whatever the key.
    void rerun();

    /// For the start of a run: records the key the run works for and gives it.
    QString begin();
    /// Whether a result made for this key may still be shown.
    bool isCurrent(const QString& key) const { return key == m_key(); }

    bool started() const { return m_started; }
    /// The key of the latest run; none before the first.
    const std::optional<QString>& runKey() const { return m_runKey; }

private:
    std::function<QString()> m_key;
    std::function<void()> m_run;
    bool m_started = false;
    std::optional<QString> m_runKey;
};

} // namespace sorvid::kit
