#pragma once
// The sections of the help window: eleven on DNA basics and the data folder, six on the features, four on
// the chromosome map and four on reference data – 25 per language (Resources/texts/help.json). The
// chromosome painter shows the four chromosome-map sections in a panel of its own.
//
// Built once on first use and immutable afterwards.

#include "engine/content/Localization.h"

#include <QString>

#include <vector>

namespace sorvid::HelpContent {

struct Section {
    QString icon; ///< symbol name, the same in every language
    QString title; ///< unique within a language; the views identify a section by it
    QString body; ///< blank lines separate paragraphs; "• " begins a bullet, "1. " a numbered step
};

/// The sections of language in display order: its base sections; its feature sections (English ones
/// when the language has none); its chromosome-map and reference-data sections (none when missing).
std::vector<Section> sections(AppLanguage language);

/// The chromosome-map sections of language only; empty when the language has none.
std::vector<Section> chromosomeMapSections(AppLanguage language);

} // namespace sorvid::HelpContent
