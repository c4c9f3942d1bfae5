#pragma once
// The section of a loaded BAM file: what its header and its BAI index say (contigs with lengths and
// mapped-read counts, programs, the full header text) and, when an index is there, a lookup that opens
// the pile-up window at one chromosome and position. It reads no alignment itself. The lookup form's
// values are the pane's (DetailViewState) and survive a change of file.

#include "engine/foundation/DataFolderModel.h"
#include "engine/foundation/LoadedContent.h"
#include "state/detail/DetailViewState.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace sorvid::kit {
class DisclosureGroup;
class SortableTable;
} // namespace sorvid::kit

namespace sorvid {

class BAMSection : public QWidget {
    Q_OBJECT
public:
    /// state: the pane's; the lookup form reads and writes its pile-up chromosome and position.
    BAMSection(const BamContent& content, const DNAFileSummary& file, DetailViewState& state,
               QWidget* parent = nullptr);

    /// Reads the lookup form and opens the pile-up window; nothing when the position is not valid.
    void openPileup();

    QLineEdit* chromosomeField() const { return m_chromosome; }
    QLineEdit* positionField() const { return m_position; }
    QPushButton* lookupButton() const { return m_lookup; }
    kit::SortableTable* contigTable() const { return m_contigs; }
    /// The full SAM header behind its disclosure.
    kit::DisclosureGroup* headerDisclosure() const { return m_header; }

private:
    BamContent m_content;
    DNAFileSummary m_file;
    DetailViewState& m_state;
    QLineEdit* m_chromosome = nullptr;
    QLineEdit* m_position = nullptr;
    QPushButton* m_lookup = nullptr;
    kit::SortableTable* m_contigs = nullptr;
    kit::DisclosureGroup* m_header = nullptr;
};

} // namespace sorvid
