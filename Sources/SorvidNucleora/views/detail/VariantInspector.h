#pragma once
// The inspector of one selected variant record: name and position, the genotype badge, a tile for every
// field, the INFO and FORMAT entries of a VCF line as chips with glossary help, the position in the other
// build, and the raw line as written in the file with a copy button.
//
// The raw line is read back in the background through the record's LineLocation, together with the
// lifted position (a lift-over may read its chain file). An inspector belongs to one record of one file:
// the pane builds a new one when either changes, and the result of a read started for another record
// never reaches it.

#include "engine/foundation/DataFolderModel.h"
#include "engine/foundation/LoadedContent.h"
#include "platform/tasks/LatestTask.h"
#include "state/detail/DetailRules.h"

#include <QWidget>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace sorvid {

namespace kit {
class Label;
}

class VariantInspector : public QWidget {
    Q_OBJECT
public:
    /// buildLabel: the provenance's build, else the one the file names (DetailRules::liftLabel).
    VariantInspector(const GenomicVariantRecord& record, const DNAFileSummary& file,
                     const std::optional<QString>& buildLabel, DetailRules::Lifter lifter, QWidget* parent = nullptr);

    /// The raw line once read; nullopt while reading and when it cannot be read.
    const std::optional<QString>& inspectedLine() const { return m_line; }
    bool isReading() const { return m_read.running(); }
    /// How long the copy button shows that it copied.
    static constexpr int copiedFeedbackMilliseconds = 2000;

private:
    struct ReadResult {
        std::optional<QString> line;
        std::optional<DetailRules::LiftedLine> lifted;
    };
    void show(const ReadResult& result);
    void copyLine();
    QWidget* fieldGrid() const;
    QWidget* chipGroup(std::string_view titleKey, const std::vector<std::pair<QString, QString>>& pairs) const;

    GenomicVariantRecord m_record;
    DNAFileSummary m_file;
    std::optional<QString> m_line;
    kit::Label* m_rawLine;
    QPushButton* m_copy;
    QVBoxLayout* m_details; ///< VCF chips and the lifted position, filled when the read arrives
    bool m_copied = false;
    LatestTask<ReadResult> m_read;
};

} // namespace sorvid
