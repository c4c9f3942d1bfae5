#pragma once
// The beginner's guide of a data file ("Explained simply"): six short answers to six fixed questions for
// the file's guide topic, in the current language, in a disclosure group. Whether it is open is the stored
// setting "sorvid_show_guide" (default on), shared by every file, by the settings window and across
// launches: opening or closing it here writes that setting, and a change made elsewhere opens or closes it.

#include "engine/foundation/DataFolderModel.h"
#include "engine/intake/GuideTopic.h"

#include <QWidget>

namespace sorvid::kit {
class DisclosureGroup;
}

namespace sorvid {

/// The settings key of the guide's expanded state, and its value while unset.
inline const QString showGuideKey = QStringLiteral("sorvid_show_guide");
inline constexpr bool showGuideDefault = true;

class FileGuideView : public QWidget {
    Q_OBJECT
public:
    explicit FileGuideView(const DNAFileSummary& file, QWidget* parent = nullptr);

    GuideTopic topic() const { return m_topic; }
    bool isExpanded() const;
    kit::DisclosureGroup* disclosure() const { return m_group; }

private:
    QWidget* answers() const;
    GuideTopic m_topic;
    kit::DisclosureGroup* m_group;
};

} // namespace sorvid
