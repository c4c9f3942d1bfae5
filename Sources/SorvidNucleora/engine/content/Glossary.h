#pragma once
// The glossary: 32 terms of genetic genealogy and of the raw-data formats (SNP, centiMorgan, the VCF
// fields, BAM, liftover…), each with a display title and a short explanation in the four languages. A term
// is found by its key or by one alias, whatever its case and the blanks or tabs around it, so the detail
// view can pass a VCF field name exactly as the file writes it ("GT", "DP").
//
// The tables are data (Resources/texts/glossary.json), built once on first use and never changed, so both
// lookups are safe from any thread.

#include "engine/content/Localization.h"

#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace sorvid {

class Glossary {
public:
    struct Entry {
        std::map<AppLanguage, QString> title; ///< the display name of the term
        std::map<AppLanguage, QString> text; ///< the explanation, one to three short sentences
    };

    /// The entry of term: lower-cased, stripped of spaces (Unicode Zs) and tabs at both ends, then looked
    /// up as a key and, failing that, as an alias. Line breaks are not stripped. nullptr when none matches.
    static const Entry* entry(const QString& term);

    /// The explanation of term in language, else in English; nullopt when the term has no entry.
    static std::optional<QString> explanation(const QString& term, AppLanguage language);
    /// The same for an entry: its text in language, else in English, else nullopt.
    static std::optional<QString> explanation(const Entry& entry, AppLanguage language);

    /// The keys in table order, and the aliases with the key each leads to.
    static const std::vector<QString>& keys();
    static const std::map<QString, QString>& aliases();
};

} // namespace sorvid
