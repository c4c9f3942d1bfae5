#pragma once
// The beginner's guide of a data file ("Explained simply"): six short answers to six fixed questions for
// the file's guide topic, in the current language, in a disclosure group. An archive listed by itself
// (FileScanner::archiveReason) gets one answer instead: why it is not read, and what the person can do. Whether it is
// open is the stored setting "sorvid_show_guide" (default on), shared by every file, by the settings window and across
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
    /// The answers shown, in the current language: the topic's, or for an archive listed by itself the
    /// one answer naming why it is not read.
    QStringList answerTexts() const;
    bool isExpanded() const;
    kit::DisclosureGroup* disclosure() const { return m_group; }

private:
    QWidget* answers() const;
    DNAFileSummary m_file;
    GuideTopic m_topic;
    kit::DisclosureGroup* m_group;
};

} // namespace sorvid
