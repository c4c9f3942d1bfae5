#pragma once
// The numbered next steps shown below the file guide, per guide topic (its raw value) and language
// (Resources/texts/nextsteps.json). Eight topics have steps; "sequence" and "unknown" have none, and the
// card then shows nothing. Built once on first use; safe from any thread.

#include "engine/content/Localization.h"

#include <QStringList>

#include <string_view>

namespace sorvid::NextSteps {

/// The steps of topic in language, else in English; empty when the topic has no steps. The display
/// numbering is not part of the texts.
QStringList items(std::string_view topic, AppLanguage language);

} // namespace sorvid::NextSteps
