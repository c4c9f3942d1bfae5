#pragma once
// The chromosome overview card of a loaded variant list or BED region list: a disclosure group whose
// content is the IdeogramView of the file, with a spinner until the picture is there. The picture is
// binned off the main thread through a LatestTask. A change of file clears the card and drops any late
// result, so one file's picture never shows under another; a new content of the same file (a reload)
// keeps the old picture until the new one arrives.

#include "engine/coordinates/GenomeBuild.h"
#include "engine/coordinates/IdeogramData.h"
#include "engine/foundation/DataFolderModel.h"
#include "engine/foundation/LoadedContent.h"
#include "platform/tasks/LatestTask.h"
#include "views/kit/Cards.h"

#include <optional>

class QProgressBar;

namespace sorvid {

namespace kit {
class DisclosureGroup;
class Label;
} // namespace kit

class IdeogramView;

class IdeogramCard : public kit::CardBox {
    Q_OBJECT
public:
    IdeogramCard(const DNAFileSummary& file, LoadedContentPtr content, QWidget* parent = nullptr);

    /// Whether the card applies: a variant list with a record above position 0, or any BED region.
    static bool isAvailable(const LoadedContent& content);
    static bool isAvailable(const LoadedContentPtr& content);

    /// The build whose lengths the bars use: the content's detected reference when it has one, else the
    /// file's provenance. A label that names another assembly gives none (the lengths of GRCh37 then
    /// serve only to scale the bars), also when the provenance names GRCh37 or GRCh38.
    static std::optional<GenomeBuild> buildOf(const DNAFileSummary& file, const LoadedContent& content);

    /// Shows another file or a reloaded content. Another file clears the picture at once; the same
    /// content again changes nothing.
    void setFile(const DNAFileSummary& file, LoadedContentPtr content);

    const std::optional<IdeogramData>& data() const { return m_data; }
    bool isBuilding() const { return m_task.running(); }
    kit::DisclosureGroup* group() const { return m_group; }
    /// The drawing; none while the spinner shows.
    IdeogramView* view() const { return m_view; }

private:
    void rebuild();
    void showData();

    DNAFileSummary m_file;
    LoadedContentPtr m_content;
    std::optional<GenomeBuild> m_build;
    std::optional<IdeogramData> m_data;
    LatestTask<std::optional<IdeogramData>> m_task;

    kit::DisclosureGroup* m_group;
    kit::Label* m_explain;
    IdeogramView* m_view = nullptr;
};

} // namespace sorvid
