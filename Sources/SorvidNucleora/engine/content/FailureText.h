#pragma once
// The engine writes its failure descriptions once, in the language its code was written in (mostly German,
// some English), and tests, stored files and logs keep them so. A person reads them in the window's
// language: localizedFailure() translates a description at the moment it is shown.
//
// The table (Resources/texts/failures.json) gives every known description in four languages; "%@" stands
// for an argument (a file name, a number, a reason). A description is matched against the German and the
// English text of each entry, so both the engine's own text and an English one are found. The fixed parts
// are translated and the arguments kept; an argument that is itself a known description (the detail after
// "Ungültiges Dateiformat: ", a system's reason after "Cannot save x: ") is translated too, and one that is
// a bare figure as the engine writes numbers ("1549", "2.5") takes the digit grouping and the decimal
// separator of the language shown ("1.549", "2,5" in German). The failure texts of the translation tables
// ("net.*", "*.error.*"), which the engine throws in the language of the moment, are found in all four
// languages. A description the tables do not know is given back unchanged.
//
// Safe from any thread: the table is built once, on first use.

#include "engine/content/Localization.h"

#include <QString>

namespace sorvid {

/// description in the current language.
QString localizedFailure(const QString& description);
/// description in language.
QString localizedFailure(const QString& description, AppLanguage language);

/// The number of entries of the failure table; for the tests.
int failureTextCount();

} // namespace sorvid
