#pragma once
// The viewer of a loaded FASTA file: a picker of its sequences, their statistics, and the bases of the
// sequence preview 1200 to a page as numbered lines of 60. One field jumps to a base position or searches
// a motif. Positions count bases: blanks that a sequence line may hold are not bases and are left out.

#include "engine/foundation/DataFolderModel.h"
#include "engine/foundation/LoadedContent.h"

#include <QWidget>

#include <optional>

class QPlainTextEdit;

namespace sorvid::kit {
class Label;
class PageSwitcher;
class SearchBox;
class SegmentedControl;
class StatTile;
} // namespace sorvid::kit

namespace sorvid {

class FASTASequenceViewer : public QWidget {
    Q_OBJECT
public:
    explicit FASTASequenceViewer(const FastaContent& content, QWidget* parent = nullptr);

    void selectSequence(int index);
    void setPage(std::int64_t page);
    /// Runs the field as Return does.
    void submit(const QString& field);

    std::int64_t storedPage() const { return m_fastaPage; }
    QString pageText() const;
    QString message() const;

private:
    void refresh();
    const FASTASequenceRecord* shown() const;

    FastaContent m_content;
    std::vector<QString> m_bases; ///< per sequence, the preview without blanks
    int m_selectedIndex = 0;
    std::int64_t m_fastaPage = 1;
    std::int64_t m_shownPage = 1;
    std::optional<QString> m_messageKey;
    std::int64_t m_messagePosition = 0;

    kit::SegmentedControl* m_picker = nullptr;
    kit::StatTile* m_length = nullptr;
    kit::StatTile* m_gc = nullptr;
    kit::StatTile* m_unknown = nullptr;
    kit::SearchBox* m_field = nullptr;
    kit::Label* m_message = nullptr;
    kit::PageSwitcher* m_pages = nullptr;
    kit::Label* m_header = nullptr;
    kit::Label* m_range = nullptr;
    QPlainTextEdit* m_text = nullptr;
};

} // namespace sorvid
