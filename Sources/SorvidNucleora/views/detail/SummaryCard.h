#pragma once
// The summary card of loaded content: format, record count, missing values, the build named in the
// file and a haplogroup hint as figures; the records per chromosome as chips that choose the chromosome
// filter of the variant browser; the reader's warnings; and the header attributes behind a disclosure.
// Counts are plain decimal integers; the missing-value rate always has a decimal point.

#include "engine/foundation/LoadedContent.h"

#include <QAbstractButton>
#include <QWidget>

#include <vector>

namespace sorvid {

namespace kit {
class DisclosureGroup;
}

/// One chromosome chip: the title in bold and "(count)", in a capsule that fills with the accent colour
/// while it is the chosen one.
class ChromosomeChip : public QAbstractButton {
    Q_OBJECT
public:
    ChromosomeChip(const QString& title, const QString& key, std::int64_t count, QWidget* parent = nullptr);
    const QString& key() const { return m_key; }
    void setTitle(const QString& title);
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_key;
    QString m_count;
    bool m_chosen = false;
};

class SummaryCard : public QWidget {
    Q_OBJECT
public:
    SummaryCard(const DatasetSummary& summary, const QString& selectedChromosome, bool showTechnicalDetails,
                QWidget* parent = nullptr);

    /// Marks the chip whose key equals chromosome exactly.
    void setSelectedChromosome(const QString& chromosome);
    const std::vector<ChromosomeChip*>& chips() const { return m_chips; }
    /// The header attributes behind their disclosure; nullptr when the content has none.
    kit::DisclosureGroup* technicalDetails() const { return m_technicalDetails; }

Q_SIGNALS:
    /// A chip was pressed, also the one already chosen.
    void chromosomeChosen(const QString& key);
    void technicalDetailsToggled(bool open);

private:
    QWidget* distribution(const DatasetSummary& summary);
    QWidget* warningRow(const QString& key);
    QWidget* technicalDetails(const DatasetSummary& summary, bool open);

    std::vector<ChromosomeChip*> m_chips;
    kit::DisclosureGroup* m_technicalDetails = nullptr;
};

} // namespace sorvid
