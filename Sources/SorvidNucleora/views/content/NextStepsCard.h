#pragma once
// The numbered next steps of the selected file, for its guide topic in the current language, in a card
// with the actions that apply: comparing the file with another (when it has a comparison category), the
// family report of the file's person (when the file lies in a person folder) and the conversion for upload
// (chip raw data). A topic without steps shows nothing at all. Redrawn on every change of language.

#include "engine/foundation/DataFolderModel.h"
#include "engine/intake/GuideTopic.h"

#include <QWidget>

class QPushButton;

namespace sorvid {

class DNAFileAnalyzer;

namespace kit {
class CardBox;
}

class NextStepsCard : public QWidget {
    Q_OBJECT
public:
    NextStepsCard(const DNAFileSummary& file, DNAFileAnalyzer& analyzer, QWidget* parent = nullptr);

    GuideTopic topic() const { return m_topic; }
    /// The steps shown, without their numbers; empty when the card shows nothing.
    QStringList steps() const { return m_steps; }
    /// The button that starts a comparison with this file as the first, or nullptr without a category.
    QPushButton* compareButton() const { return m_compare; }
    /// The button that asks for the family report of the file's person, or nullptr without a person.
    QPushButton* reportButton() const { return m_report; }
    /// The button that opens the conversion for upload, or nullptr when the file is no chip raw data.
    QPushButton* uploadButton() const { return m_upload; }

private:
    void refresh();
    DNAFileSummary m_file;
    DNAFileAnalyzer& m_analyzer;
    GuideTopic m_topic;
    QStringList m_steps;
    kit::CardBox* m_card = nullptr;
    QPushButton* m_compare = nullptr;
    QPushButton* m_report = nullptr;
    QPushButton* m_upload = nullptr;
    bool m_hiddenForLackOfSteps = false;
};

} // namespace sorvid
