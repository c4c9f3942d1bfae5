#pragma once
// The sections of the help window: eleven on DNA basics and the data folder, six on the features, four on
// the chromosome map and four on reference data – 25 per language (Resources/texts/help.json). The
// chromosome painter shows the four chromosome-map sections in a panel of its own.
//
// Built once on first use and immutable afterwards.

#include "engine/content/Localization.h"

#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace sorvid::HelpContent {

struct Section {
    QString icon; ///< symbol name, the same in every language
    QString title; ///< unique within a language; the views identify a section by it
    QString body; ///< blank lines separate paragraphs; "• " begins a bullet, "1. " a numbered step
};

class Tables {
public:
    /// From {"base", "featureSections", "chromosomeMapSections", "referenceDataSections"}, each
    /// {language: [{"icon", "title", "body"}]}; unknown languages are ignored.
    static Tables parse(const QJsonObject& root);

    /// The sections of language in display order: its base sections; its feature sections (the English
    /// ones when the language has none); its chromosome-map and its reference-data sections (none when
    /// the language has none).
    std::vector<Section> sections(AppLanguage language) const;
    /// The chromosome-map sections of language alone; empty when the language has none.
    std::vector<Section> chromosomeMapSections(AppLanguage language) const;

private:
    using PerLanguage = std::array<std::optional<std::vector<Section>>, 4>;
    PerLanguage m_base;
    PerLanguage m_features;
    PerLanguage m_chromosomeMap;
    PerLanguage m_referenceData;
};

/// The same over the application's own tables.
std::vector<Section> sections(AppLanguage language);
std::vector<Section> chromosomeMapSections(AppLanguage language);

} // namespace sorvid::HelpContent
