#pragma once
// The numbered next steps shown below the file guide, per guide topic (its raw value) and language
// (Resources/texts/nextsteps.json). Eight topics have steps; "sequence" and "unknown" have none, and the
// card then shows nothing. Built once on first use; safe from any thread.

#include "engine/content/Localization.h"

#include <QHash>
#include <QJsonObject>
#include <QStringList>

#include <array>
#include <optional>
#include <string_view>

namespace sorvid::NextSteps {

class Table {
public:
    /// From {topic: {language: [steps]}}; unknown languages are ignored.
    static Table parse(const QJsonObject& root);

    /// The steps of topic in language, else in English; empty when the topic has no entry or neither
    /// language. The display numbering is not part of the texts.
    QStringList items(std::string_view topic, AppLanguage language) const;

private:
    QHash<QString, std::array<std::optional<QStringList>, 4>> m_steps;
};

/// The steps of the application's own table.
QStringList items(std::string_view topic, AppLanguage language);

/// steps without those that send the user to the Big Y dataset check, which they name by the check card's
/// title ("bigy.title") in language: the steps for a file that belongs to no Big Y dataset, whose detail
/// pane has no such card (a genome VCF, a BED file of another kind).
QStringList withoutDatasetCheck(const QStringList& steps, AppLanguage language);

} // namespace sorvid::NextSteps
