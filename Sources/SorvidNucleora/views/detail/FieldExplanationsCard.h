#pragma once
// The card that explains, in plain words, what each field of the loaded file means. Its topic follows the
// file's extension and kind (DetailRules::explanationTopic); every text follows the language.

#include "engine/foundation/DataFolderModel.h"

#include <QWidget>

namespace sorvid {

class FieldExplanationsCard : public QWidget {
    Q_OBJECT
public:
    explicit FieldExplanationsCard(const DNAFileSummary& file, QWidget* parent = nullptr);
};

} // namespace sorvid
